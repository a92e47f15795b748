/*
 * Checks how date parts become a session date. composeSessionDate rolls months, days and hours
 * that are out of range over as a calendar does. It falls back to a base date when the rolled
 * result leaves years 1 to 9999. The readers that parse dates must keep huge hours from
 * overflowing and must roll numeric months into the year. loadedDate runs a whole read of a file
 * and returns the session date it ends with.
 */
#include "ReaderTestSupport.h"

#include "ScopedPrefs.h"
#include "fixtures/GrrFixture.h"
#include "fixtures/TextFixtures.h"
#include "readers/ReaderText.h"
#include "readers/edelbrock/EdelbrockQuikData.h"
#include "readers/gtac/gtacData.h"
#include "readers/gtechpro/GTPExportAccelData.h"
#include "readers/gtechpro/GTPRRAccelData.h"
#include "readers/traqmate/TraqmateData.h"

#include <gtest/gtest.h>

namespace {

// The fallback passed to composeSessionDate; a case expecting it shows that the parts were
// refused.
const QDateTime kBase(QDate(2020, 5, 20), QTime(10, 0));

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// An unrecognised file yields an invalid QDateTime, which none of the expected dates equals.
template <class Reader> QDateTime loadedDate(const QByteArray& bytes) {
    ScopedPrefs prefs;
    TempFile file(bytes);
    auto reader = loadFile<Reader>(file);
    return reader ? reader->SessionDate() : QDateTime();
}

} // namespace

TEST(SessionDate, OutOfRangePartsRollOverAsACalendarDoes) {
    struct Case {
        DateParts parts;
        QDateTime expected;
    };
    // Worked roll-over: February 30, 2007 is March 2, and hour 25 adds a day and an hour, giving
    // March 3 at 01:00; month -11 of 2007 counts twelve months back from January, to January 2006.
    // The 12-hour case adds 12 to the largest int32 hour and must neither overflow nor land in
    // range, so the base stays.
    const Case cases[] = {
        {{.year = 2007, .month = 13, .day = 15}, at(2008, 1, 15)},
        {{.year = 2007, .month = 0, .day = 15}, at(2006, 12, 15)},
        {{.year = 2007, .month = -11, .day = 1}, at(2006, 1, 1)},
        {{.year = 2007, .month = 25, .day = 1}, at(2009, 1, 1)},
        {{.year = 2007, .month = 2, .day = 30, .hour = 25}, at(2007, 3, 3, 1)},
        // An unknown month name keeps the base's month.
        {{.year = 2007, .month = std::nullopt, .day = 2}, at(2007, 5, 2)},
        {{.year = 9999, .month = 12, .day = 31, .hour = 23}, at(9999, 12, 31, 23)},
        // A year outside 1 to 9999 once rolled over is no recording's: the base stays.
        {{.year = 9999, .month = 13, .day = 1}, kBase},
        {{.year = 1, .month = 0, .day = 1}, kBase},
        {{.year = 0, .month = 5, .day = 1}, kBase},
        {{.year = 9999, .month = 12, .day = 32}, kBase},
        {{.year = 2007, .month = 1, .day = 1, .hour = hourOn12HourClock(2147483647, u"PM")}, kBase},
        {{.year = -2147483647, .month = -2147483647}, kBase},
        {{.year = 2147483647, .month = 2147483647, .day = 2147483647}, kBase},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(composeSessionDate(kBase, c.parts), c.expected)
            << c.parts.year << "-" << c.parts.month.value_or(-1) << "-" << c.parts.day << " " << c.parts.hour;
    }
}

// A ten-digit hour saturates at the largest Int32; adding 12 for PM must not overflow
// (the sanitizers stop the test where it does), and the date stays the reader's own.
TEST(SessionDate, ASaturatedHourAfterNoonIsReadWithoutOverflow) {
    const QByteArray hour = "99999999999";
    GtpExportFixture gtp;
    gtp.dataLines << "0.00,3000,0.10,0.00"
                  << "0.05,3100,0.20,0.01";
    gtp.dateText = "Aug 15 2004 " + hour + ":04:05 PM";
    EdelbrockFixture edelbrock;
    edelbrock.dataLines << EdelbrockFixture::dataLine(3000, 10, 0.1, 0)
                        << EdelbrockFixture::dataLine(3100, 11, 0.2, 0);
    edelbrock.dateText = "Wed Aug 15 2007 " + hour + ":04 PM";
    // The first pass reads the PM texts and the second the AM ones, because the replace at the end
    // of the loop switches them; the g-tac text is built from the marker directly.
    for (const QByteArray& marker : {QByteArray("PM"), QByteArray("AM")}) {
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime fromGtp = loadedDate<GTPExportAccelData>(joinLines(gtp.lines()));
        const QDateTime fromEdelbrock = loadedDate<EdelbrockQuikData>(joinLines(edelbrock.lines()));
        const QDateTime fromGtac =
            gtacData::ReadDateAndTime(QString::fromLatin1("Aug 3 2009 " + hour + ":15 " + marker));
        for (const QDateTime& date : {fromGtp, fromEdelbrock, fromGtac}) {
            // The date must lie between a second before the loads and just after them, so each
            // reader falls back to the current time.
            EXPECT_GE(date, before.addSecs(-1)) << marker.constData();
            EXPECT_LE(date, QDateTime::currentDateTime()) << marker.constData();
        }
        gtp.dateText.replace("PM", "AM");
        edelbrock.dateText.replace("PM", "AM");
    }
}

// A numeric month outside 1 to 12 rolls into the year like the other parts, never to
// the month in which the file happens to be opened.
TEST(SessionDate, NumericMonthsRollIntoTheYear) {
    GrrSession grr;
    grr.samples = {{100, 0, 1000, 3000}, {200, 10, 1000, 3100}};
    grr.month = 13;
    // The default date is 2004-08-15 15:04:05, so month 13 becomes January 2005 and month 0
    // December 2003; the Traqmate dates roll the same way from 2007, month 14 to February 2008.
    EXPECT_EQ(loadedDate<GTPRRAccelData>(grr.fileBytes()), at(2005, 1, 15, 15, 4, 5));
    grr.month = 0;
    EXPECT_EQ(loadedDate<GTPRRAccelData>(grr.fileBytes()), at(2003, 12, 15, 15, 4, 5));

    TraqmateFixture traqmate;
    traqmate.dataLines << TraqmateFixture::csvLine(0, 10) << TraqmateFixture::csvLine(0, 12);
    traqmate.date = "14/15/2007";
    EXPECT_EQ(loadedDate<TraqmateData>(joinLines(traqmate.lines())), at(2008, 2, 15, 13, 5, 9));
    traqmate.date = "0/15/2007";
    EXPECT_EQ(loadedDate<TraqmateData>(joinLines(traqmate.lines())), at(2006, 12, 15, 13, 5, 9));
}
