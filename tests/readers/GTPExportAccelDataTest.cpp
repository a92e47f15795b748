/*
 * Tests of the G-tech Pro export reader. Each test builds the file's text from a GtpExportFixture,
 * writes it as export.csv and loads it. The tests check recognition of the banner lines in any
 * letter case and line end, the header fields, which comma-separated lines count as samples, the
 * twelve-hour clock in the date, and that a file it cannot read throws DataException.
 */
#include "ReaderTestSupport.h"

#include "data/DataException.h"
#include "fixtures/TextFixtures.h"
#include "readers/gtechpro/GTPExportAccelData.h"

#include <gtest/gtest.h>

namespace {

// The samples are spaced 0.05 s apart with RPM rising by 10; the accelerations repeat every 50 and
// every 30 samples, so i = 51 gives 2.55 s, 2510 RPM, 0.01 and -0.105.
GtpExportFixture withSamples(int count) {
    GtpExportFixture f;
    for (int i = 0; i < count; ++i) {
        f.dataLines << GtpExportFixture::dataLine(i * 0.05, 2000 + 10 * i, 0.01 * (i % 50),
                                                  -0.005 * (i % 30));
    }
    return f;
}

std::unique_ptr<Exposed<GTPExportAccelData>> load(const QByteArray& bytes) {
    TempFile file(bytes, QStringLiteral("export.csv"));
    return loadFile<GTPExportAccelData>(file);
}

// Only the date text differs from a valid three-sample file, so any failure comes from the date.
QDateTime loadedDate(const QByteArray& dateText) {
    GtpExportFixture f = withSamples(3);
    f.dateText = dateText;
    return load(joinLines(f.lines()))->SessionDate();
}

} // namespace

TEST(GTPExportAccelData, RecognisesTheBannerInAnyLetterCaseAndLineEnd) {
    const QList<QByteArray> lines = withSamples(3).lines();
    for (LineEnd end : {LineEnd::LF, LineEnd::CRLF, LineEnd::CR}) {
        EXPECT_TRUE(recognises<GTPExportAccelData>(joinLines(lines, end)));
    }
    QList<QByteArray> upper = lines;
    upper[1] = upper[1].toUpper();
    EXPECT_TRUE(recognises<GTPExportAccelData>(joinLines(upper)));
    const QList<std::pair<int, QByteArray>> nearMisses{
        {0, "Tesla Electronics Inc. will not provide any technical support related to the use of exported "
            "data."},
        {0, lines[0] + ' '},
        {1, "Exported by G-tech PASS Version 2.1 RR released on June 2004."},
        {2, "---------------------------"},
    };
    for (const auto& [index, text] : nearMisses) {
        QList<QByteArray> changed = lines;
        changed[index] = text;
        EXPECT_FALSE(recognises<GTPExportAccelData>(joinLines(changed))) << text.constData();
    }
}

TEST(GTPExportAccelData, ReadsTheHeaderAndOneSamplePerDataLine) {
    GtpExportFixture f = withSamples(2500);
    f.name = "Drag strip";
    f.duration = "125.5";
    f.samplesPerSecond = "20.9";
    f.rpmScale = "8000";
    auto data = load(joinLines(f.lines(), LineEnd::CRLF));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Title(), "export.csv");
    EXPECT_EQ(data->mInternalTitle, "Drag strip");
    EXPECT_DOUBLE_EQ(data->mDurationInSeconds, 125.5);
    // A rate of 20.9 is cut to 20, and the duration is taken as written in the header rather than
    // derived from the 2500 samples.
    EXPECT_EQ(data->SamplesPerSecond(), 20.0);
    EXPECT_EQ(data->GetMaxRPM(), 8000);
    EXPECT_EQ(data->RawSampleCount(), 2500);
}

TEST(GTPExportAccelData, DataLinesAreSamplesByTheirShape) {
    struct Case {
        QByteArray line;
        bool taken;
        int rpm;
    };
    // A sample needs exactly four fields, no leading space and a time that is not negative. An RPM
    // within a tiny distance of a whole number is taken as that number, while 3250.5 makes the
    // line be skipped.
    const Case cases[] = {
        {"0.05,3250,0.42,-0.17", true, 3250}, {"0.05,3250.0004,0.42,-0.17", true, 3250},
        {"0.05,3250.5,0.42,-0.17", false, 0}, {"0.05,3250,0.42", false, 0},
        {"0.05,3250,0.42,-0.17,1", false, 0}, {" 0.05,3250,0.42,-0.17", false, 0},
        {"-0.05,3250,0.42,-0.17", false, 0},  {"Lap 2", false, 0},
    };
    for (const Case& c : cases) {
        GtpExportFixture f;
        // The valid lines around the case keep the file loadable, so the count is 3 when the
        // middle line is taken and 2 when it is skipped.
        f.dataLines = {"0.00,1000,0.1,0.1", c.line, "0.10,1200,0.2,0.2"};
        auto data = load(joinLines(f.lines()));
        ASSERT_TRUE(data);
        ASSERT_EQ(data->RawSampleCount(), c.taken ? 3 : 2) << c.line.constData();
        if (c.taken) {
            const AccelDataEntry& s = rawSample(*data, 1);
            EXPECT_EQ(s.RPM(), c.rpm);
            EXPECT_DOUBLE_EQ(s.LongG(), 0.42);
            EXPECT_DOUBLE_EQ(s.LatG(), -0.17);
            EXPECT_DOUBLE_EQ(s.VertG(), 1.0);
        }
    }
}

TEST(GTPExportAccelData, ReadsTheTwelveHourClock) {
    const QDateTime made = QDateTime::currentDateTime();
    EXPECT_EQ(loadedDate("Aug 15 2004 3:04:05 PM"), QDateTime(QDate(2004, 8, 15), QTime(15, 4, 5)));
    EXPECT_EQ(loadedDate("aug 15 2004 3:04:05 am"), QDateTime(QDate(2004, 8, 15), QTime(3, 4, 5)));
    // 12 AM maps to hour 0 and 12 PM to hour 12.
    EXPECT_EQ(loadedDate("Mar 7 2004 12:05:00 AM"), QDateTime(QDate(2004, 3, 7), QTime(0, 5, 0)));
    EXPECT_EQ(loadedDate("Mar 7 2004 12:05:00 PM"), QDateTime(QDate(2004, 3, 7), QTime(12, 5, 0)));
    // A four-letter month is not matched, and the date then carries the current month.
    EXPECT_EQ(loadedDate("Sept 7 2004 1:00:00 PM").date().month(), made.date().month());
}

TEST(GTPExportAccelData, AFileItCannotReadGivesAMessage) {
    GtpExportFixture shortDate = withSamples(3);
    shortDate.dateText = "Aug 15 2004 3:04:05";
    GtpExportFixture noSeparator = withSamples(3);
    QList<QByteArray> lines = noSeparator.lines();
    lines.removeAt(21);
    QList<QByteArray> headerOnly = withSamples(0).lines().mid(0, 4);
    for (const QByteArray& bytes : {joinLines(shortDate.lines()), joinLines(lines), joinLines(headerOnly),
                                    joinLines(withSamples(0).lines())}) {
        EXPECT_THROW(load(bytes), DataException);
    }
    GtpExportFixture noRate = withSamples(3);
    noRate.samplesPerSecond = "none";
    // A sample rate that is not a number also ends the load with the exception.
    EXPECT_THROW(load(joinLines(noRate.lines())), DataException);
}
