#include "download/widgets/GTPRRPrefsPane.h"

#include "app/PrefsStore.h"
#include "core/widgets/ControlLocks.h"
#include "core/widgets/LayoutCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kFolderKey = QStringLiteral("GTPRRSavedFolder");

} // namespace

GTPRRPrefsPane::GTPRRPrefsPane(QWidget* parent)
    : SerialDevicePrefsPane(
          {kFolderKey, QStringLiteral("Please select a folder for saving downloaded sessions."),
           QStringLiteral("GTechPro RR Save Folder"), QStringLiteral("Save GTechPro RR data files where:")},
          parent) {
    CreateControls();
    StartDeviceControls();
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

    mSaveFilesInLayout = new LayoutCanvas(this);
    mSaveFilesInLayout->setGeometry(0, 32, 494, 32);
    Set(mSaveFilesInLayout, Left | Top | Right);
    mSaveFilesText = new QLabel(QStringLiteral("Save files in:"), mSaveFilesInLayout);
    mSaveFilesText->setGeometry(4, 37 - 32, 84, 22);
    Set(mSaveFilesText, Left | Top | Bottom);

    CreateDeviceControls(mSerialPortLayout, mSaveFilesInLayout,
                         {QStringLiteral("115,200"), QStringLiteral("57,600"), QStringLiteral("38,400"),
                          QStringLiteral("19,200")},
                         0, QStringLiteral("Organize new downloads by year and month"));
    PortPopup()->setGeometry(92, 5, 286, 20);
    Set(PortPopup(), Left | Top | Right | Bottom);
    BaudratePopup()->setGeometry(390, 5, 100, 20);
    Set(BaudratePopup(), Top | Right | Bottom);
    SaveFilePathField()->setGeometry(92, 36 - 32, 320, 24);
    Set(SaveFilePathField(), Left | Top | Right | Bottom);
    SelectPathButton()->setText(QStringLiteral("Select..."));
    SelectPathButton()->setGeometry(420, 38 - 32, 70, 20);
    Set(SelectPathButton(), Top | Right | Bottom);
    KeepFilesOrganized()->setGeometry(92, 67, 333, 20);
    Set(KeepFilesOrganized(), Left | Top);

    QWidget::setTabOrder(PortPopup(), BaudratePopup());
    QWidget::setTabOrder(BaudratePopup(), SelectPathButton());
    QWidget::setTabOrder(SelectPathButton(), SaveFilePathField());
    QWidget::setTabOrder(SaveFilePathField(), KeepFilesOrganized());
}

// A key holding the wrong kind of value is dropped from the section and leaves its control as it is.
SerialDevicePrefsPane::SavedChoices GTPRRPrefsPane::ReadSavedChoices(Dictionary& section) {
    SavedChoices saved;
    if (section.HasKey(kFolderKey)) {
        saved.folder = PrefsStore::FolderValue(section, kFolderKey);
    }
    saved.port = PrefsStore::TextValue(section, kPortKey);
    saved.baudrate = PrefsStore::TextValue(section, kBaudrateKey);
    return saved;
}
