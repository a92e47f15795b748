/*
 * Tests of the Edelbrock QuikData reader. Each test builds the text of a file from an
 * EdelbrockFixture, writes it to a temporary file named quikdata.txt and loads it through
 * loadFile. It then checks recognition, header fields, the upload date, which line becomes a
 * sample, and the speed channel. Channel columns and the Disable switches are written into the
 * "EdelbrockQuikData" preferences section held by a ScopedPrefs before load is called, because the
 * reader takes them from there.
 */
#include "ReaderTestSupport.h"

#include "ScopedPrefs.h"
#include "data/DataException.h"
#include "fixtures/TextFixtures.h"
#include "readers/edelbrock/EdelbrockQuikData.h"

#include <gtest/gtest.h>

namespace {

// Each data line raises the RPM by one and the second value by one, with fixed accelerations; for
// count 3 the RPMs are 3000, 3001 and 3002.
EdelbrockFixture withSamples(int count) {
    EdelbrockFixture f;
    for (int i = 0; i < count; ++i) {
        f.dataLines << EdelbrockFixture::dataLine(3000 + i, 10 + i, 0.25, -0.1);
    }
    return f;
}

// The TempFile lives only for this call, so everything the tests check must have been read during
// the load; the name passed here is what Title() reports.
std::unique_ptr<Exposed<EdelbrockQuikData>> load(const QByteArray& bytes) {
    TempFile file(bytes, QStringLiteral("quikdata.txt"));
    return loadFile<EdelbrockQuikData>(file);
}

std::unique_ptr<Exposed<EdelbrockQuikData>> load(const EdelbrockFixture& f) {
    return load(joinLines(f.lines()));
}

} // namespace

TEST(EdelbrockQuikData, RecognisesItsFifteenHeaderLines) {
    ScopedPrefs prefs;
    EdelbrockFixture quoted = withSamples(2);
    quoted.quoteLabels = true;
    EXPECT_TRUE(recognises<EdelbrockQuikData>(joinLines(withSamples(2).lines(), LineEnd::CR)));
    EXPECT_TRUE(recognises<EdelbrockQuikData>(joinLines(quoted.lines(), LineEnd::CRLF)));
    // A file cut to its first fourteen lines, with no data line, is still recognised, so
    // recognition needs nothing past the header.
    EXPECT_TRUE(recognises<EdelbrockQuikData>(joinLines(withSamples(0).lines().mid(0, 14))));
    // Each pair replaces one header line by index; any one of these changes is enough for the
    // reader to refuse the file.
    const QList<std::pair<int, QByteArray>> nearMisses{
        {0, "Data File: run.qdf"},          {2, " "},         {3, "QuikData Export"}, {6, "\"Log Rate: 20"},
        {11, "Second Digital Output: Off"}, {14, "Channels"},
    };
    for (const auto& [index, text] : nearMisses) {
        QList<QByteArray> lines = withSamples(2).lines();
        lines[index] = text;
        EXPECT_FALSE(recognises<EdelbrockQuikData>(joinLines(lines))) << index;
    }
    // The label's letter case does not matter, while a stray opening quote before it does, as
    // index 6 in nearMisses shows.
    QList<QByteArray> lower = withSamples(2).lines();
    lower[6] = "log rate: 20";
    EXPECT_TRUE(recognises<EdelbrockQuikData>(joinLines(lower)));
}

TEST(EdelbrockQuikData, ReadsTheHeader) {
    ScopedPrefs prefs;
    struct Case {
        QByteArray path, logRate, rpmScaleField;
        QString title;
        int rate, rpmScale;
    };
    // The second part of the path after the last backslash becomes the internal title, and a plain
    // name is trimmed. A rate of 12.9 is cut to 12, while a scale of 7499.6 rounds to 7500.
    const Case cases[] = {
        {"C:\\QuikData\\Runs\\run1.qdf", "10", "7499.6", "run1.qdf", 10, 7500},
        {"  plain name  ", "12.9", "", "plain name", 12, 0},
    };
    for (const Case& c : cases) {
        EdelbrockFixture f = withSamples(25);
        f.path = c.path;
        f.logRate = c.logRate;
        f.rpmScaleField = c.rpmScaleField;
        QList<QByteArray> lines = f.lines();
        if (c.rpmScaleField.isEmpty()) {
            lines[20] = "Scale";
        }
        auto data = load(joinLines(lines));
        ASSERT_TRUE(data);
        EXPECT_EQ(data->Title(), "quikdata.txt");
        EXPECT_EQ(data->mInternalTitle, c.title);
        EXPECT_EQ(data->SamplesPerSecond(), c.rate);
        EXPECT_EQ(data->GetMaxRPM(), c.rpmScale);
        // 25 samples span 24 intervals, so a rate of 10 gives 2.4 s and a rate of 12 gives 2.0 s.
        EXPECT_DOUBLE_EQ(data->mDurationInSeconds, 24.0 / c.rate);
    }
}

TEST(EdelbrockQuikData, ReadsTheUploadDate) {
    ScopedPrefs prefs;
    const int thisMonth = QDate::currentDate().month();
    // 12 AM maps to hour 0 and 12 PM to hour 12, and lowercase day and month names are accepted.
    const QList<std::pair<QByteArray, QDateTime>> cases{
        {"Wed Aug 15 2007 3:04 PM", QDateTime(QDate(2007, 8, 15), QTime(15, 4))},
        {"wed aug 15 2007 12:30 AM", QDateTime(QDate(2007, 8, 15), QTime(0, 30))},
        {"Wed Aug 15 2007 12:30 PM", QDateTime(QDate(2007, 8, 15), QTime(12, 30))},
        {"Wed Aug 15 2007 1:00 pm", QDateTime(QDate(2007, 8, 15), QTime(13, 0))},
        {"Wed Aug 15 2007 7:00 AM", QDateTime(QDate(2007, 8, 15), QTime(7, 0))},
    };
    for (const auto& [text, expected] : cases) {
        EdelbrockFixture f = withSamples(3);
        f.dateText = text;
        EXPECT_EQ(load(f)->SessionDate(), expected) << text.constData();
    }
    EdelbrockFixture fullName = withSamples(3);
    // A full month name is not matched, and the loaded date then carries the current month.
    fullName.dateText = "Wed August 1 2007 7:00 AM";
    EXPECT_EQ(load(fullName)->SessionDate().date().month(), thisMonth);
    // A time without AM or PM, or without a colon, makes the load throw rather than give a date.
    for (const char* unusable : {"Wed Aug 15 2007 3:04", "Wed Aug 15 2007 304 PM"}) {
        EdelbrockFixture f = withSamples(3);
        f.dateText = unusable;
        EXPECT_THROW(load(f), DataException) << unusable;
    }
}

TEST(EdelbrockQuikData, TakesEachChannelFromTheColumnThePreferencesName) {
    struct Case {
        const char* settings;
        QList<std::pair<QString, Value>> section;
        int rpm;
        double mph, longG, latG;
        bool measuredSpeed, rpmChannel;
    };
    // In the custom case the expected values are whatever the fixture writes in columns 3, 4, 5
    // and 0. A Disable switch wins over a column, and a negative column turns its channel off,
    // which gives 0.
    const Case cases[] = {
        {"defaults", {}, 3000, 45.5, 0.25, -0.1, true, true},
        {"custom columns",
         {{"RPMColumn", 3}, {"SpeedColumn", 4}, {"LongAccelColumn", 5}, {"LateralAccelColumn", 0}},
         13,
         180,
         14.2,
         0.05,
         true,
         true},
        {"disable wins over a column",
         {{"SpeedColumn", 4}, {"DisableSpeed", true}},
         3000,
         -1,
         0.25,
         -0.1,
         false,
         true},
        {"longitudinal off", {{"DisableLongAccel", true}}, 3000, 45.5, 0.0, -0.1, true, true},
        {"negative column is off", {{"LateralAccelColumn", -3}}, 3000, 45.5, 0.25, 0.0, true, true},
        {"rpm off still loads", {{"DisableRPM", true}}, 0, 45.5, 0.25, -0.1, true, false},
    };
    for (const Case& c : cases) {
        ScopedPrefs prefs;
        for (const auto& [key, value] : c.section) {
            prefs.section("EdelbrockQuikData")->SetValue(key, value);
        }
        EdelbrockFixture f;
        f.dataLines = {EdelbrockFixture::dataLine(3000, 45.5, 0.25, -0.1),
                       EdelbrockFixture::dataLine(3100, 46, 0.2, 0)};
        // This turns the fixture's 12.5 into 13 in the first line, the RPM the custom case expects
        // from column 3.
        f.dataLines[0].replace("12.5", "13");
        auto data = load(f);
        ASSERT_TRUE(data) << c.settings;
        const AccelDataEntry& s = rawSample(*data, 0);
        EXPECT_EQ(s.RPM(), c.rpm) << c.settings;
        // A speed of -1 marks the case whose speed is not from the file, so it is not compared.
        if (c.mph >= 0) {
            EXPECT_DOUBLE_EQ(s.MPH(), c.mph) << c.settings;
        }
        EXPECT_DOUBLE_EQ(s.LongG(), c.longG) << c.settings;
        EXPECT_DOUBLE_EQ(s.LatG(), c.latG) << c.settings;
        EXPECT_DOUBLE_EQ(s.VertG(), 1.0);
        EXPECT_EQ(data->HasTrueMPH(), c.measuredSpeed) << c.settings;
        EXPECT_EQ(data->HasRPMData(), c.rpmChannel) << c.settings;
    }
}

TEST(EdelbrockQuikData, SkipsLinesThatAreNotSamples) {
    ScopedPrefs prefs;
    EdelbrockFixture f;
    const QByteArray good = EdelbrockFixture::dataLine(3000, 45.5, 0.25, -0.1);
    // Of these eight lines only good and the -1500 line become samples. An extra or missing field,
    // a leading space, a short line, a text line and an RPM of 0 are skipped, while a negative RPM
    // is kept.
    f.dataLines = {good,
                   good + "\t0",
                   good.left(good.lastIndexOf('\t')),
                   ' ' + good,
                   "-1\t3000",
                   "Lap\t1",
                   EdelbrockFixture::dataLine(0, 45.5, 0.25, -0.1),
                   EdelbrockFixture::dataLine(-1500, 45.5, 0.25, -0.1)};
    auto data = load(f);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->RawSampleCount(), 2);
    EXPECT_EQ(rawSample(*data, 1).RPM(), -1500);
}

TEST(EdelbrockQuikData, SpeedIsIntegratedOnlyWhileTheSpeedChannelIsOff) {
    ScopedPrefs prefs;
    EdelbrockFixture f;
    for (int i = 0; i < 40; ++i) {
        f.dataLines << EdelbrockFixture::dataLine(3000, 10 + i, 0.01 * i, 0.0);
    }
    // Sample 10 shows the file's speed, 10 + 10 = 20, when the channel is on.
    EXPECT_EQ(rawSample(*load(f), 10).MPH(), 20.0);
    prefs.section("EdelbrockQuikData")->SetValue("DisableSpeed", true);
    auto integrated = load(f);
    EXPECT_FALSE(integrated->HasTrueMPH());
    // With the channel off, speed comes from the rising longitudinal acceleration, so the last
    // sample ends above zero.
    EXPECT_GT(rawSample(*integrated, integrated->RawSampleEnd()).MPH(), 0.0);
}

// The speed channel is switched in the preferences while the session is open: a crop change then computes
// speeds from the accelerations, and switching the channel on again must bring back the file's speeds.
TEST(EdelbrockQuikData, SwitchingTheSpeedChannelAfterTheLoadKeepsTheFilesSpeeds) {
    ScopedPrefs prefs;
    EdelbrockFixture f;
    for (int i = 0; i < 40; ++i) {
        f.dataLines << EdelbrockFixture::dataLine(3000, 10 + i, 0.01 * i, 0.0);
    }
    auto data = load(f);
    const DictionaryPtr section = prefs.section("EdelbrockQuikData");
    section->SetValue("DisableSpeed", true);
    // UpdateMaximums is the call that picks up the changed setting here; after it, sample 10 no
    // longer reads 20.
    data->UpdateMaximums();
    EXPECT_FALSE(data->HasTrueMPH());
    const double computed = rawSample(*data, 10).MPH();
    EXPECT_NE(computed, 20.0);
    // Removing the key restores the default, in which the speed channel is on.
    section->Remove("DisableSpeed");
    data->UpdateMaximums();
    EXPECT_TRUE(data->HasTrueMPH());
    EXPECT_EQ(rawSample(*data, 10).MPH(), 20.0);

    // Loaded with the channel off, the file's speeds were never read: the computed ones stay shown.
    section->SetValue("DisableSpeed", true);
    auto loadedOff = load(f);
    section->Remove("DisableSpeed");
    EXPECT_EQ(rawSample(*loadedOff, 10).MPH(), computed);
}

TEST(EdelbrockQuikData, UnusableFilesAndSettingsGiveAMessage) {
    ScopedPrefs prefs;
    // A file with no samples, a log rate that is not a number, and an RPM column of 12 each make
    // the load throw.
    EXPECT_THROW(load(withSamples(0)), DataException);
    EdelbrockFixture noRate = withSamples(3);
    noRate.logRate = "fast";
    EXPECT_THROW(load(noRate), DataException);
    prefs.section("EdelbrockQuikData")->SetValue("RPMColumn", 12);
    EXPECT_THROW(load(withSamples(3)), DataException);
}

TEST(EdelbrockQuikData, AMissingSectionIsCreatedEmpty) {
    ScopedPrefs prefs;
    load(withSamples(3));
    // Loading creates the missing section and leaves it with no keys, so the reader stores no
    // defaults there.
    EXPECT_TRUE(prefs.source().prefs()->HasKey("EdelbrockQuikData"));
    EXPECT_EQ(prefs.section("EdelbrockQuikData")->Count(), 0);
}
