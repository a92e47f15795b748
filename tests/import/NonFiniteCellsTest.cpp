// A file whose cells hold NaN, infinities and numbers near the largest double: whatever it holds, the
// session made from it shows only finite values (samples, maxima, the computed speed, distance and track),
// each such cell counting as a cell without a number.
#include "analysis/SessionEntry.h"
#include "core/InfoPoint.h"
#include "import/CSVData.h"

#include "ImportFixtures.h"
#include "ScriptedImportPrompter.h"
#include "support/ScopedPrefs.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Role = AccelDelimitedImporter::Role;

// Every role of the accelerometer kind mapped to its column of "Time,RPM,MPH,Lat,Long".
ScriptedImportPrompter::Script everyRole() {
    return [](DelimitedImporter& dialog) {
        for (const Role role : {Role::Time, Role::RPM, Role::MPH, Role::LatAccel, Role::LongAccel}) {
            ScriptedImportPrompter::Map(dialog, role - 1, role);
        }
        dialog.SetFirstImportRow(1);
        dialog.OKButton()->click();
    };
}

// 100 rows at 10 per second of a steady drive (3000 rpm, 30 mph, 0.2 g right, 0.1 g forward), with hostile
// cells in some rows.
QByteArray hostileFile() {
    QByteArray text = "Time,RPM,MPH,Lat,Long\n";
    const QList<QByteArray> hostile = {
        "nan", "NaN", "inf", "-inf", "1e308", "-1e308", "1e309", "-1e309", "1.7976931348623157e308", "1e9"};
    for (int row = 0; row < 100; ++row) {
        QList<QByteArray> cells = {QByteArray::number(row * 0.1, 'f', 1), "3000", "30", "0.2", "0.1"};
        if (row % 7 == 3) {
            for (int column = 1; column < 5; ++column) {
                cells[column] = hostile[(row + column) % hostile.size()];
            }
        }
        text += cells.join(',') + '\n';
    }
    return text;
}

void expectFinite(const AccelData::InfoPointPtr& maximum, double largest, const char* what) {
    ASSERT_TRUE(maximum) << what;
    EXPECT_TRUE(std::isfinite(maximum->data)) << what;
    EXPECT_LE(std::abs(maximum->data), largest) << what;
}

} // namespace

TEST(NonFiniteCells, SessionShowsOnlyFiniteValuesFromAFileOfHostileCells) {
    ScopedPrefs prefs;
    ScriptedPrompter prompter;
    ScriptedImportPrompter importer(everyRole());
    QTemporaryDir folder;
    const FolderItem file = ImportFixtures::Write(folder, "hostile.csv", hostileFile());
    auto session = std::make_shared<CSVData>();
    bool cancelled = false;
    ASSERT_TRUE(session->IsMyFile(file, cancelled));
    session->ReadFile(file);
    ASSERT_EQ(session->RawSampleCount(), 100);

    // A hostile cell reads as 0, as an empty one does; the good rows keep their values.
    expectFinite(session->MaxAccel(), 0.1, "acceleration");
    expectFinite(session->MaxBraking(), 0.1, "braking");
    expectFinite(session->MaxLeft(), 0.2, "left");
    expectFinite(session->MaxRight(), 0.2, "right");
    expectFinite(session->MaxRPM(), 3000, "rpm");
    expectFinite(session->GetMaxSpeed(), 30, "speed");
    EXPECT_EQ(session->GetMaxRPM(), 3000);

    SessionEntry entry(session, 400, 300, false);
    entry.Prepared(true);
    entry.Resize(400, 300);
    const SessionEntry::SampleArrayPtr samples = entry.GetSamples();
    ASSERT_FALSE(samples->empty());
    for (const BareDataPoint& point : *samples) {
        for (const double value :
             {point.acceleration, point.cornering, point.distance, point.fps, point.mph}) {
            ASSERT_TRUE(std::isfinite(value)) << "at " << point.time << " s";
        }
        ASSERT_LE(point.mph, 30.0) << "at " << point.time << " s";
    }
    const SessionEntry::PointArrayPtr track = entry.GetPoints();
    ASSERT_FALSE(track->empty());
    for (const DataPoint& point : *track) {
        ASSERT_TRUE(std::isfinite(point.X) && std::isfinite(point.Y)) << "at " << point.time << " s";
    }
}
