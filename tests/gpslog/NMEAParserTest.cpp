/*
 * Checks NMEAParser's ParseLine and DistAndHeadingBetweenPoints against hand-built lines: framing
 * and checksums, GGA, RMC, GSA and GSV fields, the limits past which a fix is refused, truncated
 * sentences, and the logger sentences MQGGA, MQGGG, MQVTG and MQQTM. ParseLine takes a line, a
 * unit choice, a vector of earlier sentences, a calc level it may rewrite, a clock date and
 * optionally which sentences are wanted, and returns an optional sentence. Logger sentences after
 * an MQGGA return nothing and instead fill in the record at the back of the vector. The nmea
 * helper supplies "$", "*" and a valid two-digit checksum for each body.
 */
#include "gpslog/NMEAParser.h"
#include "GpsLogFixtures.h"
#include "platform/NumberText.h"
#include "platform/RuntimeException.h"

#include "support/GTestPrinters.h"
#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

using namespace NMEAParser;

namespace {

// Clock date handed to every ParseLine: it supplies the day for sentences without a date and the
// century for a two-digit RMC year, so 94 read during 2012 becomes 2094.
const QDate kToday(2012, 6, 15);

// Holds the calc level as it stands after the call, because ParseLine can rewrite the level it is
// handed.
struct ParseResult {
    std::optional<NMEASentence> sentence;
    CalcLevelType calcLevel = kCalcFromPositions;
};

// Each call starts from an empty history, so logger sentences that need a preceding MQGGA find
// nothing to join here; the logger tests call ParseLine with their own vector instead.
ParseResult parse(const QByteArray& line, UnitType units = kUnitsFeet,
                  CalcLevelType calcLevel = kCalcFromPositions) {
    std::vector<NMEASentence> earlier;
    ParseResult result;
    result.calcLevel = calcLevel;
    result.sentence = ParseLine(line, units, earlier, result.calcLevel, kToday);
    return result;
}

// Sentence dates are milliseconds since the epoch; reading them as UTC keeps the comparisons
// independent of the local time zone.
QDateTime utc(qint64 msecs) {
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// Checksum 39 and HDOP 1.3 (the middle of the three trailing dilutions) are what the framing loop
// expects of every accepted variant.
const QByteArray kGsa = "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39";

// Text before the first "$" is skipped, but anything after the two checksum digits, even a space
// or line end, refuses the line. Lower-casing a whole line keeps its checksum when the body holds
// an even number of letters: each letter flips bit 0x20, and "GPGSA,A" has six.
TEST(NMEAParserTest, FramingAndChecksum) {
    struct Case {
        QByteArray line;
        bool valid;
    } cases[] = {
        {kGsa, true},
        {"noise before " + kGsa, true},
        {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*38", false}, // checksum differs
        {kGsa + " ", false},
        {kGsa + "\r", false},
        {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*", true}, // bare form, no checksum test
        {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1", false},
        {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*3", false},
        {"$gpgsa,a,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*", true},   // names and letters ignore case
        {"$GPGSA,M,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*", false},  // manual selection mode is not read
        {"GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39", false}, // no "$"
        {"$*00", false},                                           // empty body
        {"$GPGSA*", false},                                        // body without ","
        {nmea("GPXYZ,1,2"), false},                                // not in the table
        {nmea("GNRMC,120213.000,A,5957.0062,N,01100.6429,E,0.00,0.00,310722,,"), false}, // talker GP only
        {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*3z", false}, // checksum is not hexadecimal
        {"$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39"
         "\n",
         false},
    };
    for (const Case& c : cases) {
        const ParseResult r = parse(c.line);
        EXPECT_EQ(r.sentence.has_value(), c.valid) << c.line.toStdString();
        if (r.sentence) {
            // Every accepted case is the same GSA, so HDOP reading 1.3 shows that leading noise or
            // lower case did not shift the fields.
            EXPECT_DOUBLE_EQ(*r.sentence->horizDilution, 1.3);
        }
    }
    // A "$" inside the body is an ordinary character of the checksum.
    EXPECT_TRUE(parse(nmea("GPGSA,A,$,,,,,,,,,,,,,,0.9")).sentence.has_value());
    // Lower-case checksum digits read the same.
    EXPECT_TRUE(parse(nmea("GPGSA,A,3,,,,,,,,,,,,,,1.0").toLower()).sentence.has_value());
}

// The fix-quality field decides whether a GGA is kept: 0, 9, a two-digit value and an empty field
// give no sentence, while 1, 6 and 8 give a locked one.
TEST(NMEAParserTest, GgaFields) {
    // %1 is the fix quality and %2 the altitude unit; the lambda copies base because
    // QByteArray::replace edits in place.
    const QByteArray base = "GPGGA,123519,4807.038,N,01131.000,E,%1,08,0.9,545.4,%2,46.9,M,,";
    auto gga = [&](const char* fix, const char* altitudeUnit = "M") {
        return nmea(QByteArray(base).replace("%1", fix).replace("%2", altitudeUnit));
    };
    for (const char* fix : {"0", "9", "01", ""}) {
        EXPECT_FALSE(parse(gga(fix)).sentence) << fix;
    }
    for (const char* fix : {"1", "6", "8"}) {
        const auto s = parse(gga(fix)).sentence;
        ASSERT_TRUE(s) << fix;
        EXPECT_TRUE(*s->locked);
    }
    const NMEASentence s = *parse(gga("1")).sentence;
    EXPECT_EQ(s.key, "GPGGA");
    EXPECT_EQ(utc(*s.date), QDateTime(kToday, QTime(12, 35, 19), Qt::UTC));
    // Positions are ddmm.mmm: 48 + 7.038 / 60 = 48.1173.
    EXPECT_DOUBLE_EQ(*s.latitude, 48.1173);
    EXPECT_DOUBLE_EQ(*s.longitude, 11 + 31.0 / 60);
    EXPECT_EQ(*s.numSatellites, 8);
    EXPECT_DOUBLE_EQ(*s.horizDilution, 0.9);
    // Feet are the default unit, so metres are multiplied by 3.280839895.
    EXPECT_DOUBLE_EQ(*s.altitude, 545.4 * 3.280839895);
    EXPECT_FALSE(s.heading || s.velocity);
    EXPECT_DOUBLE_EQ(*parse(gga("1"), kUnitsMetres).sentence->altitude, 545.4);
    // An altitude given in feet is not converted; it reads as 0.
    EXPECT_EQ(*parse(gga("1", "F")).sentence->altitude, 0);
    // An empty geoid-separation field also gives altitude 0, although the altitude itself is in
    // metres.
    EXPECT_EQ(*parse(nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,")).sentence->altitude,
              0);
    // The fraction of the time field is not used.
    EXPECT_EQ(*parse(nmea("GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")).sentence->date,
              *s.date);

    // In a GGA, empty hemisphere letters read as south and west, unlike the logger record, where
    // only "S" negates.
    struct Hemisphere {
        const char* north;
        const char* east;
        double latitude;
        double longitude;
    } hemispheres[] = {{"N", "E", 48.1173, 11.516666666666667},
                       {"S", "W", -48.1173, -11.516666666666667},
                       {"", "", -48.1173, -11.516666666666667}};
    for (const Hemisphere& h : hemispheres) {
        const auto line = nmea(QByteArray("GPGGA,123519,4807.038,") + h.north + ",01131.000," + h.east +
                               ",1,08,0.9,1,M,1,M,,");
        const NMEASentence hs = *parse(line).sentence;
        EXPECT_DOUBLE_EQ(*hs.latitude, h.latitude) << line.toStdString();
        EXPECT_DOUBLE_EQ(*hs.longitude, h.longitude) << line.toStdString();
    }
}

// An RMC raises the level to kCalcFromRMC. Speed comes from knots: 22.4 × 1.687809857094443 ≈
// 37.807 ft/s, or 22.4 × 0.514444… ≈ 11.524 m/s.
TEST(NMEAParserTest, RmcFields) {
    const QByteArray line = nmea("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    const ParseResult feet = parse(line);
    ASSERT_TRUE(feet.sentence);
    EXPECT_EQ(feet.calcLevel, kCalcFromRMC);
    EXPECT_TRUE(*feet.sentence->locked);
    EXPECT_NEAR(*feet.sentence->velocity, 37.80694079891552, 1e-12);
    EXPECT_DOUBLE_EQ(*feet.sentence->heading, 84.4);
    EXPECT_DOUBLE_EQ(*feet.sentence->latitude, 48.1173);
    // The century comes from the clock's year: 94 read during 2012 is 2094.
    EXPECT_EQ(utc(*feet.sentence->date), QDateTime(QDate(2094, 3, 23), QTime(12, 35, 19), Qt::UTC));
    // The date came from the sentence, not from the clock.
    EXPECT_FALSE(feet.sentence->dateFromClock);
    EXPECT_NEAR(*parse(line, kUnitsMetres).sentence->velocity, 11.523555555509446, 1e-12);

    // A lower-case "v" is a void status: the sentence is kept but unlocked and without date,
    // position or speed, and a level handed in as kCalcFromQTM stays as it is.
    const ParseResult noFix = parse(nmea("GPRMC,123519,v"), kUnitsFeet, kCalcFromQTM);
    ASSERT_TRUE(noFix.sentence);
    EXPECT_EQ(noFix.calcLevel, kCalcFromQTM);
    EXPECT_FALSE(*noFix.sentence->locked);
    EXPECT_FALSE(noFix.sentence->date || noFix.sentence->latitude || noFix.sentence->velocity);

    // A status other than A or V gives no sentence at all.
    EXPECT_FALSE(parse(nmea("GPRMC,123519,X,4807.038,N,01131.000,E,022.4,084.4,230394,,")).sentence);
    // Empty speed and course fields read as 0.
    const ParseResult standing = parse(nmea("GPRMC,123519,A,4807.038,N,01131.000,E,,,230394,003.1,W"));
    ASSERT_TRUE(standing.sentence);
    EXPECT_TRUE(*standing.sentence->locked);
    EXPECT_EQ(*standing.sentence->velocity, 0.0);
    EXPECT_EQ(*standing.sentence->heading, 0.0);

    // A calendar date that does not exist is no fix.
    EXPECT_FALSE(parse(nmea("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,231394,,")).sentence);
}

// A corrupted line that passes its checksum (one in 256), or a sentence with a bare "*", reads as any number.
// A position off the globe or with 60 minutes of arc or more, a speed that is no number, negative or beyond
// any vehicle, a course that is no bearing or an altitude no receiver reports is no fix: an RMC says no more
// than a void one, a GGA or a logger record gives nothing. The globe's edges, the fastest vehicles, due north
// either way round and the lowest and highest altitudes still read.
TEST(NMEAParserTest, FixesNoReceiverCanReportAreNoFixes) {
    // Latitude may reach 90°00' and longitude 180°00' inclusive, and minutes must stay below 60.
    struct Position {
        QByteArray latitude, north, longitude, east;
        bool fix;
    } positions[] = {
        {"4807.038", "N", "01131.000", "E", true},
        {"9000.000", "S", "18000.000", "W", true},
        {"8959.9999", "N", "17959.9999", "E", true},
        {"9990.0000", "N", "01131.000", "E", false}, // 99 degrees 90 minutes
        {"9000.001", "S", "01131.000", "E", false},
        {"4860.000", "N", "01131.000", "E", false},
        {"4807.038", "N", "18000.001", "W", false},
        {"4807.038", "N", "01160.000", "E", false},
        {"4807.038", "N", "99999.999", "E", false},
    };
    // Each position goes through three sentence kinds: an RMC is still returned but unlocked and
    // without a position, while a GGA and a logger MQGGA return nothing.
    for (const Position& c : positions) {
        const QByteArray position = c.latitude + "," + c.north + "," + c.longitude + "," + c.east;
        const auto rmc = parse(nmea("GPRMC,123519,A," + position + ",022.4,084.4,230394,,")).sentence;
        ASSERT_TRUE(rmc) << position.constData();
        EXPECT_EQ(*rmc->locked, c.fix) << position.constData();
        EXPECT_EQ(rmc->latitude.has_value(), c.fix) << position.constData();
        const auto gga = parse(nmea("GPGGA,123519," + position + ",1,08,0.9,545.4,M,46.9,M,,")).sentence;
        EXPECT_EQ(gga.has_value(), c.fix) << position.constData();
        // The logger MQGGA ends at the geoid unit, without the two trailing fields of a GPGGA.
        const auto logger = parse(nmea("MQGGA,123519," + position + ",1,08,0.9,545.4,M,46.9,M")).sentence;
        EXPECT_EQ(logger.has_value(), c.fix) << position.constData();
    }
    // Speed is accepted up to 1000 knots inclusive (1000 × 1.687809857094443 ≈ 1687.81 ft/s) and
    // course from 0 to 360 inclusive; "-0" counts as zero.
    struct Motion {
        QByteArray knots, course;
        bool fix;
        // The zero defaults serve the {"0", "0"} case, where a fix still expects 0 speed and
        // heading.
        double feetPerSecond = 0, heading = 0; // for a fix
    } motions[] = {
        {"1000", "084.4", true, 1687.809857094443, 84.4},
        {"0", "0", true},
        {"-0", "360", true, 0, 360},
        {"22.4", "359.9", true, 37.80694079891552, 359.9},
        {"1000.001", "084.4", false},
        {"1e300", "084.4", false},
        {"1e308", "084.4", false}, // infinite in feet per second
        {"-1000", "084.4", false},
        {"-5.0", "084.4", false},
        {"-0.01", "084.4", false},
        {"-1e300", "084.4", false},
        {"nan", "084.4", false},
        {"inf", "084.4", false},
        {"1e400", "084.4", false}, // too large for a Double
        {"fast", "084.4", false},
        {"22.4", "360.1", false},
        {"22.4", "-0.1", false},
        {"22.4", "-720.0", false},
        {"22.4", "1e300", false},
        {"22.4", "nan", false},
        {"22.4", "1e999", false},
        {"22.4", "north", false},
    };
    for (const Motion& c : motions) {
        const std::string what = (c.knots + " kn, " + c.course).toStdString();
        const auto rmc =
            parse(nmea("GPRMC,123519,A,4807.038,N,01131.000,E," + c.knots + "," + c.course + ",230394,,"))
                .sentence;
        ASSERT_TRUE(rmc) << what;
        EXPECT_EQ(*rmc->locked, c.fix) << what;
        EXPECT_EQ(rmc->velocity.has_value(), c.fix) << what;
        EXPECT_EQ(rmc->heading.has_value(), c.fix) << what;
        if (c.fix) {
            EXPECT_NEAR(*rmc->velocity, c.feetPerSecond, 1e-12) << what;
            EXPECT_EQ(*rmc->heading, c.heading) << what;
        }
        // The same limits hold for the logger MQVTG in both units; the record is pre-keyed
        // "MQGGA/MQGGG" so the VTG is taken as the third sentence of a record.
        for (const UnitType units : {kUnitsFeet, kUnitsMetres}) {
            CalcLevelType level = kCalcFromPositions;
            std::vector<NMEASentence> record(1);
            record.back().key = "MQGGA/MQGGG";
            // MQVTG fields: course, "T" for a true course, four skipped fields, speed, then the
            // unit letter, here "N" for knots.
            ParseLine(nmea("MQVTG," + c.course + ",T,,,,," + c.knots + ",N"), units, record, level, kToday);
            EXPECT_EQ(record.back().velocity.has_value(), c.fix) << what;
            EXPECT_EQ(record.back().heading.has_value(), c.fix) << what;
        }
    }
    // Altitude in metres is accepted from -1000 to 100000 inclusive, and an empty field is
    // accepted too.
    struct Altitude {
        QByteArray metres;
        bool fix;
    } altitudes[] = {
        {"545.4", true},    {"-1000", true},     {"100000", true}, {"", true},
        {"-1000.1", false}, {"100000.1", false}, {"1e300", false}, {"-1e300", false},
        {"nan", false},     {"inf", false},      {"1e400", false}, {"high", false},
    };
    for (const Altitude& c : altitudes) {
        const QByteArray position = "4807.038,N,01131.000,E,1,08,0.9," + c.metres;
        const auto gga = parse(nmea("GPGGA,123519," + position + ",M,46.9,M,,"), kUnitsMetres).sentence;
        EXPECT_EQ(gga.has_value(), c.fix) << c.metres.constData();
        if (gga) {
            EXPECT_EQ(*gga->altitude, leadingDouble(c.metres)) << c.metres.constData();
        }
        const auto logger = parse(nmea("MQGGA,123519," + position + ",M,46.9,M"), kUnitsMetres).sentence;
        EXPECT_EQ(logger.has_value(), c.fix) << c.metres.constData();
        // An altitude in another unit is not read from a GGA: it is no reason to pass over the fix.
        EXPECT_TRUE(parse(nmea("GPGGA,123519," + position + ",F,46.9,M,,")).sentence) << c.metres.constData();
    }
}

// GSV fields: sentence count, this sentence's index, satellites in view, then groups of four:
// number, elevation, azimuth and SNR.
TEST(NMEAParserTest, GsvSatellites) {
    const NMEASentence s =
        *parse("$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74").sentence;
    EXPECT_EQ(*s.satelliteListCount, 3);
    EXPECT_EQ(*s.satelliteListIndex, 1);
    ASSERT_EQ(s.satelliteList->size(), 4u);
    EXPECT_EQ((*s.satelliteList)[3].satNbr, 13);
    EXPECT_DOUBLE_EQ((*s.satelliteList)[3].satAzimuth, 292);

    // Satellite 03 has an empty SNR and is dropped, while 04 is kept; the "00" SNRs in the first
    // GSV are kept.
    const NMEASentence gap = *parse(nmea("GPGSV,3,2,11,03,03,111,,04,15,270,35")).sentence;
    ASSERT_EQ(gap.satelliteList->size(), 1u);
    EXPECT_EQ(gap.satelliteList->front().satNbr, 4);
    EXPECT_DOUBLE_EQ(gap.satelliteList->front().satSNR, 35);
    // Without any groups the list is still present, only empty.
    EXPECT_TRUE(parse(nmea("GPGSV,3,3,11")).sentence->satelliteList->empty());
}

// Truncated sentences throw OutOfBoundsException instead of returning nothing. In
// "GPGGA,1,2,3,4,5,1,…" the fix quality 1 passes, so the parser goes on to read fields that are
// missing.
TEST(NMEAParserTest, ShortSentencesRaise) {
    // Also when only sentences with speed and course are wanted.
    for (const Wanted wanted : {Wanted::kEverySentence, Wanted::kMotionSentences}) {
        for (const char* body : {"GPGGA,123519,4807.038,N,01131.000,E", "GPGGA,1,2,3,4,5,1,7,8,9,M",
                                 "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4", "GPGSA,A,3",
                                 "GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5", "GPGSV,3", "MQGGA,1,2,3,4,5,6,7,8,9",
                                 "MQGGG,1,2,3", "MQVTG,1,T,3", "MQQTM,1,2"}) {
            std::vector<NMEASentence> earlier;
            CalcLevelType level = kCalcFromPositions;
            EXPECT_THROW(ParseLine(nmea(body), kUnitsFeet, earlier, level, kToday, wanted),
                         OutOfBoundsException)
                << body;
        }
    }
    // Status "V" reads no further field.
    EXPECT_TRUE(parse(nmea("GPRMC,1,V")).sentence);
    // A short MQQTM has already named its speed source.
    CalcLevelType level = kCalcFromRMC;
    std::vector<NMEASentence> earlier;
    EXPECT_THROW(ParseLine(nmea("MQQTM,1,2"), kUnitsFeet, earlier, level, kToday), OutOfBoundsException);
    // The level is set to kCalcFromQTM before the throw, so a caller that catches the exception
    // still sees it changed.
    EXPECT_EQ(level, kCalcFromQTM);
}

// A reader that keeps only sentences with speed and course is spared the others once
// they are long enough for their parser; what it keeps is the same.
TEST(NMEAParserTest, MotionSentencesOnly) {
    // Only RMC sentences, void or locked, survive kMotionSentences; the others return nothing but
    // must still move the level as they would otherwise.
    struct Case {
        QByteArray line;
        bool motion;
    } cases[] = {
        {nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9"), false}, // just long enough
        {kGsa, false},
        {nmea("GPGSV,3,1,11"), false},
        {nmea("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), true},
        {nmea("GPRMC,123519,V"), true},
    };
    for (const Case& c : cases) {
        // Both calls share one history and neither pushes onto it, so each sees the same input.
        std::vector<NMEASentence> earlier;
        CalcLevelType everyLevel = kCalcFromPositions, motionLevel = kCalcFromPositions;
        const auto every = ParseLine(c.line, kUnitsFeet, earlier, everyLevel, kToday, Wanted::kEverySentence);
        const auto motion =
            ParseLine(c.line, kUnitsFeet, earlier, motionLevel, kToday, Wanted::kMotionSentences);
        ASSERT_TRUE(every) << c.line.constData();
        EXPECT_EQ(bool(motion), c.motion) << c.line.constData();
        EXPECT_EQ(motionLevel, everyLevel) << c.line.constData();
        if (motion) {
            EXPECT_EQ(motion->key, every->key);
            EXPECT_EQ(motion->date, every->date);
            EXPECT_EQ(motion->velocity, every->velocity);
        }
    }
}

// Field numbers read exactly as the general number reading reads them, the usual short
// decimals included.
TEST(NMEAParserTest, FieldNumbersReadLikeNumberText) {
    // The elevation of a one-satellite GSV must equal leadingDouble of the same text, even partial
    // or malformed text such as "5a" or "1.2.3".
    for (const QByteArray text :
         {"0", "-0", "0.1", "4807.038", "-11.5166", "12.", ".5", "999999999999999", "123456789.012345",
          "1234567890123456", "0.30000000000000004", "1e3", "+5", "5a", "-", ".", "--1", "1.2.3"}) {
        const auto gsv = parse(nmea("GPGSV,1,1,01,07," + text + ",120,40")).sentence;
        ASSERT_TRUE(gsv && gsv->satelliteList && gsv->satelliteList->size() == 1) << text.constData();
        const double read = gsv->satelliteList->front().satElevation;
        EXPECT_EQ(read, leadingDouble(text)) << text.constData();
        // EXPECT_EQ treats -0 and 0 as equal; comparing signbit catches "-0" read as positive
        // zero.
        EXPECT_EQ(std::signbit(read), std::signbit(leadingDouble(text))) << text.constData();
    }
}

// The caller pushes the returned MQGGA; the later MQGGG and MQVTG return nothing and update
// earlier.back(), adding to its key. Each stage is taken only once and only in order GGA, GGG,
// VTG.
TEST(NMEAParserTest, LoggerRecordJoinsThreeSentences) {
    CalcLevelType level = kCalcFromPositions;
    std::vector<NMEASentence> earlier;
    auto feed = [&](const QByteArray& body) {
        return ParseLine(nmea(body), kUnitsFeet, earlier, level, kToday);
    };

    earlier.push_back(*feed("MQGGA,123519.25,4807.038,,01131.000,W,1,08,0.9,545.4,F,46.9,M"));
    // The reference stays valid only because nothing else is pushed onto earlier after this point.
    const NMEASentence& record = earlier.back();
    // MQGGA carries no date, so the day is kToday, and the .25 fraction is kept as 250 ms, whereas
    // a GPGGA drops it.
    EXPECT_EQ(utc(*record.date), QDateTime(kToday, QTime(12, 35, 19, 250), Qt::UTC));
    EXPECT_TRUE(record.dateFromClock);
    EXPECT_DOUBLE_EQ(*record.latitude, 48.1173); // only "S" negates
    EXPECT_DOUBLE_EQ(*record.longitude, -11.516666666666667);
    // With unit "F" and kUnitsFeet the altitude stays 545.4.
    EXPECT_DOUBLE_EQ(*record.altitude, 545.4);

    EXPECT_FALSE(feed("MQVTG,84.4,T,,,,,36.0,K")); // out of order: changes nothing
    EXPECT_EQ(record.key, "MQGGA");
    EXPECT_FALSE(feed("MQGGG,45000000,0.25,-0.5,1.0"));
    EXPECT_EQ(record.key, "MQGGA/MQGGG");
    // The values from the first MQGGG remain, so a second MQGGG does not overwrite them.
    EXPECT_FALSE(feed("MQGGG,45000000,9,9,9")); // a second one finds the record past that state
    EXPECT_DOUBLE_EQ(*record.accelLat, 0.25);
    EXPECT_DOUBLE_EQ(*record.accelLong, -0.5);
    EXPECT_DOUBLE_EQ(*record.accelVert, 1.0);
    EXPECT_FALSE(feed("MQVTG,84.4,M,,,,,36.0,K")); // magnetic course: ignored
    EXPECT_EQ(record.key, "MQGGA/MQGGG");
    EXPECT_FALSE(feed("MQVTG,84.4,T,,,,,36.0,K"));
    EXPECT_EQ(record.key, "MQGGA/MQGGG/MQVTG");
    EXPECT_DOUBLE_EQ(*record.heading, 84.4);
    EXPECT_DOUBLE_EQ(*record.velocity, 36.0 * 0.9113444152814232); // 36 km/h = 10 m/s = 32.8 ft/s
    // Logger sentences leave the calc level untouched.
    EXPECT_EQ(level, kCalcFromPositions);
}

// The unit letter is read without regard to case: K is km/h and N is knots, and an empty letter
// leaves the number unconverted, so 36 stays 36.
TEST(NMEAParserTest, LoggerSpeedByUnitLetter) {
    struct Case {
        const char* unit;
        UnitType units;
        double expected;
    } cases[] = {{"K", kUnitsFeet, 36 * 0.9113444152814232},
                 {"k", kUnitsMetres, 10.0},
                 {"N", kUnitsFeet, 36 * 1.687809857094443},
                 {"N", kUnitsMetres, 36 * 0.514444444442386},
                 {"", kUnitsFeet, 36}};
    for (const Case& c : cases) {
        CalcLevelType level = kCalcFromPositions;
        std::vector<NMEASentence> earlier(1);
        earlier.back().key = "MQGGA/MQGGG";
        ParseLine(nmea(QByteArray("MQVTG,10,T,,,,,36,") + c.unit), c.units, earlier, level, kToday);
        EXPECT_NEAR(*earlier.back().velocity, c.expected, 1e-9) << c.unit;
    }
}

// MQQTM coordinates count 1/600000 of a degree: 28870380 / 600000 = 48.1173 and -6909000 / 600000
// = -11.515. Accelerations count 1/1024: 1024 reads as 1.0 and -512 as -0.5. The level moves from
// kCalcFromRMC to kCalcFromQTM.
TEST(NMEAParserTest, LoggerCompactSentence) {
    const ParseResult r =
        parse(nmea("MQQTM,0,123519.25,28870380,-6909000,0,0,0,1024,-512,0"), kUnitsFeet, kCalcFromRMC);
    ASSERT_TRUE(r.sentence);
    EXPECT_EQ(r.calcLevel, kCalcFromQTM);
    EXPECT_EQ(utc(*r.sentence->date), QDateTime(kToday, QTime(12, 35, 19, 250), Qt::UTC));
    EXPECT_DOUBLE_EQ(*r.sentence->latitude, 48.1173);
    EXPECT_DOUBLE_EQ(*r.sentence->longitude, -11.515);
    // The longitudinal value precedes the lateral one in the field order.
    EXPECT_DOUBLE_EQ(*r.sentence->accelLong, 1.0);
    EXPECT_DOUBLE_EQ(*r.sentence->accelLat, -0.5);
    EXPECT_DOUBLE_EQ(*r.sentence->accelVert, 0.0);
    EXPECT_FALSE(r.sentence->velocity || r.sentence->heading);
    // Hundredths of a second are rounded, not truncated.
    const auto hundredth = parse(nmea("MQGGA,123519.01,4807.038,N,01131.000,E,1,08,0.9,1,M,1,M")).sentence;
    // .01 s becomes 10 ms; truncating a binary 19.01 could give 9.
    EXPECT_EQ(utc(*hundredth->date).time(), QTime(12, 35, 19, 10));
}

// Distance is along a sphere of radius 6371000 m: one degree is 6371000 × π / 180 ≈ 111194.93 m,
// or ≈ 364812.75 ft at 0.3048 m per foot. Heading is in radians from north, with east positive and
// west negative.
TEST(NMEAParserTest, DistanceAndHeading) {
    struct Case {
        double lat2, lon2;
        UnitType units;
        double distance, heading;
    } cases[] = {
        {0, 1, kUnitsMetres, 111194.92664455873, M_PI / 2},
        {0, 1, kUnitsFeet, 364812.75145654, M_PI / 2},
        {1, 0, kUnitsMetres, 111194.92664455873, 0},
        {-1, 0, kUnitsMetres, 111194.92664455873, M_PI},
        {0, -1, kUnitsMetres, 111194.92664455873, -M_PI / 2},
        {0, 1, UnitType(2), 0, M_PI / 2},
        {0, 0, kUnitsMetres, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting at 99 shows that every case writes the heading, including zero distance, where
        // it must become 0.
        double heading = 99;
        // For UnitType(2) the distance is 0, yet the heading is still computed as π/2.
        const double distance = DistAndHeadingBetweenPoints(0, 0, c.lat2, c.lon2, c.units, heading);
        EXPECT_NEAR(distance, c.distance, 1e-3) << c.lat2 << "," << c.lon2;
        EXPECT_NEAR(heading, c.heading, 1e-12);
    }
    double heading = 0;
    // Two identical points away from the origin must give exactly 0, with no rounding residue.
    EXPECT_EQ(DistAndHeadingBetweenPoints(33.123456789, -117.5, 33.123456789, -117.5, kUnitsFeet, heading),
              0);
}

} // namespace
