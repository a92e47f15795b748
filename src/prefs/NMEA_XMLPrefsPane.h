#pragma once

#include "prefs/SerialDevicePrefsPane.h"

class QLabel;

// The "GPS" tab of the preferences window: the serial port and speed of the GPS receiver, the folder that
// recordings of the GPS Status window go to, and whether they are filed into year and month folders. It edits
// the "NMEA" section.
class NMEA_XMLPrefsPane : public SerialDevicePrefsPane {
    Q_OBJECT
public:
    explicit NMEA_XMLPrefsPane(QWidget* parent = nullptr);

    QString GetHelpFileName() override { return QStringLiteral("gps_prefs"); }
    QString GetPanelTitle() override { return QStringLiteral("GPS"); }
    QString GetPrefsKey() override { return QStringLiteral("NMEA"); }
    bool HasHelp() override { return true; }

protected:
    SavedChoices ReadSavedChoices(Dictionary& section) override;

private:
    void PlaceControls();

    QLabel* mSerialPortText = nullptr;
    QLabel* mSaveFilesText = nullptr;
};
