#pragma once

#include "data/SubprefsPrefsPanel.h"
#include "platform/FolderItem.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class PrefsWindow;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// What the preference panes of the serial devices share: a serial port pop-up (a saved port that is not
// connected is shown as the first row), a speed pop-up, the folder new files are saved in with its
// Select... button, and whether they are filed into year and month folders. Each device's pane places the
// controls, names its section and folder key, and reads its section its own way.
class SerialDevicePrefsPane : public QWidget, public SubprefsPrefsPanel {
    Q_OBJECT
public:
    // A key the section lacks leaves its control as it is, except "OrganizeFiles", whose absence clears the
    // box.
    void InitPanel(const DictionaryPtr& prefs, PrefsWindow& window) final;
    // A save folder that is a folder or does not exist yet, and a port.
    bool IsValid() final;
    // The new section holds only the four keys of the pane.
    DictionaryPtr SavePanel(const DictionaryPtr& prefs) final;
    QString ValidationFailureMsg() final;

    const FolderItem& SaveFolder() const { return mSaveFolderItem; }
    QComboBox* PortPopup() const { return mPortPopup; }
    QComboBox* BaudratePopup() const { return mBaudratePopup; }
    QLineEdit* SaveFilePathField() const { return mSaveFilePathField; }
    QPushButton* SelectPathButton() const { return mSelectPathButton; }
    QCheckBox* KeepFilesOrganized() const { return mKeepFilesOrganized; }

protected:
    struct DeviceTexts {
        QString folderKey;       // the section's key of the save folder
        QString noFolderMessage; // the validation message for a missing save folder
        QString folderTitle;     // title and prompt of the folder chooser
        QString folderPrompt;
    };
    // The values a section holds; an absent one leaves its control as it is.
    struct SavedChoices {
        std::optional<FolderItem> folder;
        std::optional<QString> port;
        std::optional<QString> baudrate;
    };

    SerialDevicePrefsPane(DeviceTexts texts, QWidget* parent);

    // Makes the shared controls inside the given parents, without places: the device's pane sets those.
    // `speeds` fill the speed pop-up, `defaultSpeed` is its row until a section says otherwise.
    void CreateDeviceControls(QWidget* portParent, QWidget* folderParent, const QStringList& speeds,
                              int defaultSpeed, const QString& organizeLabel);
    // Fills the port pop-up and the default folder and reports the user's edits; called once the controls
    // are made.
    void StartDeviceControls();
    virtual SavedChoices ReadSavedChoices(Dictionary& section) = 0;

    static const QString kPortKey;
    static const QString kBaudrateKey;

private:
    void ShowFolder(const FolderItem& folder);
    void ShowSavedPort(const QString& port);
    void SelectPathButton_Action();
    void ReportEdit();

    const DeviceTexts mTexts;
    QPointer<PrefsWindow> mPrefsWindow;
    FolderItem mSaveFolderItem;
    QComboBox* mPortPopup = nullptr;
    QComboBox* mBaudratePopup = nullptr;
    QLineEdit* mSaveFilePathField = nullptr;
    QPushButton* mSelectPathButton = nullptr;
    QCheckBox* mKeepFilesOrganized = nullptr;
};
