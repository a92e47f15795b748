#include "download/widgets/GTPRRPrefsPane.h"

#include "app/PrefsStore.h"
#include "core/FolderItemUtils.h"
#include "core/FolderLoc.h"
#include "core/SerialPortLister.h"
#include "core/widgets/ControlLocks.h"
#include "core/widgets/LayoutCanvas.h"
#include "platform/Prompter.h"
#include "platform/QtBoundary.h"
#include "prefs/PrefsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kFolderKey = QStringLiteral("GTPRRSavedFolder");
const QString kPortKey = QStringLiteral("Port");
const QString kBaudrateKey = QStringLiteral("Baudrate");
const QString kOrganizeKey = QStringLiteral("OrganizeFiles");

int rowMatching(const QComboBox* popup, const QString& text) {
    for (int row = 0; row < popup->count(); ++row) {
        if (popup->itemText(row).compare(text, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

} // namespace

GTPRRPrefsPane::GTPRRPrefsPane(QWidget* parent) : QWidget(parent) {
    resize(494, 94);
    CreateControls();
    mPortPopup->addItems(SerialPortLister::instance().portNames());
    mPortPopup->setCurrentIndex(-1);
    mSaveFolderItem = FolderLoc::Documents(false);
    ShowFolder(mSaveFolderItem);
    connect(mPortPopup, &QComboBox::currentIndexChanged, this, QtBoundary::Slot([this] { ReportEdit(); }));
    connect(mBaudratePopup, &QComboBox::currentIndexChanged, this,
            QtBoundary::Slot([this] { ReportEdit(); }));
    connect(mKeepFilesOrganized, &QCheckBox::toggled, this, QtBoundary::Slot([this] { ReportEdit(); }));
    connect(mSelectPathButton, &QPushButton::clicked, this,
            QtBoundary::Slot([this] { SelectPathButton_Action(); }));
}

// The groups stretch with the pane; inside them the port pop-up and the path field take the extra width,
// while the speed pop-up and the button keep to the right edge. Places are in pane terms less the group's.
void GTPRRPrefsPane::CreateControls() {
    using namespace ControlLocks;
    mSerialPortLayout = new LayoutCanvas(this);
    mSerialPortLayout->setGeometry(0, 0, 494, 32);
    Set(mSerialPortLayout, Left | Top | Right);
    mSerialPortText = new QLabel(QStringLiteral("Serial Port:"), mSerialPortLayout);
    mSerialPortText->setGeometry(4, 5, 80, 20);
    Set(mSerialPortText, Left | Top | Bottom);
    mPortPopup = new QComboBox(mSerialPortLayout);
    mPortPopup->setGeometry(92, 5, 286, 20);
    Set(mPortPopup, Left | Top | Right | Bottom);
    mBaudratePopup = new QComboBox(mSerialPortLayout);
    mBaudratePopup->setGeometry(390, 5, 100, 20);
    mBaudratePopup->addItems({QStringLiteral("115,200"), QStringLiteral("57,600"), QStringLiteral("38,400"),
                              QStringLiteral("19,200")});
    mBaudratePopup->setCurrentIndex(0);
    Set(mBaudratePopup, Top | Right | Bottom);

    mSaveFilesInLayout = new LayoutCanvas(this);
    mSaveFilesInLayout->setGeometry(0, 32, 494, 32);
    Set(mSaveFilesInLayout, Left | Top | Right);
    mSaveFilesText = new QLabel(QStringLiteral("Save files in:"), mSaveFilesInLayout);
    mSaveFilesText->setGeometry(4, 37 - 32, 84, 22);
    Set(mSaveFilesText, Left | Top | Bottom);
    mSaveFilePathField = new QLineEdit(mSaveFilesInLayout);
    mSaveFilePathField->setGeometry(92, 36 - 32, 320, 24);
    mSaveFilePathField->setReadOnly(true);
    Set(mSaveFilePathField, Left | Top | Right | Bottom);
    mSelectPathButton = new QPushButton(QStringLiteral("Select..."), mSaveFilesInLayout);
    mSelectPathButton->setGeometry(420, 38 - 32, 70, 20);
    Set(mSelectPathButton, Top | Right | Bottom);

    mKeepFilesOrganized = new QCheckBox(QStringLiteral("Organize new downloads by year and month"), this);
    mKeepFilesOrganized->setGeometry(92, 67, 333, 20);
    Set(mKeepFilesOrganized, Left | Top);

    QWidget::setTabOrder(mPortPopup, mBaudratePopup);
    QWidget::setTabOrder(mBaudratePopup, mSelectPathButton);
    QWidget::setTabOrder(mSelectPathButton, mSaveFilePathField);
    QWidget::setTabOrder(mSaveFilePathField, mKeepFilesOrganized);
}

void GTPRRPrefsPane::ShowFolder(const FolderItem& folder) {
    mSaveFilePathField->setText(folder.IsNull() ? QString() : FolderItemUtils::ShellPathNoEscapes(folder));
}

void GTPRRPrefsPane::InitPanel(const DictionaryPtr& prefs, PrefsWindow& window) {
    mPrefsWindow = &window;
    if (prefs->HasKey(kFolderKey)) {
        mSaveFolderItem = PrefsStore::FolderValue(*prefs, kFolderKey);
        ShowFolder(mSaveFolderItem);
    }
    if (const std::optional<QString> port = PrefsStore::TextValue(*prefs, kPortKey)) {
        int row = rowMatching(mPortPopup, *port);
        if (row < 0) {
            mPortPopup->insertItem(0, *port);
            row = 0;
        }
        mPortPopup->setCurrentIndex(row);
    }
    if (const std::optional<QString> rate = PrefsStore::TextValue(*prefs, kBaudrateKey)) {
        mBaudratePopup->setCurrentIndex(rowMatching(mBaudratePopup, *rate));
    }
    mKeepFilesOrganized->setChecked(prefs->HasKey(kOrganizeKey) && prefs->Value(kOrganizeKey).toBoolean());
}

bool GTPRRPrefsPane::IsValid() {
    return !mSaveFolderItem.IsNull() && (!mSaveFolderItem.Exists() || mSaveFolderItem.IsFolder()) &&
           mPortPopup->currentIndex() >= 0;
}

QString GTPRRPrefsPane::ValidationFailureMsg() {
    if (mSaveFolderItem.IsNull() || !mSaveFolderItem.Exists() || !mSaveFolderItem.IsFolder()) {
        return QStringLiteral("Please select a folder for saving downloaded sessions.");
    }
    if (mPortPopup->currentIndex() < 0) {
        return QStringLiteral("Please select a serial port.");
    }
    return {};
}

DictionaryPtr GTPRRPrefsPane::SavePanel(const DictionaryPtr&) {
    DictionaryPtr section = Dictionary::Create();
    if (!mSaveFolderItem.IsNull()) {
        section->SetValue(kFolderKey, mSaveFolderItem);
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
void GTPRRPrefsPane::SelectPathButton_Action() {
    PromptFileRequest request;
    request.title = QStringLiteral("GTechPro RR Save Folder");
    request.prompt = QStringLiteral("Save GTechPro RR data files where:");
    request.actionButton = QStringLiteral("Select");
    request.startFolder = mSaveFolderItem.IsNull() ? QString() : mSaveFolderItem.AbsolutePath();
    const QString chosen = Prompter::current().chooseFolder(request);
    if (chosen.isEmpty()) {
        return;
    }
    mSaveFolderItem = FolderItem(chosen);
    ShowFolder(mSaveFolderItem);
    ReportEdit();
}

void GTPRRPrefsPane::ReportEdit() {
    if (mPrefsWindow) {
        mPrefsWindow->Changed(this);
    }
}
