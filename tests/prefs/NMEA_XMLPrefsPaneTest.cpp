/*
 * Tests the GPS preferences pane, stored under the "NMEA" section, inside a real preferences
 * window over the fixture's in-memory store. The serial ports are listed by TwoPorts. Each test
 * seeds the section, opens the window, and checks what the pane shows in its folder field, port
 * and baud-rate pop-ups and organise checkbox. It then checks what IsValid and
 * ValidationFailureMsg report and what SavePanel or the Save button store. Folder choices come
 * from the fixture's ScriptedPrompter, whose queued answers the folder dialog returns.
 */
#include "PrefsWindowFixture.h"

#include "core/FolderLoc.h"
#include "core/SerialPortLister.h"
#include "prefs/NMEA_XMLPrefsPane.h"
#include "prefs/PrefsTabWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class TwoPorts final : public SerialPortLister {
public:
    // Installing in the constructor and clearing in the destructor limits the listed ports to one
    // fixture. ports is declared before window, so the window is destroyed while the lister is
    // still installed.
    TwoPorts() { SerialPortLister::install(this); }
    ~TwoPorts() override { SerialPortLister::install(nullptr); }
    QStringList portNames() const override { return {"ttyS0", "ttyUSB0"}; }
};

class NMEA_XMLPrefsPaneTest : public PrefsWindowFixture {
public:
    void open() {
        makePanes = [this] {
            std::vector<std::unique_ptr<SubprefsPrefsPanel>> panes;
            auto made = std::make_unique<NMEA_XMLPrefsPane>();
            mPane = made.get();
            panes.push_back(std::move(made));
            return panes;
        };
        window = std::make_unique<PrefsWindow>(services());
    }
    DictionaryPtr section() { return store.GetPrefsFor("NMEA", true); }
    NMEA_XMLPrefsPane& pane() { return *mPane; }
    // The user picks a row of a pop-up.
    static void pick(QComboBox* popup, int row) {
        popup->setCurrentIndex(row);
        // setCurrentIndex does not emit activated, which is the user's-choice signal. It is
        // emitted by hand, and the window is expected to be edited after it.
        emit popup->activated(row);
    }

    TwoPorts ports;
    // A real, existing directory for the cases that need a valid folder. QTemporaryDir removes it
    // at the end.
    QTemporaryDir folder;
    std::unique_ptr<PrefsWindow> window;

private:
    NMEA_XMLPrefsPane* mPane = nullptr;
};

} // namespace

TEST_F(NMEA_XMLPrefsPaneTest, AnEmptySectionShowsTheDefaults) {
    open();
    EXPECT_EQ(window->PrefsTabPanel()->tabText(1), "GPS");
    // With no saved folder the field shows the Documents folder, and no port is chosen (index -1).
    EXPECT_EQ(pane().SaveFilePathField()->text(), FolderLoc::Documents(false).AbsolutePath());
    EXPECT_EQ(pane().PortPopup()->currentIndex(), -1);
    EXPECT_EQ(pane().BaudratePopup()->currentText(), "115,200");
    EXPECT_FALSE(pane().KeepFilesOrganized()->isChecked());
    EXPECT_FALSE(pane().IsValid());
}

TEST_F(NMEA_XMLPrefsPaneTest, SavesWhatItShowsAndDropsOtherKeys) {
    section()->SetValue("NMEA_XMLSavedFolder", Value(FolderItem(folder.path())));
    // The stored "ttyusb0" differs in case from the listed "ttyUSB0". The pane shows and saves the
    // listed spelling.
    section()->SetValue("Port", "ttyusb0");
    section()->SetValue("Baudrate", "4,800");
    section()->SetValue("OrganizeFiles", true);
    section()->SetValue("Unknown", 1);
    open();
    EXPECT_EQ(pane().SaveFilePathField()->text(), folder.path());
    EXPECT_EQ(pane().PortPopup()->currentText(), "ttyUSB0");
    EXPECT_EQ(pane().BaudratePopup()->currentText(), "4,800");
    EXPECT_TRUE(pane().KeepFilesOrganized()->isChecked());
    EXPECT_FALSE(edited(*window));
    // VELMORA_GPS_SHOTS=<folder> keeps a picture of the tab.
    if (const QString shots = qEnvironmentVariable("VELMORA_GPS_SHOTS"); !shots.isEmpty()) {
        // The GPS tab is selected first so that the picture shows this pane rather than the
        // Application tab.
        window->SelectPanel("NMEA");
        window->show();
        window->grab().save(shots + "/gps-prefs-pane.png");
    }
    // Row 0 holds 230,400, as the saved Baudrate check below confirms.
    pick(pane().BaudratePopup(), 0);
    EXPECT_TRUE(edited(*window));
    clickSave(*window);
    // The keys come back in this order and without "Unknown", because the save writes only the
    // pane's own fields.
    EXPECT_EQ(section()->Keys(), (QStringList{"NMEA_XMLSavedFolder", "Port", "Baudrate", "OrganizeFiles"}));
    EXPECT_EQ(section()->Value("NMEA_XMLSavedFolder").toFolderItem().AbsolutePath(), folder.path());
    EXPECT_EQ(section()->Value("Port").toString(), "ttyUSB0");
    EXPECT_EQ(section()->Value("Baudrate").toString(), "230,400");
    EXPECT_TRUE(section()->Value("OrganizeFiles").toBoolean());
}

// A port that is not plugged in stays chosen; a speed that is not offered is not saved.
TEST_F(NMEA_XMLPrefsPaneTest, KeepsAnAbsentPortAndDropsAnUnknownSpeed) {
    section()->SetValue("NMEA_XMLSavedFolder", Value(FolderItem(folder.path())));
    // ttyACM3 is not in TwoPorts' list, yet it is added as row 0 and selected. "1,200" matches no
    // offered speed, so the baud pop-up has no choice and SavePanel leaves Baudrate out.
    section()->SetValue("Port", "ttyACM3");
    section()->SetValue("Baudrate", "1,200");
    open();
    EXPECT_EQ(pane().PortPopup()->itemText(0), "ttyACM3");
    EXPECT_EQ(pane().PortPopup()->currentIndex(), 0);
    EXPECT_EQ(pane().BaudratePopup()->currentIndex(), -1);
    EXPECT_TRUE(pane().IsValid());
    // Calling SavePanel directly checks the dictionary the pane returns without going through the
    // window.
    const DictionaryPtr saved = pane().SavePanel(section());
    EXPECT_EQ(saved->Keys(), (QStringList{"NMEA_XMLSavedFolder", "Port", "OrganizeFiles"}));
    EXPECT_EQ(saved->Value("Port").toString(), "ttyACM3");
}

TEST_F(NMEA_XMLPrefsPaneTest, ValidationNamesTheFolderFirstThenThePort) {
    const QString kFolderMessage = "Please select a folder for saving GPS data files.";
    // Opening for writing creates a plain file, so one case can give a path that exists but is not
    // a directory.
    QFile file(folder.filePath("a file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    struct Case {
        QString folder;
        const char* port;
        bool valid;
        QString message;
    };
    // The folder message comes before the port message. With a port set, a missing folder still
    // passes IsValid while the message names the folder. A path that is a plain file fails both.
    const Case cases[] = {
        {folder.filePath("missing"), nullptr, false, kFolderMessage},
        {folder.filePath("missing"), "ttyS0", true, kFolderMessage},
        {folder.filePath("a file"), "ttyS0", false, kFolderMessage},
        {folder.path(), nullptr, false, "Please select a serial port."},
        {folder.path(), "ttyS0", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // Clearing the section keeps a port from an earlier case out of a case that sets none.
        store.SetPrefsFor("NMEA", Value());
        section()->SetValue("NMEA_XMLSavedFolder", Value(FolderItem(c.folder)));
        if (c.port) {
            section()->SetValue("Port", c.port);
        }
        open();
        EXPECT_EQ(pane().IsValid(), c.valid);
        EXPECT_EQ(pane().ValidationFailureMsg(), c.message);
    }
}

TEST_F(NMEA_XMLPrefsPaneTest, ChoosesTheFolderInTheFolderDialog) {
    open();
    // An empty answer leaves the field and the edit state unchanged. The second answer fills the
    // field and marks the window edited, and both requests are logged.
    prompter.answerChooseFolder("");
    pane().SelectPathButton()->click();
    EXPECT_FALSE(edited(*window));
    prompter.answerChooseFolder(folder.path());
    pane().SelectPathButton()->click();
    EXPECT_TRUE(edited(*window));
    EXPECT_EQ(pane().SaveFilePathField()->text(), folder.path());
    ASSERT_EQ(prompter.fileRequests().size(), 2u);
    EXPECT_EQ(prompter.fileRequests()[1].title, "GPS Data Save Folder");
    EXPECT_EQ(prompter.fileRequests()[1].prompt, "Save GPS data files where:");
    EXPECT_EQ(prompter.fileRequests()[1].actionButton, "Select");
}
