/*
 * Tests CSVData, the session source that takes a series from the delimited-import dialog and turns
 * it into samples. The order of calls is fixed: ImportData hands the series over, then ReadFile
 * validates it, takes the title and date from the file, and builds samples at a rate derived from
 * the times. Loaded keeps that order for each test. IsMyFile drives the dialog through the
 * scripted prompters and reports a refusal as a message plus cancelled, never as an exception.
 */
#include "import/CSVData.h"

#include "data/AccelDataEntry.h"
#include "data/AccelDataEntryBase.h"
#include "data/DataException.h"

#include "ImportFixtures.h"
#include "ScriptedImportPrompter.h"
#include "support/GTestPrinters.h"
#include "support/ScopedPrefs.h"
#include "support/ScriptedPrompter.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The g columns are zeros as long as times. rpms and mphs default to empty, which the session
// reads as no RPM or speed column.
ImportSeries series(std::vector<double> times, std::vector<int32_t> rpms = {},
                    std::vector<double> mphs = {}) {
    ImportSeries result;
    result.lateral.assign(times.size(), 0.0);
    result.longitudinal.assign(times.size(), 0.0);
    result.times = std::move(times);
    result.rpms = std::move(rpms);
    result.mphs = std::move(mphs);
    return result;
}

// A source that took the series through the dialog's hand-over, read as the reader search reads it.
struct Loaded {
    // The file is written first, because ReadFile takes the session's title and date from it; its
    // content is never parsed here.
    explicit Loaded(ImportSeries imported, const QByteArray& bytes = "data") {
        file = ImportFixtures::Write(folder, "drive.csv", bytes);
        source.ImportData(std::move(imported));
        source.ReadFile(file);
    }
    QTemporaryDir folder;
    FolderItem file;
    CSVData source;
};

struct RateCase {
    std::vector<double> times;
    double rate;
    int32_t samples; // one per row when the rows are even; the filled grid otherwise
};

void PrintTo(const RateCase& rateCase, std::ostream* out) {
    *out << ImportFixtures::TimesText(rateCase.times);
}

class CSVDataRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(CSVDataRate, SamplesAndRateFollowTheTimes) {
    ScopedPrefs prefs;
    Loaded loaded(series(GetParam().times));
    EXPECT_EQ(loaded.source.SamplesPerSecond(), GetParam().rate);
    EXPECT_EQ(loaded.source.RawSampleCount(), GetParam().samples);
}

// Steady 0.1 s steps give 10 per second and one sample per row. A 0.0005 s jitter still counts as
// even. Uneven rows take the rate from the 0.05 s step, 20 per second, and fill 0 to 0.25 with 6
// samples. Two rows 0.5 s apart give 2 per second.
INSTANTIATE_TEST_SUITE_P(Cases, CSVDataRate,
                         ::testing::Values(RateCase{{0.0, 0.1, 0.2, 0.3}, 10, 4},
                                           RateCase{{0.0, 0.1, 0.1995, 0.3}, 10, 4},
                                           RateCase{{0.0, 0.05, 0.15, 0.25}, 20, 6},
                                           RateCase{{0.0, 0.5}, 2, 2}));

// A repeated time, a time that goes back, a lateral column one row short and a NaN time each make
// ReadFile throw; ImportData itself takes them without an error.
TEST(CSVData, ImportDataKeepsOnlyMatchingCountsAndStrictlyIncreasingTimes) {
    ScopedPrefs prefs;
    ImportSeries shortLateral = series({0.0, 0.1});
    shortLateral.lateral.pop_back();
    for (ImportSeries rejected : {series({0.0, 0.1, 0.1}), series({0.0, 0.2, 0.1}), std::move(shortLateral),
                                  series({0.0, std::nan(""), 0.2})}) {
        CSVData source;
        source.ImportData(std::move(rejected));
        QTemporaryDir folder;
        EXPECT_THROW(source.ReadFile(ImportFixtures::Write(folder, "a.csv", "x")), DataException);
    }
}

// Three rows with both RPM and speed columns; the maximum RPM is the largest cell, 6500.
TEST(CSVData, SamplesCarryTheFilesValues) {
    ScopedPrefs prefs;
    ImportSeries imported = series({0.0, 0.1, 0.2}, {3000, 6500, 5000}, {10.0, 20.0, 30.0});
    imported.lateral = {0.5, 0.0, 0.0};
    imported.longitudinal = {-0.3, 0.0, 0.0};
    Loaded loaded(std::move(imported));
    CSVData& session = loaded.source;
    EXPECT_TRUE(session.HasRPMData());
    EXPECT_TRUE(session.HasTrueMPH());
    EXPECT_EQ(session.GetMaxRPM(), 6500);
    EXPECT_EQ(session.Title(), "drive.csv");
    EXPECT_EQ(session.SessionDate(), QFileInfo(loaded.file.AbsolutePath()).lastModified());
    // RawSampleEnd is the index of the last sample, 2 for three rows, and the first row sits at
    // index -RawSampleStart().
    EXPECT_EQ(session.RawSampleEnd(), 2);
    AccelDataEntry& first = session.GetSample(-session.RawSampleStart());
    // The force-angle switch is static, so it is set back to false once the g values are read.
    AccelDataEntryBase::SetUseForceAngle(true);
    EXPECT_DOUBLE_EQ(first.LatG(), 0.5);
    EXPECT_DOUBLE_EQ(first.LongG(), -0.3);
    AccelDataEntryBase::SetUseForceAngle(false);
    EXPECT_DOUBLE_EQ(first.VertG(), 1.0);
    EXPECT_EQ(first.MPH(), 10.0);
    first.SetMPH(99.0); // the file's speed stays
    EXPECT_EQ(first.MPH(), 10.0);
}

// Longitudinal 1 g from the second row makes the computed speed rise, so the last sample's speed
// is above zero although the file has none.
TEST(CSVData, WithoutRPMOrSpeedColumnsTheSessionComputesSpeed) {
    ScopedPrefs prefs;
    ImportSeries imported = series({0.0, 0.1, 0.2, 0.3});
    imported.longitudinal = {0.0, 1.0, 1.0, 1.0};
    Loaded loaded(std::move(imported));
    CSVData& session = loaded.source;
    EXPECT_FALSE(session.HasRPMData());
    EXPECT_FALSE(session.HasTrueMPH());
    EXPECT_EQ(session.GetMaxRPM(), 0);
    EXPECT_EQ(session.GetSample(0).RPM(), 0);
    EXPECT_GT(session.GetSample(session.SampleCount() - 1).MPH(), 0.0);
}

TEST(CSVData, SingleRowAndSlowRowsAreRefusedWithAMessage) {
    ScopedPrefs prefs;
    // One row gives no step to derive a rate from; steps of 3 s are too slow. Each refusal must
    // name the file in its message.
    for (const std::vector<double>& times : {std::vector<double>{4.0}, std::vector<double>{0.0, 3.0, 6.0}}) {
        CSVData source;
        source.ImportData(series(times));
        QTemporaryDir folder;
        try {
            source.ReadFile(ImportFixtures::Write(folder, "slow.csv", "x"));
            FAIL() << "no usable rate";
        } catch (const DataException& error) {
            EXPECT_TRUE(error.message().contains("slow.csv")) << error.message().toStdString();
        }
    }
}

TEST(CSVData, TestFileAnswersWhatTheDialogDid) {
    ScopedPrefs prefs;
    QTemporaryDir folder;
    const FolderItem file =
        ImportFixtures::Write(folder, "log.csv", "t,lat,long\n0,0.1,0\n0.2,0.2,0\n0.1,0,0\n");

    {
        // With no script the prompter cancels the dialog; IsMyFile then answers false and sets
        // cancelled.
        ScriptedImportPrompter cancel;
        CSVData source;
        bool cancelled = false;
        EXPECT_FALSE(source.IsMyFile(file, cancelled));
        EXPECT_TRUE(cancelled);
    }
    // OK with a time that runs backwards: refused, with a message that says why, and the search adds none of
    // its own.
    ScriptedPrompter prompter;
    // The first argument is the first line to import, as the 9 further down shows.
    ScriptedImportPrompter accept(ScriptedImportPrompter::Accelerometer(1, 0, 1, 2));
    CSVData source;
    bool cancelled = false;
    // OK in the dialog is not enough: the series is refused at reading, and cancelled is set all
    // the same.
    EXPECT_FALSE(source.IsMyFile(file, cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(
        prompter.messages(),
        QStringList({"Velmora cannot import \"log.csv\": the times must increase from row to row, but 0.1 "
                     "follows 0.2 (lines 3 and 4)."}));

    // A first line to import below the last line imports nothing, and says so.
    ScriptedImportPrompter below(ScriptedImportPrompter::Accelerometer(9, 0, 1, 2));
    EXPECT_FALSE(CSVData().IsMyFile(file, cancelled));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_TRUE(prompter.messages()[1].contains("no rows")) << prompter.messages()[1].toStdString();
}

TEST(CSVData, AnUnreadableFileIsAMessageNotAnError) {
    ScopedPrefs prefs;
    ScriptedPrompter prompter;
    // Fails the test if the dialog is opened at all: a missing file must be reported before any
    // dialog is shown.
    ScriptedImportPrompter importer([](DelimitedImporter&) { FAIL() << "no dialog for a missing file"; });
    QTemporaryDir folder;
    CSVData source;
    bool cancelled = false;
    // One message naming the file, with cancelled set, replaces any exception.
    EXPECT_FALSE(source.IsMyFile(FolderItem(folder.filePath("gone.csv")), cancelled));
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains("gone.csv"));
}

} // namespace
