/*
 * Tests the GTechPro RR preferences pane inside a prefs window built by the fixture. Each test
 * puts values in the pane's "GTechProRR" section first, and open() then builds the window, which
 * loads those values into the pane's field, popups and check box. The tests read back the widgets,
 * IsValid with its message, and what SavePanel writes. A temporary home and a fixed list of two
 * ports keep the default folder and the port rows the same on every run.
 */
#include "download/widgets/GTPRRPrefsPane.h"
#include "SimulatedGrrLink.h"
#include "prefs/PrefsWindowFixture.h"
#include "support/GTestPrinters.h"
#include "support/TempHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

namespace {

class GTPRRPrefsPaneTest : public PrefsWindowFixture {
protected:
    // Gives the test a home folder of its own, so the default save path under it can be checked,
    // along with the fact that it is not created.
    TempHome home;
    // Sets the port rows the pane lists, as portRows shows.
    ListedPorts ports{{"ttyS0", "ttyUSB0"}};
    QTemporaryDir folder;
    std::unique_ptr<PrefsWindow> window;
    GTPRRPrefsPane* pane = nullptr;

    DictionaryPtr section() { return store.GetPrefsFor("GTechProRR", true); }
    // makePanes must be set before the window is built. It keeps a raw pointer to the pane before
    // the window takes ownership, and calling open again replaces both the window and the pane.
    void open() {
        makePanes = [this] {
            std::vector<std::unique_ptr<SubprefsPrefsPanel>> panes;
            auto made = std::make_unique<GTPRRPrefsPane>();
            pane = made.get();
            panes.push_back(std::move(made));
            return panes;
        };
        window = std::make_unique<PrefsWindow>(services());
    }
    QStringList portRows() const {
        QStringList rows;
        for (int i = 0; i < pane->PortPopup()->count(); ++i) {
            rows.append(pane->PortPopup()->itemText(i));
        }
        return rows;
    }
};

TEST_F(GTPRRPrefsPaneTest, EmptySectionShowsTheDefaults) {
    open();
    EXPECT_EQ(pane->GetPanelTitle(), "GTechPro RR");
    EXPECT_EQ(pane->SaveFilePathField()->text(), QDir::homePath() + "/Documents/Velmora");
    // Showing the default path must not create the folder.
    EXPECT_FALSE(QDir(QDir::homePath() + "/Documents/Velmora").exists()) << "not created by showing it";
    EXPECT_EQ(portRows(), (QStringList{"ttyS0", "ttyUSB0"}));
    EXPECT_EQ(pane->PortPopup()->currentIndex(), -1);
    EXPECT_EQ(pane->BaudratePopup()->currentText(), "115,200");
    EXPECT_FALSE(pane->KeepFilesOrganized()->isChecked());
    // With no port chosen and a folder not yet made, the pane is invalid, and the folder message
    // is the one given, as FolderRules also shows.
    EXPECT_FALSE(pane->IsValid());
    EXPECT_EQ(pane->ValidationFailureMsg(), "Please select a folder for saving downloaded sessions.");
}

TEST_F(GTPRRPrefsPaneTest, SavedValuesAreShownAndSavedBackWithOnlyThePanesKeys) {
    section()->SetValue("GTPRRSavedFolder", FolderItem(folder.path()));
    // The stored port differs from a listed row only in case; the pane selects the listed row and
    // saves that spelling back.
    section()->SetValue("Port", "TTYUSB0");
    section()->SetValue("Baudrate", "38,400");
    section()->SetValue("OrganizeFiles", true);
    // A key the pane does not own is left out of what SavePanel returns.
    section()->SetValue("Leftover", 3);
    open();
    EXPECT_EQ(pane->SaveFilePathField()->text(), folder.path());
    EXPECT_EQ(pane->PortPopup()->currentText(), "ttyUSB0");
    EXPECT_EQ(pane->BaudratePopup()->currentText(), "38,400");
    EXPECT_TRUE(pane->KeepFilesOrganized()->isChecked());
    EXPECT_FALSE(edited(*window)) << "loading is no edit";
    ASSERT_TRUE(pane->IsValid());

    const DictionaryPtr saved = pane->SavePanel(section());
    // Only the pane's four keys are written, in this order.
    EXPECT_EQ(saved->Keys(), (QStringList{"GTPRRSavedFolder", "Port", "Baudrate", "OrganizeFiles"}));
    EXPECT_EQ(saved->Value("GTPRRSavedFolder").toFolderItem(), FolderItem(folder.path()));
    EXPECT_EQ(saved->Value("Port").toString(), "ttyUSB0");
}

TEST_F(GTPRRPrefsPaneTest, UnknownPortAndSpeed) {
    section()->SetValue("GTPRRSavedFolder", FolderItem(folder.path()));
    // A stored port missing from the list is added at the top and selected. A speed the popup
    // lacks selects nothing and is left out of the save.
    section()->SetValue("Port", "ttyGone");
    section()->SetValue("Baudrate", "9,600");
    open();
    EXPECT_EQ(portRows(), (QStringList{"ttyGone", "ttyS0", "ttyUSB0"}));
    EXPECT_EQ(pane->PortPopup()->currentIndex(), 0);
    EXPECT_EQ(pane->BaudratePopup()->currentIndex(), -1);
    EXPECT_TRUE(pane->IsValid());
    const DictionaryPtr saved = pane->SavePanel(section());
    EXPECT_EQ(saved->Value("Port").toString(), "ttyGone");
    EXPECT_FALSE(saved->HasKey("Baudrate"));
}

TEST_F(GTPRRPrefsPaneTest, FolderRules) {
    struct Case {
        const char* name;
        Value folder;
        bool port;
        bool valid;
        QString message;
    };
    const QString folderMessage = "Please select a folder for saving downloaded sessions.";
    QFile file(folder.filePath("a file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A folder that does not exist yet passes only together with a port, though the folder message
    // still shows. A plain file never passes, and with a real folder the missing port is what gets
    // reported.
    const Case cases[] = {
        {"nil folder", Value(), true, false, folderMessage},
        {"missing folder with a port", FolderItem(folder.filePath("later")), true, true, folderMessage},
        {"missing folder, no port", FolderItem(folder.filePath("later")), false, false, folderMessage},
        {"a file", FolderItem(folder.filePath("a file")), true, false, folderMessage},
        {"folder, no port", FolderItem(folder.path()), false, false, "Please select a serial port."},
        {"folder and port", FolderItem(folder.path()), true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The section outlives each window, so it is cleared for every case.
        section()->Clear();
        section()->SetValue("GTPRRSavedFolder", c.folder);
        if (c.port) {
            section()->SetValue("Port", "ttyS0");
        }
        open();
        EXPECT_EQ(pane->IsValid(), c.valid);
        EXPECT_EQ(pane->ValidationFailureMsg(), c.message);
        if (c.folder.isNil()) {
            EXPECT_EQ(pane->SaveFilePathField()->text(), "");
        }
    }
}

TEST_F(GTPRRPrefsPaneTest, FolderDialogCancelChangesNothingAndAnyChoiceIsAnEdit) {
    ScriptedPrompter prompter;
    section()->SetValue("GTPRRSavedFolder", FolderItem(folder.path()));
    open();
    // An empty answer is taken as cancel.
    prompter.answerChooseFolder(QString());
    pane->SelectPathButton()->click();
    EXPECT_FALSE(edited(*window));
    ASSERT_EQ(prompter.fileRequests().size(), 1u);
    EXPECT_EQ(prompter.fileRequests()[0].title, "GTechPro RR Save Folder");
    EXPECT_EQ(prompter.fileRequests()[0].prompt, "Save GTechPro RR data files where:");
    EXPECT_EQ(prompter.fileRequests()[0].actionButton, "Select");
    EXPECT_EQ(prompter.fileRequests()[0].startFolder, folder.path());

    // Choosing a folder counts as an edit even when it is the folder already set.
    prompter.answerChooseFolder(folder.path());
    pane->SelectPathButton()->click();
    EXPECT_TRUE(edited(*window));
}

TEST_F(GTPRRPrefsPaneTest, RevertKeepsUnsavedChoicesForMissingKeysButClearsTheBox) {
    section()->SetValue("OrganizeFiles", true);
    open();
    pane->PortPopup()->setCurrentIndex(1);
    EXPECT_TRUE(edited(*window));
    section()->Clear();
    // Reloading from an emptied section keeps the port choice, since Port is missing from the
    // section, but the check box goes back to unchecked.
    pane->InitPanel(section(), *window);
    EXPECT_EQ(pane->PortPopup()->currentText(), "ttyUSB0");
    EXPECT_FALSE(pane->KeepFilesOrganized()->isChecked());
}

// VELMORA_DOWNLOAD_SHOT=<folder>: shows the pane on its tab and saves a picture of the screen as
// "prefs_pane.png" there, for a look by eye (run on a real display or Xvfb).
TEST_F(GTPRRPrefsPaneTest, PictureOfThePane) {
    const QString shots = qEnvironmentVariable("VELMORA_DOWNLOAD_SHOT");
    if (shots.isEmpty()) {
        GTEST_SKIP() << "VELMORA_DOWNLOAD_SHOT not set";
    }
    section()->SetValue("GTPRRSavedFolder", FolderItem(folder.path()));
    section()->SetValue("Port", "ttyUSB0");
    section()->SetValue("OrganizeFiles", true);
    open();
    window->SelectPanel("GTechProRR");
    window->show();
    QElapsedTimer clock;
    clock.start();
    // Events are pumped for 1.5 seconds so the window is laid out and painted before the grab;
    // grabWindow(0) takes the whole screen.
    while (clock.elapsed() < 1500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_TRUE(QDir().mkpath(shots));
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/prefs_pane.png"));
}

} // namespace
