/*
 * Drives the Edelbrock QuikData preferences pane inside a real preferences window built over the
 * fixture's in-memory store. Each test seeds the "EdelbrockQuikData" section, calls open() so that
 * makePanes yields the pane, and then acts on the pane's four-row channel table the way a user
 * would. shown(), toggle() and type() read and change the checkbox in column 0 and the number in
 * column 2. Saves go through the window's Save button, and the last test writes an export file and
 * checks that the reader uses the saved columns.
 */
#include "PrefsWindowFixture.h"

#include "fixtures/TextFixtures.h"
#include "prefs/EdelbrockQuikDataPrefsPane.h"
#include "prefs/PrefsTabWidget.h"
#include "readers/edelbrock/EdelbrockQuikData.h"

#include <QTableWidget>
#include <QTemporaryDir>

namespace {

class EdelbrockQuikDataPrefsPaneTest : public PrefsWindowFixture {
public:
    void open() {
        // makePanes has to be set before the window is built, because the panes are made from
        // services().panels. mPane keeps a non-owning pointer, and ownership moves with the
        // returned vector.
        makePanes = [this] {
            std::vector<std::unique_ptr<SubprefsPrefsPanel>> panes;
            auto made = std::make_unique<EdelbrockQuikDataPrefsPane>();
            mPane = made.get();
            panes.push_back(std::move(made));
            return panes;
        };
        // The new window is built before the old one is released, so mPane already points at the
        // new pane when a looping test reopens.
        window = std::make_unique<PrefsWindow>(services());
    }
    // With true the section comes back even after SetPrefsFor has cleared it with an empty Value,
    // so SetValue always has a dictionary to write into.
    DictionaryPtr section() { return store.GetPrefsFor("EdelbrockQuikData", true); }
    EdelbrockQuikDataPrefsPane& pane() { return *mPane; }

    // What the list shows: each row's number, or "off".
    QStringList shown() {
        QStringList rows;
        for (int row = 0; row < 4; ++row) {
            // An unchecked row reads as "off" whatever its number cell still holds.
            const bool on = list()->item(row, 0)->checkState() == Qt::Checked;
            rows.append(on ? list()->item(row, 2)->text() : QStringLiteral("off"));
        }
        return rows;
    }
    // The user clicks a row's box, or types a number and finishes editing.
    void toggle(int row) {
        QTableWidgetItem* box = list()->item(row, 0);
        // Changing the check state goes through the table's item-changed path, as a click does.
        // That is why the Save button is enabled after a toggle.
        box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    // The text of column 2 is read as the channel's number. Setting it stands for typing and
    // finishing the edit.
    void type(int row, const QString& number) { list()->item(row, 2)->setText(number); }
    QTableWidget* list() { return pane().ColumnFormatListBox(); }

    std::unique_ptr<PrefsWindow> window;

private:
    EdelbrockQuikDataPrefsPane* mPane = nullptr;
};

} // namespace

TEST_F(EdelbrockQuikDataPrefsPaneTest, ShowsTheSection) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Value>> section;
        QStringList shown;
    };
    // The shown number is the stored column plus one. A stored "RPMColumn" of 3 shows as "4", and
    // an empty section shows 2, 3, 7, 8 for the stored 1, 2, 6, 7 seen in the save cases. A
    // Disable key turns its row off even when a column is also stored.
    const Case cases[] = {
        {"empty", {}, {"2", "3", "7", "8"}},
        {"a column", {{"RPMColumn", 3}}, {"4", "3", "7", "8"}},
        {"a disable key wins", {{"SpeedColumn", 4}, {"DisableSpeed", true}}, {"2", "off", "7", "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetPrefsFor("EdelbrockQuikData", Value());
        for (const auto& [key, value] : c.section) {
            section()->SetValue(key, value);
        }
        open();
        // Tab 0 is the window's Application tab, so the only device pane is tab 1.
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(window->PrefsTabPanel()->tabText(1), "Edelbrock QuikData");
    }
}

TEST_F(EdelbrockQuikDataPrefsPaneTest, SavesOneKeyPerChannel) {
    struct Case {
        const char* name;
        std::function<void(EdelbrockQuikDataPrefsPaneTest&)> edit;
        QStringList keys;
        std::vector<int32_t> columns; // -1: the disable key
    };
    // Each expected key list holds only the four channel keys, so the seeded "Unknown" key is
    // dropped. A row that is off, or has 0 typed in it, is saved as its Disable key set to true.
    // "7.9" keeps its whole part 7 and is stored as 6.
    const Case cases[] = {
        {"turned off and on again",
         [](auto& t) { t.toggle(1), t.toggle(1); },
         {"RPMColumn", "SpeedColumn", "LongAccelColumn", "LateralAccelColumn"},
         {1, 2, 6, 7}},
        {"RPM off",
         [](auto& t) { t.toggle(0); },
         {"DisableRPM", "SpeedColumn", "LongAccelColumn", "LateralAccelColumn"},
         {-1, 2, 6, 7}},
        {"0 typed",
         [](auto& t) { t.type(2, "0"); },
         {"RPMColumn", "SpeedColumn", "DisableLongAccel", "LateralAccelColumn"},
         {1, 2, -1, 7}},
        {"a fraction counts by its whole part",
         [](auto& t) { t.type(3, "7.9"); },
         {"RPMColumn", "SpeedColumn", "LongAccelColumn", "LateralAccelColumn"},
         {1, 2, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.SetPrefsFor("EdelbrockQuikData", Value());
        section()->SetValue("Unknown", 1);
        open();
        c.edit(*this);
        // Even toggling a row off and on again reaches the window as an edit.
        EXPECT_TRUE(window->SaveButton()->isEnabled());
        clickSave(*this->window);
        EXPECT_EQ(section()->Keys(), c.keys);
        for (int i = 0; i < 4; ++i) {
            const Value value = section()->Value(c.keys[i]);
            // For a Disable key the boolean is compared with 1. For a column key the stored
            // integer is compared with the expected column.
            EXPECT_EQ(c.columns[size_t(i)] < 0 ? int32_t(value.toBoolean()) : value.toInt32(),
                      c.columns[size_t(i)] < 0 ? 1 : c.columns[size_t(i)]);
        }
    }
}

TEST_F(EdelbrockQuikDataPrefsPaneTest, ARowTurnedOnAgainShowsWhatItHad) {
    section()->SetValue("DisableLatAccel", true);
    open();
    // Filling the pane from the stored section does not count as an edit.
    EXPECT_FALSE(window->SaveButton()->isEnabled());
    toggle(1);
    // An off row hides its number. The pane still keeps that number for when the row is turned
    // back on.
    EXPECT_EQ(shown(), (QStringList{"2", "off", "7", "off"}));
    EXPECT_FALSE(list()->item(1, 2)->flags().testFlag(Qt::ItemIsEditable));
    toggle(1);
    toggle(3); // off when the pane was filled: on now, empty and editable
    EXPECT_EQ(shown(), (QStringList{"2", "3", "7", ""}));
    EXPECT_TRUE(list()->item(3, 2)->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(window->SaveButton()->isEnabled());
    clickSave(*window);
    // Row 3 is on but empty when saved, and the section still holds DisableLatAccel. An empty
    // number is stored as the disable key.
    EXPECT_TRUE(section()->HasKey("DisableLatAccel"));
}

// A column beyond the export's twelve fields would make every load fail: the window refuses to save it and
// says which channel it is.
TEST_F(EdelbrockQuikDataPrefsPaneTest, RefusesAColumnTheDataLinesDoNotHave) {
    open();
    // The shown 13 is stored column 12, one past the last of the twelve fields. The shown 12 maps
    // to column 11 and passes.
    type(1, "13");
    EXPECT_FALSE(pane().IsValid());
    EXPECT_TRUE(pane().ValidationFailureMsg().contains("Wheel Speed (MPH)"));
    // The scripted answer dismisses the validation alert raised by the save. One question and an
    // empty section show that nothing was stored.
    prompter.answerAsk(PromptChoice::Action);
    clickSave(*window);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].explanation, pane().ValidationFailureMsg());
    EXPECT_EQ(section()->Count(), 0);

    toggle(1); // an off row's number does not count
    EXPECT_TRUE(pane().IsValid());
    toggle(1);
    type(1, "12");
    EXPECT_TRUE(pane().IsValid());
    EXPECT_TRUE(pane().ValidationFailureMsg().isEmpty());
}

// What the pane saves is what the reader reads: speed from the ninth column, lateral acceleration off.
TEST_F(EdelbrockQuikDataPrefsPaneTest, TheReaderReadsTheSavedColumns) {
    open();
    type(1, "8");
    toggle(3);
    clickSave(*window);

    EdelbrockFixture f;
    for (int i = 0; i < 20; ++i) {
        f.dataLines << EdelbrockFixture::dataLine(3000, 45.5, 0.25, 30 + i);
    }
    QTemporaryDir dir;
    QFile file(dir.filePath("run.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(f.lines().join("\r\n"));
    file.close();
    EdelbrockQuikData reader;
    bool cancelled = false;
    // IsMyFile must accept the file before ReadFile runs, so a format mismatch fails here rather
    // than in the sample checks.
    ASSERT_TRUE(reader.IsMyFile(FolderItem(file.fileName()), cancelled));
    reader.ReadFile(FolderItem(file.fileName()));
    const AccelDataEntry& sample = reader.GetSample(3 - reader.RawSampleStart());
    EXPECT_EQ(sample.MPH(), 33.0);
    // Lateral G reads 0 because row 3 was turned off and saved as its disable key.
    EXPECT_EQ(sample.UnfilteredLatG(), 0.0);
}
