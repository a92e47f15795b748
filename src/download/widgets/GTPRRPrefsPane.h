#pragma once

#include "prefs/SerialDevicePrefsPane.h"

class LayoutCanvas;
class QLabel;

// The "GTechPro RR" tab of the preferences window: the serial port and speed of the G-Tech Pro RR
// download, the folder downloaded sessions are saved in, and whether they are filed into year and month
// folders. It edits the "GTechProRR" section that the download window reads.
class GTPRRPrefsPane final : public SerialDevicePrefsPane {
    Q_OBJECT
public:
    explicit GTPRRPrefsPane(QWidget* parent = nullptr);

    QString GetHelpFileName() override { return QStringLiteral("gtp_prefs"); }
    QString GetPanelTitle() override { return QStringLiteral("GTechPro RR"); }
    QString GetPrefsKey() override { return QStringLiteral("GTechProRR"); }
    bool HasHelp() override { return true; }

protected:
    SavedChoices ReadSavedChoices(Dictionary& section) override;

private:
    void CreateControls();

    LayoutCanvas* mSerialPortLayout = nullptr;
    QLabel* mSerialPortText = nullptr;
    LayoutCanvas* mSaveFilesInLayout = nullptr;
    QLabel* mSaveFilesText = nullptr;
};
