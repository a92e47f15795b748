/*
 * Tests the delimited-import dialog from opening to OK or Cancel. A dialog is built with a
 * delimiter and a handler; SetInputFile loads a file and restores the choices kept in the "CSV"
 * preference section: data type, first line to import, smoothing and each type's column roles.
 * Column pop-ups stand above the columns that fit and follow a horizontal scroll; a slider marks
 * the first line while rows scroll. OK writes the choices back and hands the series to the
 * handler's ImportData. Cancel leaves both the preferences and the handler untouched.
 */
#include "import/widgets/DelimitedImporter.h"

#include "import/AccelDelimitedImporter.h"
#include "import/DelimitedImportHandler.h"
#include "import/SpeedAndHeadingDelimitedImporter.h"
#include "import/widgets/ColumnRowSelection.h"

#include "ImportFixtures.h"
#include "ScriptedImportPrompter.h"
#include "support/GTestPrinters.h"
#include "support/ModalFrame.h"
#include "support/ScopedPrefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using Accel = AccelDelimitedImporter::Role;
using Speed = SpeedAndHeadingDelimitedImporter::Role;

// Keeps the series handed over on OK; while it stays empty, no import has happened.
struct RecordingHandler final : DelimitedImportHandler {
    void ImportData(ImportSeries series) override { imported = std::move(series); }
    std::optional<ImportSeries> imported;
};

class DelimitedImporterTest : public ::testing::Test {
protected:
    ScopedPrefs prefs;
    QTemporaryDir folder;
    RecordingHandler handler;

    std::unique_ptr<DelimitedImporter> open(const QByteArray& bytes) {
        // The comma is the delimiter.
        auto dialog = std::make_unique<DelimitedImporter>(QStringLiteral(","), handler);
        dialog->SetInputFile(ImportFixtures::Write(folder, "log.csv", bytes));
        return dialog;
    }
    // The section the dialog reads and writes its choices in.
    DictionaryPtr section() { return prefs.section("CSV"); }
};

QByteArray wideFile(int columns, int rows) {
    QByteArray text;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Each cell is r * 0.1 + c with two decimals, so every cell differs: row 2, column 1
            // reads 1.20.
            text += QByteArray::number(r * 0.1 + c, 'f', 2) + (c + 1 < columns ? "," : "\n");
        }
    }
    return text;
}

TEST_F(DelimitedImporterTest, FirstOpenStartsEmpty) {
    const auto dialog = open(wideFile(3, 5));
    EXPECT_EQ(dialog->DataTypePopup()->currentText(), "Accelerometer");
    EXPECT_EQ(dialog->windowTitle(), "log.csv");
    EXPECT_FALSE(dialog->SmoothCheckBox()->isEnabled());
    EXPECT_FALSE(dialog->SmoothCheckBox()->isChecked());
    EXPECT_FALSE(dialog->OKButton()->isEnabled());
    EXPECT_EQ(dialog->FirstImportRow(), 0);
    for (QComboBox* popup : dialog->ColumnPopupMenus()) {
        EXPECT_EQ(popup->currentIndex(), 0);
        // Each pop-up holds the empty entry and five accelerometer roles.
        EXPECT_EQ(popup->count(), 6);
    }
    // Time and lateral g alone are not enough; the longitudinal column completes the accelerometer
    // set.
    ScriptedImportPrompter::Map(*dialog, 0, Accel::Time);
    ScriptedImportPrompter::Map(*dialog, 1, Accel::LatAccel);
    EXPECT_FALSE(dialog->OKButton()->isEnabled());
    ScriptedImportPrompter::Map(*dialog, 2, Accel::LongAccel);
    EXPECT_TRUE(dialog->OKButton()->isEnabled());
}

// OK, Cancel and Escape end it; the frame has no close button of its own.
TEST_F(DelimitedImporterTest, IsAFixedModalWindowWithoutACloseButton) {
    const auto dialog = open(wideFile(3, 5));
    ExpectModalFrame(*dialog, false);
    EXPECT_EQ(dialog->size(), QSize(600, 400));
}

// A greyed OK says which roles no column holds yet.
TEST_F(DelimitedImporterTest, AGreyedOkNamesTheMissingRoles) {
    // Type 1 is Speed and Heading. MPH and Ft. per Sec. form one group, either of which fills it.
    section()->SetValue("ImportType", 1);
    const auto dialog = open(wideFile(4, 5));
    QLabel* missing = dialog->MissingRolesLabel();
    EXPECT_EQ(missing->text(), "Needs a column for Time, MPH or Ft. per Sec., Heading.");
    ScriptedImportPrompter::Map(*dialog, 0, Speed::Time);
    ScriptedImportPrompter::Map(*dialog, 1, Speed::MPH);
    EXPECT_FALSE(dialog->OKButton()->isEnabled());
    EXPECT_EQ(missing->text(), "Needs a column for Heading.");
    ScriptedImportPrompter::Map(*dialog, 2, Speed::Heading);
    EXPECT_TRUE(dialog->OKButton()->isEnabled());
    EXPECT_EQ(missing->text(), "");
}

TEST_F(DelimitedImporterTest, PopupsStandAboveTheColumnsThatFitAndFollowAScroll) {
    const auto dialog = open(wideFile(12, 30));
    const std::vector<QComboBox*>& popups = dialog->ColumnPopupMenus();
    const int32_t pitch = dialog->Grid()->ColumnWidth();
    ASSERT_GT(popups.size(), 1u);
    EXPECT_LT(popups.size(), 12u);
    for (size_t k = 0; k < popups.size(); ++k) {
        // The grid's left edge is at 63, and pop-ups stand one column pitch apart; there are fewer
        // of them than columns, only those that fit.
        EXPECT_EQ(popups[k]->x(), 63 + static_cast<int32_t>(k) * pitch);
        EXPECT_LT(popups[k]->geometry().right(), 63 + 514);
    }
    EXPECT_GE(pitch, popups[0]->width() + 2);

    ScriptedImportPrompter::Map(*dialog, 1, Accel::Time);
    // After one column of scrolling, pop-up 0 stands for column 1 and shows its Time role.
    dialog->Grid()->HScroll()->setValue(1);
    EXPECT_EQ(popups[0]->x(), 63);
    EXPECT_EQ(popups[0]->currentIndex(), Accel::Time);
    // Scrolled by 10, pop-up 1 stands for the last column, 11, and pop-up 2 would be past the end,
    // so it is hidden.
    dialog->Grid()->HScroll()->setValue(10);
    EXPECT_TRUE(popups[1]->isVisibleTo(dialog.get()));
    EXPECT_FALSE(popups[2]->isVisibleTo(dialog.get()));
    // The scroll changed selections without being taken as choices: column 1 still holds Time.
    dialog->Grid()->HScroll()->setValue(0);
    EXPECT_EQ(popups[1]->currentIndex(), Accel::Time);
}

// Roles remembered from another file: every column that holds one shows it in a pop-up, also a column cut by
// the grid's edge or right of the pop-ups; a role past the new file's last column is dropped; the remembered
// first line is scrolled into view.
TEST_F(DelimitedImporterTest, RememberedRolesAndTheFirstLineAreShownWhenTheDialogOpens) {
    // Stores roles and a first line of 60 as if left by an earlier file.
    const auto rememberRoles = [this](int lat, int longitudinal) {
        const DictionaryPtr columns = Dictionary::Create();
        columns->SetValue("TimeColumn", 0);
        columns->SetValue("LatAccelColumn", lat);
        columns->SetValue("LongAccelColumn", longitudinal);
        section()->SetValue("AccelerationPrefs", columns);
        section()->SetValue("ImportType", 0);
        section()->SetValue("FirstImportRow", 60);
    };
    // Wide cells: the fourth column is cut by the grid's edge, yet gets its pop-up with its role.
    QByteArray wide;
    for (int row = 0; row < 100; ++row) {
        wide += "0.000000000000,1.00000000000000,2.00000000000000,3.000000000000,4.0000000000000\n";
    }
    rememberRoles(3, 1);
    {
        const auto dialog = open(wide);
        const std::vector<QComboBox*>& popups = dialog->ColumnPopupMenus();
        ASSERT_GE(popups.size(), 4u);
        EXPECT_EQ(dialog->Grid()->HScroll()->value(), 0);
        EXPECT_TRUE(popups[3]->isVisibleTo(dialog.get()));
        EXPECT_EQ(popups[3]->currentIndex(), Accel::LatAccel);
        // The cut column's pop-up stays clear of the grid's last 16 pixels.
        EXPECT_LE(popups[3]->geometry().right(), 63 + 514 - 16);
        EXPECT_TRUE(dialog->OKButton()->isEnabled());
        // The first line to import, row 60, is marked within the rows shown.
        const int marker = dialog->StartRowSlider()->value();
        EXPECT_GT(marker, dialog->StartRowSlider()->minimum());
        EXPECT_LT(marker, dialog->StartRowSlider()->maximum());
        EXPECT_EQ(dialog->FirstImportRow(), 60);
    }
    // A file of three columns cannot hold a role remembered on the fourth: it is dropped and OK waits for it.
    rememberRoles(3, 1);
    {
        const auto dialog = open(wideFile(3, 100));
        EXPECT_FALSE(dialog->OKButton()->isEnabled());
        EXPECT_EQ(dialog->MissingRolesLabel()->text(), "Needs a column for Lat. Accel.");
        ScriptedImportPrompter::Map(*dialog, 2, Accel::LatAccel);
        dialog->OKButton()->click();
        // OK saves the role chosen again, now on column 2.
        EXPECT_EQ(section()->Value("AccelerationPrefs").toDictionary()->Value("LatAccelColumn").toInt32(), 2);
    }
}

TEST_F(DelimitedImporterTest, SliderMarksTheFirstLineWhileRowsScroll) {
    const auto dialog = open(wideFile(3, 100));
    QSlider* slider = dialog->StartRowSlider();
    QScrollBar* rows = dialog->Grid()->VScroll();
    // The slider runs from -1 to the rows shown, (230 - 16) / 17 = 12; both ends stand for no
    // line.
    EXPECT_EQ(slider->minimum(), -1);
    const int32_t shown = slider->maximum();
    EXPECT_EQ(shown, (230 - 16) / dialog->Grid()->RowHeight());

    rows->setValue(10);
    slider->setValue(5);
    // The first line is the row scroll plus the slider: 10 + 5 = 15.
    EXPECT_EQ(dialog->FirstImportRow(), 15);
    // Scrolling keeps the thumb on the same line.
    rows->setValue(12);
    // Scrolling to 12 moves the thumb to 15 - 12 = 3.
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(dialog->FirstImportRow(), 15);
    // The ends are not lines: the thumb goes back.
    slider->setValue(-1);
    EXPECT_EQ(slider->value(), 3);
    slider->setValue(shown);
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(dialog->FirstImportRow(), 15);
}

TEST_F(DelimitedImporterTest, SavedChoicesComeBackAndSmoothingFollowsTheDataType) {
    section()->SetValue("ImportType", 1);
    section()->SetValue("DoFiltering", true);
    section()->SetValue("FirstImportRow", 2);
    const auto dialog = open(wideFile(3, 10));
    EXPECT_EQ(dialog->DataTypePopup()->currentText(), "Speed and Heading");
    // Smoothing is offered only for Speed and Heading. Switching to Accelerometer greys and
    // unticks it, and switching back does not restore the tick.
    EXPECT_TRUE(dialog->SmoothCheckBox()->isEnabled());
    EXPECT_TRUE(dialog->SmoothCheckBox()->isChecked());
    EXPECT_EQ(dialog->FirstImportRow(), 2);

    dialog->DataTypePopup()->setCurrentIndex(0);
    EXPECT_FALSE(dialog->SmoothCheckBox()->isEnabled());
    EXPECT_FALSE(dialog->SmoothCheckBox()->isChecked());
    dialog->DataTypePopup()->setCurrentIndex(1);
    EXPECT_FALSE(dialog->SmoothCheckBox()->isChecked()); // unticking cleared the remembered choice

    // An out-of-range type, 7 or -2, falls back to Accelerometer, and a negative first line falls
    // back to 0.
    for (const int type : {7, -2}) {
        section()->SetValue("ImportType", type);
        section()->SetValue("FirstImportRow", -4);
        const auto fresh = open(wideFile(3, 10));
        EXPECT_EQ(fresh->DataTypePopup()->currentIndex(), 0);
        EXPECT_EQ(fresh->FirstImportRow(), 0);
    }
}

TEST_F(DelimitedImporterTest, OKStoresTheChoicesAndHandsOverTheRows) {
    const QByteArray rows = ImportFixtures::Rows(40, 10, [](double t) {
        return "55," + QByteArray::number(std::fmod(t * 0.3, 6.28), 'g', 10) +
               (std::lround(t * 10) % 2 ? ",1" : ",0");
    });
    const auto dialog = open("time,speed,heading,noise\n" + rows);
    dialog->DataTypePopup()->setCurrentIndex(1);
    ScriptedImportPrompter::Map(*dialog, 0, Speed::Time);
    ScriptedImportPrompter::Map(*dialog, 1, Speed::MPH);
    ScriptedImportPrompter::Map(*dialog, 2, Speed::Heading);
    dialog->SetFirstImportRow(1);
    dialog->SmoothCheckBox()->setChecked(true);
    dialog->OKButton()->click();

    EXPECT_FALSE(dialog->cancelled);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(handler.imported);
    EXPECT_EQ(handler.imported->times.size(), 40u);
    EXPECT_EQ(handler.imported->mphs, std::vector<double>(40, 55.0));
    EXPECT_EQ(section()->Value("FirstImportRow").toInt32(), 1);
    EXPECT_EQ(section()->Value("ImportType").toInt32(), 1);
    EXPECT_TRUE(section()->Value("DoFiltering").toBoolean());
    const DictionaryPtr columns = section()->Value("SpeedAndHeadingPrefs").toDictionary();
    EXPECT_EQ(columns->Value("HeadingColumn").toInt32(), 2);

    // Smoothed: the same rows without smoothing differ only in the g values.
    RecordingHandler plain;
    // No roles are chosen here: the type and columns saved by the first dialog's OK are restored
    // from the preferences.
    DelimitedImporter again(QStringLiteral(","), plain);
    again.SetInputFile(ImportFixtures::Write(folder, "log.csv", "time,speed,heading,noise\n" + rows));
    again.SmoothCheckBox()->setChecked(false);
    again.OKButton()->click();
    ASSERT_TRUE(plain.imported);
    EXPECT_EQ(plain.imported->times, handler.imported->times);
    // Same times, different lateral g: smoothing changes only the g values derived from speed and
    // heading.
    EXPECT_NE(plain.imported->lateral, handler.imported->lateral);
    // OK also stores the untick.
    EXPECT_FALSE(section()->Value("DoFiltering").toBoolean());
}

// A turning drive whose clock steps back at the end: the import refuses it later and says why, so the dialog
// hands the g values over exactly as the rows give them, as if smoothing were off.
TEST_F(DelimitedImporterTest, SmoothingLeavesSeriesThatCannotBeImportedAlone) {
    // The final row's time 1.0 steps back from the times before it, giving 41 rows.
    const QByteArray rows =
        "t,mph,h\n" +
        ImportFixtures::Rows(
            40, 10,
            [](double t) { return "55," + QByteArray::number(std::fmod(t * t * 0.3, 6.28), 'g', 10); }) +
        "1.0,55,0\n";
    const auto importWithSmoothing = [&](bool smooth) {
        section()->SetValue("ImportType", 1);
        section()->SetValue("DoFiltering", smooth);
        const auto dialog = open(rows);
        ScriptedImportPrompter::Map(*dialog, 0, Speed::Time);
        ScriptedImportPrompter::Map(*dialog, 1, Speed::MPH);
        ScriptedImportPrompter::Map(*dialog, 2, Speed::Heading);
        dialog->SetFirstImportRow(1);
        EXPECT_EQ(dialog->SmoothCheckBox()->isChecked(), smooth);
        dialog->OKButton()->click();
        EXPECT_TRUE(handler.imported);
        // Each call returns a copy, as the next call overwrites the shared handler.
        return handler.imported.value_or(ImportSeries{});
    };
    const ImportSeries asRead = importWithSmoothing(false);
    const ImportSeries smoothed = importWithSmoothing(true);
    ASSERT_EQ(asRead.times.size(), 41u);
    // Smoothing on and off hand over identical series, since the import refuses this one later
    // anyway.
    EXPECT_EQ(smoothed.times, asRead.times);
    EXPECT_EQ(smoothed.lateral, asRead.lateral);
    EXPECT_EQ(smoothed.longitudinal, asRead.longitudinal);
}

TEST_F(DelimitedImporterTest, CancelStoresNothing) {
    const auto dialog = open(wideFile(3, 10));
    ScriptedImportPrompter::Map(*dialog, 0, Accel::Time);
    // A role mapped and the slider moved, yet Cancel stores none of it.
    dialog->StartRowSlider()->setValue(3);
    const int before = section()->Count();
    dialog->CancelButton()->click();
    EXPECT_TRUE(dialog->cancelled);
    EXPECT_FALSE(handler.imported);
    EXPECT_EQ(section()->Count(), before);
}

} // namespace
