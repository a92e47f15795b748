/*
 * Drives NMEAData one line at a time through ParseNMEASentence and checks the values it keeps, the
 * change delegates it calls and the unrecognised sentence names it hands on. LiveReceiver builds
 * the NMEAData with a test clock for the change time and a fixed UTC time for the date. It
 * registers one recording delegate per change kind and collects unrecognised names, so each test
 * reads its outcome from the changes and unrecognised lists. Most sentences are framed by
 * nmeaSentence, and a few are written by hand to end in a bare "*".
 */
#include "gpsrecorder/NMEAData.h"

#include <QTimeZone>

#include "GpsReceiverSimulator.h"
#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A receiver fed line by line, with fixed clocks, recording which changes it reported in which order.
class LiveReceiver {
public:
    // The second argument is the clock for change times and the third the UTC now from which
    // sentences without a date take theirs. clock is declared before data, so it is built before
    // data and destroyed after it.
    explicit LiveReceiver(QDateTime utcNow = QDateTime(QDate(2026, 3, 10), QTime(8, 0), Qt::UTC))
        : data(
              nullptr, [this] { return clock(); }, [utcNow] { return utcNow; }) {
        data.AddFixChangedDelegate(record("fix"));
        data.AddPositionVelocityChangedDelegate(record("position"));
        data.AddPrecisionAndActiveSatellitesChangedDelegate(record("precision"));
        data.AddSatellitesInViewChangedDelegate(record("satellites"));
        data.SetUnrecognisedSentenceHandler([this](const QString& body) { unrecognised << body; });
    }
    void parse(const QByteArray& line) { data.ParseNMEASentence(line); }

    TestClock clock;
    NMEAData data;
    // Names passed to record, in the order the delegates fired. Tests compare the whole list, so
    // both order and repeats count.
    std::vector<std::string> changes;
    QStringList unrecognised;

private:
    // Each delegate is named by its change kind, so the four registrations are distinct, and it
    // only appends that name.
    NMEAData::ChangedDelegate record(const char* what) {
        return NMEAData::ChangedDelegate::FromCallable(what,
                                                       [this, what](NMEAData&) { changes.push_back(what); });
    }
};

// Ends in a bare "*" with no checksum digits, which the parser accepts. 4916.45 N is 49 + 16.45/60
// = 49.27417 degrees, and 12311.12 W is -(123 + 11.12/60) = -123.18533 degrees.
const QByteArray kGGA = "$GPGGA,123519,4916.45,N,12311.12,W,1,08,0.9,545.4,M,46.9,M,,*";
// 10 knots on a course of 84.4 degrees, dated 230394, that is 23 March of year 94.
const QByteArray kRMC = nmeaSentence("GPRMC,123519,A,4807.038,N,01131.000,E,10,084.4,230394,003.1,W");

} // namespace

TEST(LiveSentence, GGAGivesTheFixPositionAltitudeAndSatellitesInUse) {
    LiveReceiver r;
    r.clock.setSeconds(42);
    r.parse(kGGA);
    EXPECT_TRUE(r.data.Locked());
    EXPECT_DOUBLE_EQ(r.data.Latitude(), 49.274166666666666);
    EXPECT_DOUBLE_EQ(r.data.Longitude(), -123.18533333333333);
    // Altitude is kept in feet unless metres are chosen: 545.4 m × 3.28084 gives 1789.37 ft.
    EXPECT_DOUBLE_EQ(r.data.Altitude(), 1789.3700787330001);
    EXPECT_EQ(r.data.NumSatellites(), 8);
    EXPECT_DOUBLE_EQ(r.data.HorizDilution(), 0.9);
    // GGA carries only a time of day, so the date comes from the fixed UTC now.
    EXPECT_EQ(r.data.DateTime(), QDateTime(QDate(2026, 3, 10), QTime(12, 35, 19), Qt::UTC));
    // setSeconds(42) on the test clock shows up as 42e6 microseconds.
    EXPECT_DOUBLE_EQ(r.data.LastChangeMicroseconds(), 42e6);
    EXPECT_DOUBLE_EQ(r.data.Velocity(), 0); // GGA gives neither speed nor heading
    EXPECT_EQ(r.changes, std::vector<std::string>{"fix"});
}

TEST(LiveSentence, GGAAltitudeRules) {
    struct Case {
        QByteArray tail;
        NMEAData::UnitType units;
        double altitude;
    };
    // Only a height in M is taken, and only with a geoid separation present. A foot unit or an
    // empty separation leaves the altitude at 0.
    const Case cases[] = {
        {"545.4,M,46.9,M,,", NMEAData::kUnitsMetres, 545.4},
        {"545.4,F,46.9,M,,", NMEAData::kUnitsFeet, 0},
        {"545.4,M,,M,,", NMEAData::kUnitsFeet, 0},
    };
    for (const Case& c : cases) {
        LiveReceiver r;
        r.data.UseUnits(c.units);
        r.parse(nmeaSentence("GPGGA,123519.25,4916.45,N,12311.12,W,1,08,0.9," + c.tail));
        EXPECT_DOUBLE_EQ(r.data.Altitude(), c.altitude) << c.tail.constData();
        EXPECT_EQ(r.data.DateTime()->time(), QTime(12, 35, 19)); // the fraction of the second is not used
    }
}

TEST(LiveSentence, OnlyFixQualitiesOneToSevenAreFixes) {
    for (const char* quality : {"1", "6", "7"}) {
        LiveReceiver r;
        r.parse(nmeaSentence(QByteArray("GPGGA,123519,4916.45,N,12311.12,W,") + quality +
                             ",08,0.9,545.4,M,46.9,M,,"));
        EXPECT_TRUE(r.data.Locked()) << quality;
    }
    LiveReceiver r;
    r.parse(kGGA);
    r.changes.clear();
    // Once there is a fix, qualities 0, 8, empty and the two-digit 01 neither drop the lock nor
    // move the position, and they report no change.
    for (const char* quality : {"0", "8", "", "01"}) {
        r.parse(
            nmeaSentence(QByteArray("GPGGA,123600,0000.00,S,00000.00,E,") + quality + ",03,0.9,1.0,M,4,M,,"));
        EXPECT_TRUE(r.data.Locked()) << quality;
        EXPECT_DOUBLE_EQ(r.data.Latitude(), 49.274166666666666) << quality;
    }
    EXPECT_TRUE(r.changes.empty());
}

TEST(LiveSentence, GGATakesItsDateFromTheClock) {
    // Just after midnight UTC, a GGA stamped 23:59:59 still takes the clock's date of 11 March,
    // not the day before.
    LiveReceiver r(QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1), Qt::UTC));
    r.parse(nmeaSentence("GPGGA,235959,4916.45,N,12311.12,W,1,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_EQ(r.data.DateTime(), QDateTime(QDate(2026, 3, 11), QTime(23, 59, 59), Qt::UTC));
}

TEST(LiveSentence, RMCGivesPositionSpeedHeadingAndDate) {
    LiveReceiver r;
    r.parse(kRMC);
    EXPECT_TRUE(r.data.Locked());
    // 10 knots × 1.68781 gives 16.878 ft/s. With metres chosen below, 10 × 0.514444 gives 5.144
    // m/s.
    EXPECT_DOUBLE_EQ(r.data.Velocity(), 16.87809857094443);
    EXPECT_DOUBLE_EQ(r.data.Heading(), 84.4);
    EXPECT_DOUBLE_EQ(r.data.Latitude(), 48 + 7.038 / 60);
    EXPECT_DOUBLE_EQ(r.data.Longitude(), 11 + 31.0 / 60);
    // The two-digit year falls in the current century.
    EXPECT_EQ(r.data.DateTime(), QDateTime(QDate(2094, 3, 23), QTime(12, 35, 19), Qt::UTC));
    EXPECT_EQ(r.data.CalcLevel(), NMEAData::kCalcFromRMC);
    EXPECT_EQ(r.changes, std::vector<std::string>{"position"});

    LiveReceiver metres;
    metres.data.UseUnits(NMEAData::kUnitsMetres);
    metres.parse(kRMC);
    EXPECT_DOUBLE_EQ(metres.data.Velocity(), 5.14444444442386);
}

TEST(LiveSentence, RMCVoidLosesTheFixAndKeepsTheValues) {
    LiveReceiver r;
    r.parse(kRMC);
    r.changes.clear();
    r.clock.setSeconds(7);
    // A V status drops the lock but keeps the last speed. It stamps the change time from the clock
    // and reports fix, then position.
    r.parse(nmeaSentence("GPRMC,123520,V,,,,,,,230394,,"));
    EXPECT_FALSE(r.data.Locked());
    EXPECT_DOUBLE_EQ(r.data.Velocity(), 16.87809857094443);
    EXPECT_DOUBLE_EQ(r.data.LastChangeMicroseconds(), 7e6);
    EXPECT_EQ(r.changes, (std::vector<std::string>{"fix", "position"}));
    r.changes.clear();
    // An empty status field is neither A nor V, and it changes nothing.
    r.parse(nmeaSentence("GPRMC,123520,,4807.038,N,01131.000,E,10,084.4,230394,003.1,W"));
    EXPECT_TRUE(r.changes.empty());
}

// A noisy line passes a corrupted sentence's checksum one time in 256, and a bare "*" has none to pass: a fix
// no receiver can report loses the fix as a void RMC does, keeping the last values, and a GGA that gives one
// changes nothing, as one without a fix quality.
TEST(LiveSentence, FixesNoReceiverCanReportAreNoFixes) {
    // Each line is otherwise a valid fix. The faults are speeds of 1e300, -5 and nan, headings of
    // 1e300 and -720, and a latitude of 99 degrees 90 minutes, written by hand with a bare "*".
    for (const QByteArray& rmc :
         {nmeaSentence("GPRMC,123520,A,4807.038,N,01131.000,E,1e300,45.0,230394,003.1,W"),
          nmeaSentence("GPRMC,123520,A,4807.038,N,01131.000,E,-5.0,45.0,230394,003.1,W"),
          nmeaSentence("GPRMC,123520,A,4807.038,N,01131.000,E,nan,45.0,230394,003.1,W"),
          nmeaSentence("GPRMC,123520,A,4807.038,N,01131.000,E,10,1e300,230394,003.1,W"),
          nmeaSentence("GPRMC,123520,A,4807.038,N,01131.000,E,10,-720.0,230394,003.1,W"),
          QByteArray("$GPRMC,123520,A,9990.0000,N,01131.000,E,10,084.4,230394,003.1,W*")}) {
        LiveReceiver r;
        r.parse(kRMC);
        r.changes.clear();
        r.parse(rmc);
        EXPECT_FALSE(r.data.Locked()) << rmc.constData();
        EXPECT_DOUBLE_EQ(r.data.Velocity(), 16.87809857094443) << rmc.constData();
        EXPECT_DOUBLE_EQ(r.data.Heading(), 84.4) << rmc.constData();
        EXPECT_DOUBLE_EQ(r.data.Latitude(), 48 + 7.038 / 60) << rmc.constData();
        EXPECT_EQ(r.changes, (std::vector<std::string>{"fix", "position"})) << rmc.constData();
    }
    // A longitude with 99.99 minutes and altitudes of 1e300 and -1500 m leave the last GGA's
    // values in place and report nothing.
    for (const QByteArray& gga :
         {nmeaSentence("GPGGA,123520,4916.45,N,99999.99,W,1,08,0.9,545.4,M,46.9,M,,"),
          nmeaSentence("GPGGA,123520,4916.45,N,12311.12,W,1,08,0.9,1e300,M,46.9,M,,"),
          nmeaSentence("GPGGA,123520,4916.45,N,12311.12,W,1,08,0.9,-1500,M,46.9,M,,")}) {
        LiveReceiver r;
        r.parse(kGGA);
        r.changes.clear();
        r.parse(gga);
        EXPECT_DOUBLE_EQ(r.data.Longitude(), -123.18533333333333) << gga.constData();
        EXPECT_DOUBLE_EQ(r.data.Altitude(), 1789.3700787330001) << gga.constData();
        EXPECT_TRUE(r.changes.empty()) << gga.constData();
    }
}

TEST(LiveSentence, LinesThatFailTheCheckChangeNothing) {
    QByteArray wrongSum = kRMC;
    // Replaces the last checksum character with a different one, so the sum no longer matches.
    wrongSum[wrongSum.size() - 1] = wrongSum.back() == '0' ? '1' : '0';
    // The cases are an empty line, an empty body, a bad sum with and without leading junk, a
    // missing "*", a trailing space, and a GGA cut off before its "*". None of them reaches the
    // delegates or the unrecognised handler.
    const QByteArray rejected[] = {
        "",
        "$*",
        wrongSum,
        "junk" + wrongSum,
        kRMC.first(kRMC.size() - 3), // no "*"
        kRMC + " ",                  // a space after the checksum
        "$GPGGA,123519,4916.45,N,12311.12,W,1,08,0.9,545.4,M,46.9,M,,",
    };
    for (const QByteArray& line : rejected) {
        LiveReceiver r;
        r.parse(line);
        EXPECT_FALSE(r.data.Locked()) << line.constData();
        EXPECT_TRUE(r.changes.empty()) << line.constData();
        EXPECT_TRUE(r.unrecognised.isEmpty()) << line.constData();
    }
    LiveReceiver r;
    // Text before the "$" is skipped when the sentence itself checks.
    r.parse("noise before" + kRMC);
    EXPECT_TRUE(r.data.Locked());
}

TEST(LiveSentence, GSAInModeAGivesThePrecision) {
    LiveReceiver r;
    // In mode A, the horizontal dilution is the middle of the three trailing values, 1.3. The mode
    // M line after it is ignored entirely.
    r.parse("$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*");
    EXPECT_DOUBLE_EQ(r.data.HorizDilution(), 1.3);
    EXPECT_EQ(r.changes, std::vector<std::string>{"precision"});
    r.changes.clear();
    r.parse("$GPGSA,M,3,04,05,,09,12,,,24,,,,,2.5,1.9,2.1*");
    EXPECT_DOUBLE_EQ(r.data.HorizDilution(), 1.3);
    EXPECT_TRUE(r.changes.empty());
}

TEST(LiveSentence, GSVCycleReportsTheSatellitesInViewOnceComplete) {
    LiveReceiver r;
    r.parse(kGGA);
    r.changes.clear();
    EXPECT_EQ(r.data.NumSatellites(), 8);
    for (int message = 1; message <= 3; ++message) {
        // Each of the three messages claims 11 in view. The count shows from the first message,
        // but the satellites change is reported only once, after message 3.
        r.parse(nmeaSentence("GPGSV,3," + QByteArray::number(message) + ",11,03,03,111,00,04,15,270,00"));
        EXPECT_EQ(r.data.NumSatellites(), 11);
    }
    EXPECT_EQ(r.changes, std::vector<std::string>{"satellites"});
}

// A GSV's counts come from the wire and size a list: messages outside a believable cycle are passed over.
TEST(LiveSentence, GSVWithImpossibleCountsIsIgnored) {
    LiveReceiver r;
    r.parse(kGGA);
    r.changes.clear();
    // The counts are a total too large, a message number above its total, message zero, negatives,
    // and 33 messages. The GGA's 8 satellites stay.
    for (const char* counts : {"99999999,1", "3,4", "3,0", "-2,-1", "33,33"}) {
        r.parse(nmeaSentence(QByteArray("GPGSV,") + counts + ",11"));
        EXPECT_EQ(r.data.NumSatellites(), 8) << counts;
    }
    EXPECT_TRUE(r.changes.empty());
}

// A sentence too short for its fields cannot be read; the receiver goes on with the next line.
TEST(LiveSentence, ShortSentencesAreSkippedAndTheReceiverGoesOn) {
    LiveReceiver r;
    // Each sentence stops before a field its parser needs.
    r.parse(nmeaSentence("GPGGA,123519,4916.45,N,12311.12,W,1,08,0.9"));
    r.parse(nmeaSentence("GPRMC,123519,A,4807.038,N"));
    r.parse(nmeaSentence("GPGSA,A,3"));
    r.parse(nmeaSentence("GPGSV,3"));
    EXPECT_FALSE(r.data.Locked());
    EXPECT_TRUE(r.changes.empty());
    r.parse(kRMC);
    EXPECT_TRUE(r.data.Locked());
}

// Each unrecognised sentence name is told once, whatever its letter case, in printable characters and cut
// short; the logger's QTM is ignored.
TEST(LiveSentence, UnrecognisedSentencesAreToldOncePerName) {
    LiveReceiver r;
    r.parse("$HELLO*");
    r.parse(nmeaSentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
    r.parse(nmeaSentence("gpvtg,055.0,T,034.4,M,005.5,N,010.2,K"));
    r.parse(nmeaSentence("GNGGA,123519,4916.45,N,12311.12,W,1,08,0.9,545.4,M,46.9,M,,"));
    r.parse(nmeaSentence("MQGGA,1,2"));
    r.parse(nmeaSentence("MQQTM,1,2"));
    // Control and high bytes show as "?" and letters are upper-cased. A 40-character name is cut
    // to 16 with "...", and the empty name in "$,1,2*" is not told. Lowercase gpvtg folds into
    // GPVTG, and MQQTM is passed over.
    r.parse("$\x01\xffp\tx,1*");
    r.parse("$" + QByteArray(40, 'A') + ",1*");
    r.parse("$,1,2*");
    EXPECT_EQ(r.unrecognised,
              (QStringList{"HELLO", "GPVTG", "GNGGA", "MQGGA", "??P?X", "AAAAAAAAAAAAAAAA..."}));
    EXPECT_FALSE(r.data.Locked());
}

// Line noise makes a new name of almost every line: the names remembered, and so those told, are bounded.
TEST(LiveSentence, LineNoiseTellsABoundedNumberOfNames) {
    LiveReceiver r;
    // Each i gives a distinct name such as N0 or N1. Three times the cap are sent, but only the
    // cap are told.
    for (qsizetype i = 0; i < 3 * NMEAData::kMaxUnrecognisedNames; ++i) {
        r.parse("$N" + QByteArray::number(i) + ",1*");
    }
    EXPECT_EQ(r.unrecognised.size(), NMEAData::kMaxUnrecognisedNames);
}
