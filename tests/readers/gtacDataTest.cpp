/*
 * Tests for the gtac text reader. Each case builds a file from a GtacFixture (a header, a GPS
 * section and an acceleration section) and then either asks recognises<gtacData> whether the text
 * is taken, or writes it to a temporary file and loads it. The first tests show that recognition
 * depends on exact labels, section order, blank lines and row formats. The later tests check how
 * loaded rows are resampled onto a 0.05 s grid, what the header yields, how date text is parsed
 * and which files throw DataException.
 */
#include "ReaderTestSupport.h"

#include "data/DataException.h"
#include "fixtures/TextFixtures.h"
#include "readers/gtac/gtacData.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Writing the bytes to a file named gtac.txt is why Title() reads "gtac.txt"; callers assert the
// result before using it, since a file that is not taken gives nothing.
std::unique_ptr<Exposed<gtacData>> load(const QByteArray& bytes) {
    TempFile file(bytes, QStringLiteral("gtac.txt"));
    return loadFile<gtacData>(file);
}

// Only the acceleration rows change. The GPS rows, description and end marker keep the fixture
// defaults, so any failure comes from the rows given.
GtacFixture withRows(const QList<QByteArray>& rows) {
    GtacFixture f;
    f.accelRows = rows;
    return f;
}

// Joins the fixture's lines with the default line end; other line ends are tested separately.
bool recognised(const GtacFixture& f) {
    return recognises<gtacData>(joinLines(f.lines()));
}

// Expected RPM and longitudinal g of one resampled sample.
struct Sample {
    int rpm;
    double longG;
};

} // namespace

TEST(gtacData, RecognisesTheSectionsInTheirOrder) {
    const GtacFixture good = withRows({"0.000,3000,0.100,0.000", "0.050,3100,0.200,0.010"});
    EXPECT_TRUE(recognised(good));
    // Bare CR line ends are taken as well.
    EXPECT_TRUE(recognises<gtacData>(joinLines(good.lines(), LineEnd::CR)));
    GtacFixture noEnd = good;
    noEnd.accelEndMarker = false;
    EXPECT_TRUE(recognised(noEnd));
    // chopped(2) drops the final CRLF, so a file with no end marker and no trailing line break is
    // still taken.
    EXPECT_TRUE(recognises<gtacData>(joinLines(noEnd.lines(), LineEnd::CRLF).chopped(2)));

    QList<QByteArray> shouted = good.lines();
    for (QByteArray& line : shouted) {
        line = line.toUpper();
    }
    // Every label, marker and month name is upper-cased; the file must still load with both rows
    // and the date "AUG 3 2009 12:15 PM".
    auto upperCase = load(joinLines(shouted));
    ASSERT_TRUE(upperCase) << "labels and markers in any letter case";
    EXPECT_EQ(upperCase->RawSampleCount(), 2);
    EXPECT_EQ(upperCase->SessionDate(), QDateTime(QDate(2009, 8, 3), QTime(12, 15)));

    const QByteArray heading = kGtacGpsHeading;
    // Splitting the GPS heading at any of its spaces is tolerated, but the split at the comma
    // below is not.
    for (qsizetype i = heading.indexOf(' '); i >= 0; i = heading.indexOf(' ', i + 1)) {
        GtacFixture broken = good;
        broken.gpsHeadingBreak = int(i);
        EXPECT_TRUE(recognised(broken)) << "broken at " << i;
    }
    GtacFixture atComma = good;
    atComma.gpsHeadingBreak = int(heading.indexOf(','));
    EXPECT_FALSE(recognised(atComma));

    auto changedLine = [&good](const QByteArray& from, const QByteArray& to) {
        QList<QByteArray> lines = good.lines();
        // The empty line to change is the one after the GPS section, not the preamble's.
        const qsizetype index = lines.indexOf(from, from.isEmpty() ? lines.indexOf("Notes:") : 0);
        EXPECT_GE(index, 0) << from.constData();
        // The index < 0 guard keeps the lambda in range after a failed EXPECT, so the test reports
        // the failure instead of crashing.
        lines[index < 0 ? 0 : index] = to;
        return recognises<gtacData>(joinLines(lines));
    };
    // Each change below alters one line, through a label, its spacing, a swapped label, the blank
    // line, a number format or the column heading, and each must stop recognition.
    EXPECT_FALSE(changedLine("Max Right G: 0.70", "Max Right: 0.70"));
    EXPECT_FALSE(changedLine("Date: Aug 3 2009 12:15 PM", "Date:Aug 3 2009 12:15 PM"));
    EXPECT_FALSE(changedLine("Max Brake G: 0.81", "Max Left G: 0.81"));
    EXPECT_FALSE(changedLine("", "not empty"));
    // The satellites field must be a bare integer: "5.0" is refused.
    EXPECT_FALSE(changedLine("0.000,37.123456,-122.123456,5,12.50,90.0",
                             "0.000,37.123456,-122.123456,5.0,12.50,90.0"));
    // RPM must be a bare integer as well.
    EXPECT_FALSE(changedLine("0.050,3100,0.200,0.010", "0.050,3100.0,0.200,0.010"));
    EXPECT_FALSE(changedLine("time (sec),RPM,Longitudinal Gs,Lateral Gs", "time (sec),RPM,Long Gs,Lat Gs"));

    // A section empty but for the file's last line break gives no session; taking the
    // file would keep every later reader from trying it.
    GtacFixture noRows = withRows({});
    noRows.accelEndMarker = false;
    EXPECT_FALSE(recognised(noRows));
    // The same holds with CRLF line ends.
    EXPECT_FALSE(recognises<gtacData>(joinLines(noRows.lines(), LineEnd::CRLF)));

    QList<QByteArray> interrupted = good.lines();
    // An extra header line placed before "Max Accel. G" breaks the expected line order.
    interrupted.insert(interrupted.indexOf("Max Accel. G: 0.52"), "Description: second try");
    EXPECT_FALSE(recognises<gtacData>(joinLines(interrupted)));
}

TEST(gtacData, TakesOnlyRowsOfTheRowExpressions) {
    // The rows' own expressions decide, independently of how the reader checks a row.
    const QRegularExpression gpsRow(
        QStringLiteral(R"(^\d+\.\d+,-?\d+\.\d+,-?\d+\.\d+,\d+,-?\d+\.\d+,-?\d+\.\d+$)"));
    // An acceleration row is an unsigned decimal time, an unsigned integer RPM, then two signed
    // decimals, with no spaces and exactly four fields.
    const QRegularExpression accelRow(QStringLiteral(R"(^\d+\.\d+,\d+,-?\d+\.\d+,-?\d+\.\d+$)"));
    const QByteArray accelRows[] = {
        "0.050,3100,0.200,0.010",  "0.050,3100,-0.200,-0.010", "12345.5,0,9.9,-0.0",
        "0.050,3100,0.200,0.010,", "0.050,3100,0.200",         "0.050,,0.200,0.010",
        "-0.050,3100,0.200,0.010", "0.050,-3100,0.200,0.010",  ".050,3100,0.200,0.010",
        "0.,3100,0.200,0.010",     "0.050,3100,0.200,0.",      "0.050,3100,--0.2,0.010",
        "0.050,3100,0.200,0.010 ", " 0.050,3100,0.200,0.010",  "0.050,3100,0.2.0,0.010",
        "0.050,3100,0.200,-",      "0.050,3100,0.200,0.01x",   "0.050;3100;0.200;0.010",
        "1.5,2,3.5,4.5,6.5,7.5",
    };
    for (const QByteArray& row : accelRows) {
        // A valid first row always comes before the candidate, so only the second row decides the
        // result.
        EXPECT_EQ(recognised(withRows({"0.000,3000,0.100,0.000", row})),
                  accelRow.match(QString::fromLatin1(row)).hasMatch())
            << row.constData();
    }
    // A GPS row has six fields: time, signed latitude and longitude, an unsigned integer satellite
    // count, then two signed decimals.
    const QByteArray gpsRows[] = {
        "0.000,37.123456,-122.123456,5,12.50,90.0",   "0.000,-37.1,122.1,5,-12.50,-90.0",
        "0.000,37.123456,-122.123456,-5,12.50,90.0",  "0.000,37.123456,-122.123456,5,12.50",
        "0.000,37.123456,-122.123456,5,12.50,90.0,1", "0.000,37,-122.123456,5,12.50,90.0",
        "0.000,37.123456,-122.123456,5,12.50,90.",
    };
    for (const QByteArray& row : gpsRows) {
        // The acceleration rows are valid, so only the GPS row decides the result.
        GtacFixture f = withRows({"0.000,3000,0.100,0.000"});
        f.gpsRows = {row};
        EXPECT_EQ(recognised(f), gpsRow.match(QString::fromLatin1(row)).hasMatch()) << row.constData();
    }
}

TEST(gtacData, ResamplesTheRowsOntoATwentyPerSecondGrid) {
    struct Case {
        const char* what;
        QList<QByteArray> rows;
        QList<Sample> samples;
    };
    // Grid points are 0.05 s apart. For example, rows at 0 and 0.120 give 0.05 → 3000 + 120 × 0.05
    // / 0.12 = 3050 and 0.10 → 3100. A first row at 0.030 leaves the 0 point at zero. Rows at
    // 0.010 and 0.020 fall between grid points and are skipped. Rows at 0 and 0.100 give only two
    // samples.
    const Case cases[] = {
        {"rows on the grid",
         {"0.000,3000,0.100,0.0", "0.050,3101,0.200,0.0", "0.100,3200,0.300,0.0"},
         {{3000, 0.1}, {3101, 0.2}, {3200, 0.3}}},
        {"interpolated between rows",
         {"0.000,3000,0.000,0.0", "0.120,3120,0.120,0.0"},
         {{3000, 0.0}, {3050, 0.05}, {3100, 0.1}}},
        {"a late first row ramps from zero",
         {"0.030,3000,0.300,0.0", "0.050,3000,0.300,0.0"},
         {{0, 0.0}, {3000, 0.3}}},
        {"fast rows are thinned",
         {"0.000,3000,0.0,0.0", "0.010,9000,0.9,0.0", "0.020,9000,0.9,0.0", "0.050,3050,0.5,0.0"},
         {{3000, 0.0}, {3050, 0.5}}},
        {"the last row waits for the grid",
         {"0.000,3000,0.0,0.0", "0.100,3100,0.1,0.0"},
         {{3000, 0.0}, {3050, 0.05}}},
    };
    for (const Case& c : cases) {
        auto data = load(joinLines(withRows(c.rows).lines()));
        ASSERT_TRUE(data) << c.what;
        ASSERT_EQ(data->RawSampleCount(), c.samples.size()) << c.what;
        for (int i = 0; i < c.samples.size(); ++i) {
            EXPECT_EQ(rawSample(*data, i).RPM(), c.samples[i].rpm) << c.what << " sample " << i;
            EXPECT_NEAR(rawSample(*data, i).LongG(), c.samples[i].longG, 1e-9) << c.what << " sample " << i;
            // Vertical g is never read from the file; every sample holds 1.0.
            EXPECT_EQ(rawSample(*data, i).VertG(), 1.0);
        }
    }
}

TEST(gtacData, ReadsTheHeader) {
    GtacFixture f;
    for (int i = 0; i < 40; ++i) {
        // Forty rows at 0.05 s steps span 39 intervals, so the duration is 39 / 20 = 1.95 s.
        f.accelRows << GtacFixture::accelRow(i * 0.05, 3000, 0.1 + 0.01 * i, 0.0);
    }
    f.description = "Track day: morning";
    auto data = load(joinLines(f.lines()));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Title(), "gtac.txt");
    // Of the description "Track day: morning", only "Track day" becomes the internal title.
    EXPECT_EQ(data->mInternalTitle, "Track day");
    EXPECT_EQ(data->SessionDate(), QDateTime(QDate(2009, 8, 3), QTime(12, 15)));
    EXPECT_EQ(data->SamplesPerSecond(), 20.0);
    // The rows carry 3000 RPM, yet the session reports no RPM data and a maximum of 0.
    EXPECT_EQ(data->GetMaxRPM(), 0);
    EXPECT_DOUBLE_EQ(data->mDurationInSeconds, 39 / 20.0);
    EXPECT_FALSE(data->HasRPMData());
    EXPECT_FALSE(data->HasTrueMPH());
    EXPECT_FALSE(data->HasTruePosition());
    // The longitudinal g rises from 0.10 to 0.49 and stays positive, so the integrated speed at
    // the last sample is above zero.
    EXPECT_GT(rawSample(*data, data->RawSampleEnd()).MPH(), 0.0)
        << "speed integrated from the longitudinal g";
}

TEST(gtacData, ReadsTheDateText) {
    const int thisMonth = QDate::currentDate().month();
    // 12 AM maps to hour 0, and 9 PM to hour 21.
    EXPECT_EQ(gtacData::ReadDateAndTime("Aug 3 2009 12:15 AM"), QDateTime(QDate(2009, 8, 3), QTime(0, 15)));
    EXPECT_EQ(gtacData::ReadDateAndTime("Aug 3 2009 9:07 PM"), QDateTime(QDate(2009, 8, 3), QTime(21, 7)));
    // "Sept" is not a month name the parser knows, so the result falls back to the current month.
    EXPECT_EQ(gtacData::ReadDateAndTime("Sept 3 2009 9:07 PM").date().month(), thisMonth);
    // Text without AM/PM, or with a time lacking its colon, throws DataException.
    EXPECT_THROW(gtacData::ReadDateAndTime("Aug 3 2009 12:15"), DataException);
    EXPECT_THROW(gtacData::ReadDateAndTime("Aug 3 2009 1215 PM"), DataException);
}

TEST(gtacData, AFileItCannotUseGivesAMessage) {
    // A file with no rows throws, and so does a second row dated far past the first.
    EXPECT_THROW(load(joinLines(withRows({}).lines())), DataException);
    EXPECT_THROW(load(joinLines(withRows({"0.000,3000,0.1,0.0", "99999999.000,3000,0.1,0.0"}).lines())),
                 DataException);
}
