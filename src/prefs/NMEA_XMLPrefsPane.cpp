#include "prefs/NMEA_XMLPrefsPane.h"

#include "core/FolderItemUtils.h"
#include "core/FolderLoc.h"
#include "core/SerialPortLister.h"
#include "core/widgets/ControlLocks.h"
#include "platform/Prompter.h"
#include "platform/QtBoundary.h"
#include "prefs/PrefsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kFolderKey = QStringLiteral("NMEA_XMLSavedFolder");
const QString kPortKey = QStringLiteral("Port");
const QString kBaudrateKey = QStringLiteral("Baudrate");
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

NMEA_XMLPrefsPane::NMEA_XMLPrefsPane(QWidget* parent) : QWidget(parent) {
    resize(494, 94);
    using namespace ControlLocks;
    mPortPopup = new QComboBox(this);
    mPortPopup->setGeometry(92, 5, 286, 20);
    Set(mPortPopup, Edges(Left | Top | Right));
    mBaudratePopup = new QComboBox(this);
    mBaudratePopup->setGeometry(390, 5, 100, 20);
    Set(mBaudratePopup, Edges(Top | Right));
    mBaudratePopup->addItems({"230,400", "115,200", "57,600", "38,400", "19,200", "9,600", "4,800"});
    mBaudratePopup->setCurrentIndex(1);
    mSerialPortText = new QLabel(QStringLiteral("&Serial Port:"), this);
    mSerialPortText->setGeometry(4, 5, 80, 20);
    mSerialPortText->setBuddy(mPortPopup);
    mKeepFilesOrganized = new QCheckBox(QStringLiteral("&Organize new downloads by year and month"), this);
    mKeepFilesOrganized->setGeometry(92, 67, 333, 20);
    mSaveFilePathField = new QLineEdit(this);
    mSaveFilePathField->setReadOnly(true);
    mSaveFilePathField->setGeometry(96, 36, 316, 24);
    Set(mSaveFilePathField, Edges(Left | Top | Right));
    mSaveFilesText = new QLabel(QStringLiteral("Save &files in:"), this);
    mSaveFilesText->setGeometry(4, 37, 84, 22);
    mSaveFilesText->setBuddy(mSaveFilePathField);
    mSelectPathButton = new QPushButton(QStringLiteral("S&elect..."), this);
    mSelectPathButton->setGeometry(420, 38, 70, 20);
    Set(mSelectPathButton, Edges(Top | Right));
    setTabOrder(mPortPopup, mBaudratePopup);
    setTabOrder(mBaudratePopup, mKeepFilesOrganized);
    setTabOrder(mKeepFilesOrganized, mSaveFilePathField);
    setTabOrder(mSaveFilePathField, mSelectPathButton);

    mPortPopup->addItems(SerialPortLister::instance().portNames());
    mPortPopup->setCurrentIndex(-1);
    showFolder(FolderLoc::Documents(false));

    // Only the user's choices are edits: activated and clicked are not raised by the pane's own fills.
    connect(mPortPopup, &QComboBox::activated, this, QtBoundary::Slot([this](int) { reportEdit(); }));
    connect(mBaudratePopup, &QComboBox::activated, this, QtBoundary::Slot([this](int) { reportEdit(); }));
    connect(mKeepFilesOrganized, &QCheckBox::clicked, this, QtBoundary::Slot([this](bool) { reportEdit(); }));
    connect(mSelectPathButton, &QPushButton::clicked, this,
            QtBoundary::Slot([this] { SelectPathButton_Action(); }));
}

void NMEA_XMLPrefsPane::showFolder(const FolderItem& folder) {
    saveFolderItem = folder;
    mSaveFilePathField->setText(folder.IsNull() ? QString() : FolderItemUtils::ShellPathNoEscapes(folder));
}

void NMEA_XMLPrefsPane::reportEdit() {
    if (mPrefsWindow) {
        mPrefsWindow->Changed(this);
    }
}

void NMEA_XMLPrefsPane::InitPanel(const DictionaryPtr& prefs, PrefsWindow& window) {
    mPrefsWindow = &window;
    if (prefs->HasKey(kFolderKey)) {
        showFolder(prefs->Value(kFolderKey).toFolderItem());
    }
    if (prefs->HasKey(kPortKey)) {
        const QString port = prefs->Value(kPortKey).toString();
        int row = rowOf(*mPortPopup, port);
        // A port that is not plugged in now stays chosen until the user picks another.
        if (row < 0) {
            mPortPopup->insertItem(0, port);
            row = 0;
        }
        mPortPopup->setCurrentIndex(row);
    }
    if (prefs->HasKey(kBaudrateKey)) {
        mBaudratePopup->setCurrentIndex(rowOf(*mBaudratePopup, prefs->Value(kBaudrateKey).toString()));
    }
    mKeepFilesOrganized->setChecked(prefs->HasKey(kOrganizeKey) && prefs->Value(kOrganizeKey).toBoolean());
}

bool NMEA_XMLPrefsPane::IsValid() {
    try {
        return !saveFolderItem.IsNull() && (!saveFolderItem.Exists() || saveFolderItem.IsFolder()) &&
               mPortPopup->currentIndex() >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

QString NMEA_XMLPrefsPane::ValidationFailureMsg() {
    try {
        if (saveFolderItem.IsNull() || !saveFolderItem.Exists() || !saveFolderItem.IsFolder()) {
            return QStringLiteral("Please select a folder for saving GPS data files.");
        }
        if (mPortPopup->currentIndex() < 0) {
            return QStringLiteral("Please select a serial port.");
        }
    } catch (const std::exception&) {
    }
    return {};
}

DictionaryPtr NMEA_XMLPrefsPane::SavePanel(const DictionaryPtr&) {
    const DictionaryPtr section = Dictionary::Create();
    if (!saveFolderItem.IsNull()) {
        section->SetValue(kFolderKey, Value(saveFolderItem));
    }
    if (mPortPopup->currentIndex() >= 0) {
        section->SetValue(kPortKey, Value(mPortPopup->currentText()));
    }
    if (mBaudratePopup->currentIndex() >= 0) {
        section->SetValue(kBaudrateKey, Value(mBaudratePopup->currentText()));
    }
    section->SetValue(kOrganizeKey, Value(mKeepFilesOrganized->isChecked()));
    return section;
}

void NMEA_XMLPrefsPane::SelectPathButton_Action() {
    PromptFileRequest request;
    request.title = QStringLiteral("GPS Data Save Folder");
    request.prompt = QStringLiteral("Save GPS data files where:");
    request.actionButton = QStringLiteral("Select");
    request.startFolder = saveFolderItem.IsNull() ? QString() : saveFolderItem.AbsolutePath();
    const QString chosen = Prompter::current().chooseFolder(request);
    if (chosen.isEmpty()) {
        return;
    }
    showFolder(FolderItem(chosen));
    reportEdit();
}
