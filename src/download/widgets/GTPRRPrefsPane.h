#pragma once

#include "data/SubprefsPrefsPanel.h"
#include "platform/FolderItem.h"

#include <QPointer>
#include <QWidget>

class LayoutCanvas;
class PrefsWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "GTechPro RR" tab of the preferences window: the serial port and speed of the G-Tech Pro RR
// download, the folder downloaded sessions are saved in, and whether they are filed into year and month
// folders. It edits the "GTechProRR" section that the download window reads.
class GTPRRPrefsPane final : public QWidget, public SubprefsPrefsPanel {
    Q_OBJECT
public:
    explicit GTPRRPrefsPane(QWidget* parent = nullptr);

    QString GetHelpFileName() override { return QStringLiteral("gtp_prefs"); }
    QString GetPanelTitle() override { return QStringLiteral("GTechPro RR"); }
    QString GetPrefsKey() override { return QStringLiteral("GTechProRR"); }
    bool HasHelp() override { return true; }
    // A key the section lacks leaves its control as it is, except "OrganizeFiles", whose absence clears the
    // box. A saved port that is not connected is shown as the first row.
    void InitPanel(const DictionaryPtr& prefs, PrefsWindow& window) override;
    // A save folder that is a folder or does not exist yet, and a port.
    bool IsValid() override;
    // The new section holds only the four keys of this pane.
    DictionaryPtr SavePanel(const DictionaryPtr& prefs) override;
    QString ValidationFailureMsg() override;

    const FolderItem& SaveFolderItem() const { return mSaveFolderItem; }

    LayoutCanvas* SerialPortLayout() const { return mSerialPortLayout; }
    QLabel* SerialPortText() const { return mSerialPortText; }
    QComboBox* PortPopup() const { return mPortPopup; }
    QComboBox* BaudratePopup() const { return mBaudratePopup; }
    LayoutCanvas* SaveFilesInLayout() const { return mSaveFilesInLayout; }
    QLabel* SaveFilesText() const { return mSaveFilesText; }
    QLineEdit* SaveFilePathField() const { return mSaveFilePathField; }
    QPushButton* SelectPathButton() const { return mSelectPathButton; }
    QCheckBox* KeepFilesOrganized() const { return mKeepFilesOrganized; }

private:
    void CreateControls();
    void ShowFolder(const FolderItem& folder);
    void SelectPathButton_Action();
    void ReportEdit();

    QPointer<PrefsWindow> mPrefsWindow;
    FolderItem mSaveFolderItem;

    LayoutCanvas* mSerialPortLayout = nullptr;
    QLabel* mSerialPortText = nullptr;
    QComboBox* mPortPopup = nullptr;
    QComboBox* mBaudratePopup = nullptr;
    LayoutCanvas* mSaveFilesInLayout = nullptr;
    QLabel* mSaveFilesText = nullptr;
    QLineEdit* mSaveFilePathField = nullptr;
    QPushButton* mSelectPathButton = nullptr;
    QCheckBox* mKeepFilesOrganized = nullptr;
};
