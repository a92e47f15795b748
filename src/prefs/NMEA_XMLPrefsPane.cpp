/*
 * Configures the GPS tab on top of SerialDevicePrefsPane. The constructor gives the base the
 * folder key and the folder dialog's texts, has it create the shared port, baud-rate, folder and
 * organize controls, places them together with the pane's own labels, and then starts them.
 * ReadSavedChoices is the override through which the section's folder, port and baud rate are
 * read.
 */
#include "prefs/NMEA_XMLPrefsPane.h"

#include "core/widgets/ControlLocks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kFolderKey = QStringLiteral("NMEA_XMLSavedFolder");

} // namespace

NMEA_XMLPrefsPane::NMEA_XMLPrefsPane(QWidget* parent)
    : SerialDevicePrefsPane({kFolderKey, QStringLiteral("Please select a folder for saving GPS data files."),
                             QStringLiteral("GPS Data Save Folder"),
                             QStringLiteral("Save GPS data files where:")},
                            parent) {
    CreateDeviceControls(this, this, {"230,400", "115,200", "57,600", "38,400", "19,200", "9,600", "4,800"},
                         1, QStringLiteral("&Organize new downloads by year and month"));
    // PlaceControls uses the controls that CreateDeviceControls made, so it must run after it.
    PlaceControls();
    StartDeviceControls();
}

void NMEA_XMLPrefsPane::PlaceControls() {
    using namespace ControlLocks;
    PortPopup()->setGeometry(92, 5, 286, 20);
    // Locked to the left and right edges, the port pop-up widens with the pane, while controls
    // locked only to top and right move with the right edge.
    Set(PortPopup(), Edges(Left | Top | Right));
    BaudratePopup()->setGeometry(390, 5, 100, 20);
    Set(BaudratePopup(), Edges(Top | Right));
    mSerialPortText = new QLabel(QStringLiteral("&Serial Port:"), this);
    mSerialPortText->setGeometry(4, 5, 80, 20);
    // The "&" in the caption gives an access key that moves the focus to the buddy control.
    mSerialPortText->setBuddy(PortPopup());
    KeepFilesOrganized()->setGeometry(92, 67, 333, 20);
    SaveFilePathField()->setGeometry(96, 36, 316, 24);
    Set(SaveFilePathField(), Edges(Left | Top | Right));
    mSaveFilesText = new QLabel(QStringLiteral("Save &files in:"), this);
    mSaveFilesText->setGeometry(4, 37, 84, 22);
    mSaveFilesText->setBuddy(SaveFilePathField());
    SelectPathButton()->setText(QStringLiteral("S&elect..."));
    SelectPathButton()->setGeometry(420, 38, 70, 20);
    Set(SelectPathButton(), Edges(Top | Right));
    // Each call puts the second control right after the first in the tab chain, so the four calls
    // give the order port, speed, organize box, path and button.
    setTabOrder(PortPopup(), BaudratePopup());
    setTabOrder(BaudratePopup(), KeepFilesOrganized());
    setTabOrder(KeepFilesOrganized(), SaveFilePathField());
    setTabOrder(SaveFilePathField(), SelectPathButton());
}

// Reads the keys as they are, whatever kind of value they hold.
SerialDevicePrefsPane::SavedChoices NMEA_XMLPrefsPane::ReadSavedChoices(Dictionary& section) {
    SavedChoices saved;
    // A key that is absent leaves that member of SavedChoices at its default.
    if (section.HasKey(kFolderKey)) {
        saved.folder = section.Value(kFolderKey).toFolderItem();
    }
    if (section.HasKey(kPortKey)) {
        saved.port = section.Value(kPortKey).toString();
    }
    if (section.HasKey(kBaudrateKey)) {
        saved.baudrate = section.Value(kBaudrateKey).toString();
    }
    return saved;
}
