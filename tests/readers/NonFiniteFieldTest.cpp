/*
 * Feeds five text readers sessions in which some fields hold a number too large for a double, and
 * checks that every sample they produce stays finite. Each fixture puts the huge value into its
 * middle data line. Some fixtures also put it into a header field, such as the duration or the RPM
 * scale. The readers are then run in one loop over a table of names and loaders.
 */
#include "ReaderTestSupport.h"

#include "ScopedPrefs.h"
#include "fixtures/TextFixtures.h"
#include "readers/edelbrock/EdelbrockQuikData.h"
#include "readers/gtac/gtacData.h"
#include "readers/gtechpro/GTPExportAccelData.h"
#include "readers/traqmate/TraqmateData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A number too large for a Double: it parses to infinity.
const QByteArray kHuge = "1e999";
// The same in plain digits, as the g-tac rows must write it.
const QByteArray kHugeDigits = QByteArray(400, '9') + ".0";

// Loads through a temporary file with the default name, returning null when the reader does not
// recognise the bytes.
template <class Reader> std::unique_ptr<AccelData> load(const QByteArray& bytes) {
    TempFile file(bytes);
    return loadFile<Reader>(file);
}

} // namespace

// A field that reads as infinity is no number, and reads as 0 like any field without
// one: every value a reader hands on is finite.
TEST(NonFiniteField, ReadsAsAFieldWithoutANumber) {
    ScopedPrefs prefs;
    GtpExportFixture gtp;
    gtp.duration = kHuge;
    gtp.dataLines << "0.00,3000,0.10,0.00"
                  << "0.05,3100," + kHuge + ",-" + kHuge << "0.10,3200,0.25,0.02";
    EdelbrockFixture edelbrock;
    edelbrock.rpmScaleField = kHuge;
    edelbrock.dataLines
        << EdelbrockFixture::dataLine(3000, 10, 0.1, 0)
        << EdelbrockFixture::dataLine(3100, 11, 0.2, 0).replace("\t0.200\t", "\t" + kHuge + "\t")
        << EdelbrockFixture::dataLine(3200, 12, 0.3, 0);
    TraqmateFixture traqmate;
    traqmate.duration = kHuge;
    traqmate.dataLines << TraqmateFixture::csvLine(0, 10)
                       << TraqmateFixture::csvLine(0, 12).replace("12.000000", kHuge)
                       << TraqmateFixture::csvLine(0, 14);
    TraqmateFixture trackvision;
    trackvision.trackvision = true;
    trackvision.dataLines << TraqmateFixture::trackvisionLine(0, 10, 0, 3000)
                          << TraqmateFixture::trackvisionLine(0.1, 11, 0, 3000).replace("11.000", kHuge)
                          << TraqmateFixture::trackvisionLine(0.2, 12, 0, 3000);
    GtacFixture gtac;
    gtac.accelRows << "0.000,3000,0.100,0.000"
                   << "0.050,3100," + kHugeDigits + ",0.010"
                   << "0.100,3200,0.250,-" + kHugeDigits;

    // The lambdas capture the fixtures by reference, so each file is built and read when the loop
    // calls it, not when the table is made.
    const std::pair<const char*, std::function<std::unique_ptr<AccelData>()>> readers[] = {
        {"G-Tech Pro export", [&] { return load<GTPExportAccelData>(joinLines(gtp.lines())); }},
        {"Edelbrock", [&] { return load<EdelbrockQuikData>(joinLines(edelbrock.lines())); }},
        {"Traqmate CSV", [&] { return load<TraqmateData>(joinLines(traqmate.lines())); }},
        {"Trackvision", [&] { return load<TraqmateData>(joinLines(trackvision.lines())); }},
        {"g-tac", [&] { return load<gtacData>(joinLines(gtac.lines())); }},
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        const std::unique_ptr<AccelData> data = read();
        ASSERT_TRUE(data);
        ASSERT_GE(data->RawSampleCount(), 3);
        // With the start at 0, GetSample(i) indexes raw samples from the first, so every sample,
        // the middle one included, is checked.
        data->RawSampleSetStart(0);
        for (int32_t i = 0; i < data->RawSampleCount(); ++i) {
            const AccelDataEntry& sample = data->GetSample(i);
            EXPECT_TRUE(std::isfinite(sample.LongG()) && std::isfinite(sample.LatG()) &&
                        std::isfinite(sample.VertG()) && std::isfinite(sample.MPH()))
                << "sample " << i;
        }
    }
    // Loads the export again to pin the value: sample 1's huge longitudinal field and its negative
    // huge lateral field must both read as exactly 0, not as the largest finite double.
    auto export_ = load<GTPExportAccelData>(joinLines(gtp.lines()));
    ASSERT_TRUE(export_);
    EXPECT_EQ(rawSample(*export_, 1).LongG(), 0.0);
    EXPECT_EQ(rawSample(*export_, 1).LatG(), 0.0);
}
