/*
 * Shows and edits one serial device's stored section: the port, the speed, the folder that files
 * are saved into and whether they are kept organized. CreateDeviceControls builds the controls.
 * StartDeviceControls then fills the port list, shows the default folder and connects the edit
 * signals. InitPanel loads a section and records the preferences window. Each edit reports to that
 * window through Changed; before saving, the window asks IsValid and ValidationFailureMsg, and
 * SavePanel writes a new section from the controls.
 */
#include "prefs/SerialDevicePrefsPane.h"

#include "core/FolderItemUtils.h"
#include "core/FolderLoc.h"
#include "core/SerialPortLister.h"
#include "platform/Prompter.h"
#include "platform/QtBoundary.h"
#include "prefs/PrefsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

const QString SerialDevicePrefsPane::kPortKey = QStringLiteral("Port");
const QString SerialDevicePrefsPane::kBaudrateKey = QStringLiteral("Baudrate");

namespace {

const QString kOrganizeKey = QStringLiteral("OrganizeFiles");

// The first row whose text is `text`, letter case aside; -1 when none is.
int rowOf(const QComboBox& popup, const QString& text) {
    for (int row = 0; row < popup.count(); ++row) {
        if (popup.itemText(row).compare(text, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

} // namespace

SerialDevicePrefsPane::SerialDevicePrefsPane(DeviceTexts texts, QWidget* parent)
    : QWidget(parent), mTexts(std::move(texts)) {
    resize(494, 94);
}

void SerialDevicePrefsPane::CreateDeviceControls(QWidget* portParent, QWidget* folderParent,
                                                 const QStringList& speeds, int defaultSpeed,
                                                 const QString& organizeLabel) {
    // The port and speed pop-ups go into portParent, the folder controls into folderParent and the
    // checkbox into the pane itself; defaultSpeed is a row of speeds.
    mPortPopup = new QComboBox(portParent);
    mBaudratePopup = new QComboBox(portParent);
    mBaudratePopup->addItems(speeds);
    mBaudratePopup->setCurrentIndex(defaultSpeed);
    mSaveFilePathField = new QLineEdit(folderParent);
    mSaveFilePathField->setReadOnly(true);
    mSelectPathButton = new QPushButton(folderParent);
    mKeepFilesOrganized = new QCheckBox(organizeLabel, this);
}

// Loading reports edits too; the preferences window clears those once every pane is loaded.
void SerialDevicePrefsPane::StartDeviceControls() {
    mPortPopup->addItems(SerialPortLister::instance().portNames());
    // Qt selects the first row when items are added to an empty pop-up; clearing it leaves no port
    // chosen, so IsValid fails until a saved port is loaded or the user picks one.
    mPortPopup->setCurrentIndex(-1);
    ShowFolder(FolderLoc::Documents(false));
    // Connected after the default choices are made, so filling the controls reports nothing.
    connect(mPortPopup, &QComboBox::currentIndexChanged, this, QtBoundary::Slot([this] { ReportEdit(); }));
    connect(mBaudratePopup, &QComboBox::currentIndexChanged, this,
            QtBoundary::Slot([this] { ReportEdit(); }));
    connect(mKeepFilesOrganized, &QCheckBox::toggled, this, QtBoundary::Slot([this] { ReportEdit(); }));
    connect(mSelectPathButton, &QPushButton::clicked, this,
            QtBoundary::Slot([this] { SelectPathButton_Action(); }));
}

void SerialDevicePrefsPane::ShowFolder(const FolderItem& folder) {
    mSaveFolderItem = folder;
    mSaveFilePathField->setText(folder.IsNull() ? QString() : FolderItemUtils::ShellPathNoEscapes(folder));
}

// A port that is not plugged in now stays chosen until the user picks another.
void SerialDevicePrefsPane::ShowSavedPort(const QString& port) {
    // For a saved "COM7" that is not listed, the name is inserted as row 0 and chosen; a listed
    // name in other letter case chooses the listed row.
    int row = rowOf(*mPortPopup, port);
    if (row < 0) {
        mPortPopup->insertItem(0, port);
        row = 0;
    }
    mPortPopup->setCurrentIndex(row);
}

void SerialDevicePrefsPane::InitPanel(const DictionaryPtr& prefs, PrefsWindow& window) {
    mPrefsWindow = &window;
    const SavedChoices saved = ReadSavedChoices(*prefs);
    if (saved.folder) {
        ShowFolder(*saved.folder);
    }
    if (saved.port) {
        ShowSavedPort(*saved.port);
    }
    if (saved.baudrate) {
        // A saved speed that is not listed gives row -1, which clears the choice, and SavePanel
        // then stores no speed.
        mBaudratePopup->setCurrentIndex(rowOf(*mBaudratePopup, *saved.baudrate));
    }
    // An absent key shows the box unchecked.
    mKeepFilesOrganized->setChecked(prefs->HasKey(kOrganizeKey) && prefs->Value(kOrganizeKey).toBoolean());
}

bool SerialDevicePrefsPane::IsValid() {
    // A folder that does not exist yet passes, but an existing item that is not a folder fails; a
    // port must be chosen, though it may be a saved one that is not listed now.
    return !mSaveFolderItem.IsNull() && (!mSaveFolderItem.Exists() || mSaveFolderItem.IsFolder()) &&
           mPortPopup->currentIndex() >= 0;
}

QString SerialDevicePrefsPane::ValidationFailureMsg() {
    // The folder message comes before the port message when both apply.
    if (mSaveFolderItem.IsNull() || !mSaveFolderItem.Exists() || !mSaveFolderItem.IsFolder()) {
        return mTexts.noFolderMessage;
    }
    if (mPortPopup->currentIndex() < 0) {
        return QStringLiteral("Please select a serial port.");
    }
    return {};
}

DictionaryPtr SerialDevicePrefsPane::SavePanel(const DictionaryPtr&) {
    // The section passed in is not read: the new one holds only what the controls show, so an
    // absent folder, port or speed leaves its key out, while the organize flag is always written.
    const DictionaryPtr section = Dictionary::Create();
    if (!mSaveFolderItem.IsNull()) {
        section->SetValue(mTexts.folderKey, mSaveFolderItem);
    }
    if (mPortPopup->currentIndex() >= 0) {
        section->SetValue(kPortKey, mPortPopup->currentText());
    }
    if (mBaudratePopup->currentIndex() >= 0) {
        section->SetValue(kBaudrateKey, mBaudratePopup->currentText());
    }
    section->SetValue(kOrganizeKey, mKeepFilesOrganized->isChecked());
    return section;
}

// Any folder chosen counts as an edit, the one already shown too.
void SerialDevicePrefsPane::SelectPathButton_Action() {
    PromptFileRequest request;
    request.title = mTexts.folderTitle;
    request.prompt = mTexts.folderPrompt;
    request.actionButton = QStringLiteral("Select");
    request.startFolder = mSaveFolderItem.IsNull() ? QString() : mSaveFolderItem.AbsolutePath();
    const QString chosen = Prompter::current().chooseFolder(request);
    // An empty answer means no folder was chosen: nothing changes and no edit is reported.
    if (chosen.isEmpty()) {
        return;
    }
    ShowFolder(FolderItem(chosen));
    ReportEdit();
}

void SerialDevicePrefsPane::ReportEdit() {
    // Null until InitPanel has run, so edits before then are not reported.
    if (mPrefsWindow) {
        mPrefsWindow->Changed(this);
    }
}
