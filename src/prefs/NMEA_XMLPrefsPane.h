#pragma once

#include "data/SubprefsPrefsPanel.h"
#include "platform/FolderItem.h"

#include <QPointer>
#include <QWidget>

class PrefsWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "GPS" tab of the preferences window: the serial port and speed of the GPS receiver, the folder that
// recordings of the GPS Status window go to, and whether they are filed into year and month folders. It edits
// the "NMEA" section.
class NMEA_XMLPrefsPane : public QWidget, public SubprefsPrefsPanel {
    Q_OBJECT
public:
    explicit NMEA_XMLPrefsPane(QWidget* parent = nullptr);

    QString GetHelpFileName() override { return QStringLiteral("gps_prefs"); }
    QString GetPanelTitle() override { return QStringLiteral("GPS"); }
    QString GetPrefsKey() override { return QStringLiteral("NMEA"); }
    bool HasHelp() override { return true; }
    void InitPanel(const DictionaryPtr& prefs, PrefsWindow& window) override;
    // A folder that is missing or is a folder, and a port.
    bool IsValid() override;
    DictionaryPtr SavePanel(const DictionaryPtr& prefs) override;
    QString ValidationFailureMsg() override;

    QComboBox* PortPopup() const { return mPortPopup; }
    QComboBox* BaudratePopup() const { return mBaudratePopup; }
    QLineEdit* SaveFilePathField() const { return mSaveFilePathField; }
    QPushButton* SelectPathButton() const { return mSelectPathButton; }
    QCheckBox* KeepFilesOrganized() const { return mKeepFilesOrganized; }
    const FolderItem& SaveFolder() const { return saveFolderItem; }

private:
    void showFolder(const FolderItem& folder);
    void SelectPathButton_Action();
    void reportEdit();

    QPointer<PrefsWindow> mPrefsWindow;
    FolderItem saveFolderItem;
    QComboBox* mPortPopup = nullptr;
    QComboBox* mBaudratePopup = nullptr;
    QLabel* mSerialPortText = nullptr;
    QCheckBox* mKeepFilesOrganized = nullptr;
    QLineEdit* mSaveFilePathField = nullptr;
    QLabel* mSaveFilesText = nullptr;
    QPushButton* mSelectPathButton = nullptr;
};
