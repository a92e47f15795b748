/*
 * Tests the two readers behind topic text: a binary styled-run record carried as base64 after a
 * fixed prefix, and a subset of RTF. Record lays out the binary form: a little-endian 32-bit text
 * length and the UTF-8 text, then any number of runs. Each run holds three style bytes, three
 * colour bytes, a size, a font-name length, the name and a character count. Tests feed
 * StyledRunRecord::Parse the raw bytes, or TopicText::Parse the full topic string. texts() reduces
 * a result to its run texts, so expectations compare only how the text was split.
 */
#include "help/TopicText.h"
#include "help/RtfReader.h"
#include "help/StyledRunRecord.h"

#include <QStringList>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A styled-run record written byte by byte, as the format's tables lay it out.
class Record {
public:
    // The length is written as given and not taken from utf8, so tests can store one that is
    // negative, too large or short of the bytes that follow.
    Record& text(const QByteArray& utf8, int32_t length) {
        char bytes[4];
        // Little-endian, as the record stores it: 6 becomes the bytes 06 00 00 00.
        qToLittleEndian(length, bytes);
        mBytes.append(bytes, 4).append(utf8);
        return *this;
    }
    // fontLengthExtra raises the stored name length above the bytes actually written, for records
    // whose font name runs past their end.
    Record& run(uint8_t bold, uint8_t italic, uint8_t underline, const char (&rgb)[4], uint16_t size,
                const QByteArray& font, uint16_t length, int fontLengthExtra = 0) {
        // Only the first three bytes of rgb are written; the fourth is the literal's terminating
        // zero.
        mBytes.append(char(bold)).append(char(italic)).append(char(underline)).append(rgb, 3);
        u16(size);
        u16(uint16_t(font.size() + fontLengthExtra));
        mBytes.append(font);
        u16(length);
        return *this;
    }
    QByteArray bytes() const { return mBytes; }
    // The base64 of the record follows the fixed prefix, which is the string form TopicText::Parse
    // reads for this format.
    QString topic() const { return QStringLiteral("ZQstH001") + QString::fromLatin1(mBytes.toBase64()); }

private:
    void u16(uint16_t value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        mBytes.append(bytes, 2);
    }
    QByteArray mBytes;
};

// Keeps the runs in order and drops their formatting, including runs whose text is empty.
QStringList texts(const StyledText& styled) {
    QStringList result;
    for (const StyledRun& run : styled.runs) {
        result << run.text;
    }
    return result;
}

} // namespace

// A five-letter word with one accented letter: 6 bytes of text, one run of 5 characters.
TEST(StyledRunRecordTest, RunLengthsCountCharactersNotBytes) {
    // The accented letter takes two UTF-8 bytes, so five characters make six bytes; a run of 5
    // covers the whole word only if run lengths count characters.
    const QByteArray word = QStringLiteral("Crème").toUtf8();
    ASSERT_EQ(word.size(), 6);
    const std::optional<StyledText> styled =
        TopicText::Parse(Record().text(word, 6).run(1, 0, 1, "\x10\x20\x30", 14, "Verdana", 5).topic());
    ASSERT_TRUE(styled);
    ASSERT_EQ(styled->runs.size(), 1u);
    const StyledRun& run = styled->runs[0];
    EXPECT_EQ(run.text, QStringLiteral("Crème"));
    EXPECT_TRUE(run.bold);
    EXPECT_FALSE(run.italic);
    EXPECT_TRUE(run.underline);
    EXPECT_EQ(run.color, Color(0x10, 0x20, 0x30));
    EXPECT_EQ(run.size, 14);
    EXPECT_EQ(run.font, "Verdana");

    // A character outside the basic plane is one character, too.
    const QByteArray flag = QStringLiteral("a\U0001F3C1b").toUtf8();
    // The flag is four UTF-8 bytes and two UTF-16 units, so the text is 6 bytes; a first run of 2
    // must take "a" and the whole flag, leaving "b" for the run of 1.
    EXPECT_EQ(texts(StyledRunRecord::Parse(Record()
                                               .text(flag, int32_t(flag.size()))
                                               .run(0, 0, 0, "\0\0\0", 12, "", 2)
                                               .run(0, 1, 0, "\0\0\0", 12, "", 1)
                                               .bytes())),
              (QStringList{QStringLiteral("a\U0001F3C1"), "b"}));
}

TEST(StyledRunRecordTest, RunsTakeTheTextInOrderAndWhatIsLeft) {
    const Record base = Record().text("Hello world", 11);
    // The text alone, with no run after it, gives no runs at all.
    EXPECT_TRUE(StyledRunRecord::Parse(base.bytes()).runs.empty()); // text without runs shows nothing
    EXPECT_EQ(texts(StyledRunRecord::Parse(Record(base).run(0, 0, 0, "\0\0\0", 12, "", 5).bytes())),
              (QStringList{"Hello"}));
    // The second run asks for 100 characters while only the 6 of " world" remain; it takes those,
    // and the third run still appears, with empty text.
    EXPECT_EQ(texts(StyledRunRecord::Parse(Record(base)
                                               .run(0, 0, 0, "\0\0\0", 12, "", 5)
                                               .run(1, 0, 0, "\0\0\0", 12, "", 100)
                                               .run(0, 1, 0, "\0\0\0", 12, "", 3)
                                               .bytes())),
              (QStringList{"Hello", " world", ""}));
}

// Every length is checked against the bytes that remain: a bad one ends the record where it stands.
TEST(StyledRunRecordTest, LengthsBeyondTheRecordEndTheReading) {
    // A record that reads cleanly on its own; cases that append a broken run to it must still
    // yield its one run.
    const Record oneRun = Record().text("Hello", 5).run(1, 0, 0, "\0\0\0", 12, "Sans", 5);
    // The second run's last byte is the record's last byte; without it, its length is one byte short.
    const QByteArray twoRuns = Record()
                                   .text("Hello world", 11)
                                   .run(0, 0, 0, "\0\0\0", 12, "", 5)
                                   .run(1, 0, 0, "\0\0\0", 12, "", 6)
                                   .bytes();
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList expected;
    };
    // Each case lists the run texts that survive. A bad length stops the reading, and runs read
    // before it are kept. 0x7fffffff is the largest positive 32-bit length, far beyond the five
    // bytes present. The font case stores a name length of 4002 for two bytes. The four appended
    // bytes are fewer than the 12 a run with an empty name needs. Two bytes cannot hold the 4-byte
    // text length. Chopping one byte cuts the high byte of the second run's 16-bit length.
    const Case cases[] = {
        {"negative text length", Record().text("Hello", -1).run(0, 0, 0, "\0\0\0", 12, "", 5).bytes(), {}},
        {"text length past the end", Record().text("Hello", 500).bytes(), {}},
        {"huge text length", Record().text("Hello", 0x7fffffff).bytes(), {}},
        {"font name past the end",
         Record(oneRun).run(0, 0, 0, "\0\0\0", 12, "ab", 1, 4000).bytes(),
         {"Hello"}},
        {"record cut inside a run", oneRun.bytes() + QByteArray("\1\0\0\0", 4), {"Hello"}},
        {"no text length at all", QByteArray("\5\0", 2), {}},
        {"run ending on the record's last byte", twoRuns, {"Hello", " world"}},
        {"run one byte short of its end", twoRuns.chopped(1), {"Hello"}},
    };
    // Streaming the name identifies which case failed.
    for (const Case& c : cases) {
        EXPECT_EQ(texts(StyledRunRecord::Parse(c.bytes)), c.expected) << c.name;
    }
}

// Only the RTF header or the styled-run prefix makes topic text. The prefix matches whatever its
// case, and a prefix with no data after it still parses.
TEST(TopicTextTest, OnlyTheTwoFormatsAreTopicText) {
    EXPECT_FALSE(TopicText::Parse(QStringLiteral("Plain words")));
    EXPECT_FALSE(TopicText::Parse(QStringLiteral("Untitled")));
    EXPECT_TRUE(TopicText::Parse(QStringLiteral("{\\rtf1 x}")));
    EXPECT_TRUE(TopicText::Parse(QStringLiteral("zqsth001")));
}

namespace {

struct RtfCase {
    const char* name;
    QString rtf;
    QString text;
};

} // namespace

// Each case compares only the plain text, so styles and skipped groups show up only as characters
// kept or lost.
TEST(RtfReaderTest, ReadsTheCharactersOfTheSubset) {
    const RtfCase cases[] = {
        {"paragraphs and line ends in the source", "{\\rtf1 one\\par\r\ntwo\\line three}", "one\ntwo\nthree"},
        {"escaped braces and backslash", "{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
        {"code page characters", "{\\rtf1\\ansi caf\\'e9 \\'93q\\'94 \\'80}", "café “q” €"},
        {"no hex digits after the quote", "{\\rtf1 a\\'-9b\\'+Fc\\'", "a-9b+Fc"},
        {"unicode with its fallback", "{\\rtf1 \\u8364?5 \\uc2\\u8212 xy!}", "€5 —!"},
        {"negative unicode and a surrogate pair", "{\\rtf1 \\u-10180?\\u-8255?}",
         QStringLiteral("\U0001F3C1")},
        {"unicode fallback ends with its group", "{\\rtf1 {\\uc3\\u233 a}bc}", "ébc"},
        {"named characters", "{\\rtf1 a\\tab b\\emdash c\\bullet\\~d}", "a\tb—c•\u00A0d"},
        {"skipped destinations",
         "{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}x}", "x"},
        {"control word delimiter space belongs to the word", "{\\rtf1\\b bold\\b0  plain}", "bold plain"},
        {"unbalanced groups", "{\\rtf1 a}}}b{{", "ab"},
    };
    for (const RtfCase& c : cases) {
        EXPECT_EQ(RtfReader::Parse(c.rtf).plainText(), c.text) << c.name;
    }
}

// Each run's formatting must be the state in force when its text was read, restored as each group
// closes.
TEST(RtfReaderTest, StylesFollowTheGroups) {
    // \fs counts half points, so \fs24 is 12 and \fs36 is 18. The colour table's empty first entry
    // leaves index 0 as the default colour, so \cf1 is red and \cf2 navy. \cf9 names no entry and
    // gives the default colour. After \plain the run keeps size 12 but has no font name.
    const StyledText styled = RtfReader::Parse(QStringLiteral(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}{\\f1\\froman Times New Roman;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
        "\\f0\\fs24 Plain {\\b Bold {\\i both}} {\\ul\\cf1 red}\\par{\\f1\\fs36\\cf2 big}\\cf9 odd\\plain "
        "reset}"));
    struct Expected {
        QString text;
        bool bold, italic, underline;
        Color color;
        int size;
        QString font;
    };
    const std::vector<Expected> expected = {
        {"Plain ", false, false, false, Color(), 12, "Helvetica"},
        {"Bold ", true, false, false, Color(), 12, "Helvetica"},
        {"both", true, true, false, Color(), 12, "Helvetica"},
        {" ", false, false, false, Color(), 12, "Helvetica"},
        {"red", false, false, true, Color(255, 0, 0), 12, "Helvetica"},
        {"\n", false, false, false, Color(), 12, "Helvetica"},
        {"big", false, false, false, Color(0, 0, 128), 18, "Times New Roman"},
        {"odd", false, false, false, Color(), 12, "Helvetica"},
        {"reset", false, false, false, Color(), 12, ""},
    };
    // On a count mismatch the plain text shows how the runs were split.
    ASSERT_EQ(styled.runs.size(), expected.size()) << styled.plainText().toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        const StyledRun& run = styled.runs[i];
        const Expected& want = expected[i];
        EXPECT_EQ(run.text, want.text) << i;
        EXPECT_EQ(run.bold, want.bold) << i;
        EXPECT_EQ(run.italic, want.italic) << i;
        EXPECT_EQ(run.underline, want.underline) << i;
        EXPECT_EQ(run.color, want.color) << i;
        EXPECT_EQ(run.size, want.size) << i;
        EXPECT_EQ(run.font, want.font) << i;
    }
}

// Ten thousand nested groups each turn bold on; once all of them close, "y" must be plain again
// and the text must still read "xy".
TEST(RtfReaderTest, DeepNestingAndHugeNumbersStayBounded) {
    QString deep = QStringLiteral("{\\rtf1 ");
    for (int i = 0; i < 10000; ++i) {
        deep += QStringLiteral("{\\b ");
    }
    deep += QStringLiteral("x");
    for (int i = 0; i < 10000; ++i) {
        deep += u'}';
    }
    deep += QStringLiteral("y}");
    const StyledText styled = RtfReader::Parse(deep);
    EXPECT_EQ(styled.plainText(), "xy");
    EXPECT_FALSE(styled.runs.back().bold);
    EXPECT_EQ(
        RtfReader::Parse(QStringLiteral("{\\rtf1\\fs99999999999999999999 a\\u99999999999?b}")).plainText(),
        "ab");
}
