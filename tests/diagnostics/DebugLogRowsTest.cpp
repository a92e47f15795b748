/*
 * Tests the row store behind the debug log. Append splits each message into rows at every line end
 * and stamps only the first row. Once a row limit is passed, Append trims whole rows from the top
 * and moves the stamp down to the new top row. The widest row is tracked through the measuring
 * function given at construction. StampText formats a stamp, and MessageLines joins each message's
 * rows back into one saved line behind its stamp.
 */
#include "diagnostics/DebugLogRows.h"

#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kFirst(QDate(2010, 5, 1), QTime(9, 5, 7, 250));
const QDateTime kSecond(QDate(2010, 5, 1), QTime(13, 7, 2, 500));

// Widths are the text lengths, so the expected widest row is plain to see.
DebugLogRows lengthMeasured() {
    // Measuring by character count makes WidestRow equal the length of the longest held text, for
    // example 15 for "a very wide row".
    return DebugLogRows([](const QString& text) { return static_cast<int>(text.size()); });
}

// Collects every row's text in order, so a whole store can be compared in one expectation.
QStringList texts(const DebugLogRows& rows) {
    QStringList all;
    for (int i = 0; i < rows.Count(); ++i) {
        all.append(rows.Row(i).text);
    }
    return all;
}

// Gives the decimal strings from from up to from + count - 1, so numbered(105, 3) is "105", "106",
// "107"; joined with line feeds they make a message of count rows.
QStringList numbered(int from, int count) {
    QStringList lines;
    for (int i = from; i < from + count; ++i) {
        lines.append(QString::number(i));
    }
    return lines;
}

} // namespace

TEST(DebugLogRows, EveryKindOfLineEndEndsARowAndOnlyTheFirstCarriesTheStamp) {
    DebugLogRows rows = lengthMeasured();
    // CR LF, a lone CR and LF each end exactly one row, and the final LF leaves an empty fourth
    // row.
    rows.Append(QStringLiteral("a\r\nb\rc\n"), kFirst);
    EXPECT_EQ(texts(rows), (QStringList{"a", "b", "c", ""}));
    EXPECT_EQ(rows.Row(0).stamp, kFirst);
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(rows.Row(i).stamp.isNull());
    }
}

TEST(DebugLogRows, TrimsFromTheTopAndCarriesTheStampDown) {
    DebugLogRows rows = lengthMeasured();
    rows.SetMaxRows(10);
    rows.Append(QStringLiteral("x\ny\nz"), kFirst);   // 3 rows
    rows.Append(numbered(0, 6).join(u'\n'), kSecond); // 9 rows
    rows.Append(QStringLiteral("p\nq"), kSecond);     // 11: the top row goes
    EXPECT_EQ(rows.Count(), 10);
    EXPECT_EQ(rows.Row(0).text, "y");
    EXPECT_EQ(rows.Row(0).stamp, kFirst); // y took over x's stamp

    // A message longer than the limit: everything held goes, and its first lines too.
    rows.Append(numbered(100, 15).join(u'\n'), kSecond);
    // Fifteen rows against a limit of 10 keep only "105" to "114", and the message's stamp moves
    // to "105", its first surviving row.
    EXPECT_EQ(texts(rows), numbered(105, 10));
    EXPECT_EQ(rows.Row(0).stamp, kSecond);
    for (int i = 1; i < 10; ++i) {
        EXPECT_TRUE(rows.Row(i).stamp.isNull());
    }
}

TEST(DebugLogRows, AtTheDefaultLimitSurplusRowsGoFromTheTop) {
    DebugLogRows rows = lengthMeasured();
    rows.Append(numbered(0, 9990).join(u'\n'), kFirst);
    // 9990 + 20 = 10010 rows is ten over the default limit of 10000, so rows "0" to "9" go and
    // "10" takes over the first message's stamp.
    rows.Append(numbered(20000, 20).join(u'\n'), kSecond);
    EXPECT_EQ(rows.Count(), 10000);
    EXPECT_EQ(rows.Row(0).text, "10");
    EXPECT_EQ(rows.Row(0).stamp, kFirst);
    // This message alone holds 10005 rows, so every earlier row and the message's own first five
    // go.
    rows.Append(numbered(30000, 10005).join(u'\n'), kSecond);
    EXPECT_EQ(rows.Count(), 10000);
    EXPECT_EQ(rows.Row(0).text, "30005");
    EXPECT_EQ(rows.Row(0).stamp, kSecond);
}

TEST(DebugLogRows, WidestRowFollowsTrimming) {
    DebugLogRows rows = lengthMeasured();
    rows.SetMaxRows(3);
    rows.Append(QStringLiteral("a very wide row"), kFirst);
    rows.Append(QStringLiteral("ab\nabc"), kFirst);
    // Under a limit of 3 the held rows are the wide row, "ab" and "abc", so the widest is 15.
    // Adding "abcd" pushes the wide row out, and the widest becomes 4.
    EXPECT_EQ(rows.WidestRow(), 15);
    rows.Append(QStringLiteral("abcd"), kFirst);
    EXPECT_EQ(rows.WidestRow(), 4);
    // An empty store with no measuring function reports 0.
    EXPECT_EQ(DebugLogRows(nullptr).WidestRow(), 0);
}

TEST(DebugLogRows, ALowerLimitTrimsOnlyWithTheNextMessage) {
    DebugLogRows rows = lengthMeasured();
    rows.Append(numbered(0, 500).join(u'\n'), kFirst);
    // Lowering the limit below the held count trims nothing by itself; the next Append trims to
    // the newest 100 rows, with "next" last.
    rows.SetMaxRows(100);
    EXPECT_EQ(rows.Count(), 500);
    rows.Append(QStringLiteral("next"), kSecond);
    EXPECT_EQ(rows.Count(), 100);
    EXPECT_EQ(rows.Row(99).text, "next");
}

TEST(DebugLogRows, StampTexts) {
    const QDate day(2010, 5, 1);
    const struct {
        QTime time;
        const char* text;
    } cases[] = {
        {QTime(9, 5, 7, 250), "2010-05-01  9:05:07.25 AM"},
        {QTime(0, 30, 0), "2010-05-01 12:30:00.00 AM"},
        {QTime(12, 0, 59, 999), "2010-05-01 12:00:59.99 PM"},
        {QTime(13, 7, 2, 500), "2010-05-01  1:07:02.50 PM"},
        {QTime(23, 59, 1, 5), "2010-05-01 11:59:01.00 PM"},
    };
    // The cases cover a one-digit hour padded with a blank, midnight as 12 AM, noon as 12 PM, and
    // hundredths that are cut, not rounded: 999 ms shows as .99 and 5 ms as .00.
    for (const auto& c : cases) {
        EXPECT_EQ(DebugLogRows::StampText(QDateTime(day, c.time)), QString::fromLatin1(c.text));
    }
}

TEST(DebugLogRows, OneSavedLinePerMessage) {
    DebugLogRows rows = lengthMeasured();
    rows.Append(QStringLiteral("Reading response"), kFirst);
    rows.Append(QStringLiteral("a\nb\nc"), kSecond);
    // Rows rejoin with one space each, so an empty middle row leaves two spaces and a trailing
    // line end leaves a trailing space.
    rows.Append(QStringLiteral("a\n\nc"), kSecond);
    rows.Append(QStringLiteral("end\n"), kSecond);
    const QString second = QStringLiteral("2010-05-01  1:07:02.50 PM: ");
    EXPECT_EQ(rows.MessageLines(), (QStringList{"2010-05-01  9:05:07.25 AM: Reading response",
                                                second + "a b c", second + "a  c", second + "end "}));
    // An empty store saves no lines at all.
    EXPECT_TRUE(lengthMeasured().MessageLines().isEmpty());
}
