/*
 * Tests how ToFormattedString splits compact XML into one element per line with tab indentation,
 * and how FormatXMLLine sorts single lines while keeping a running indentation buffer. Also tests
 * StringUtils::Repeat. FormatXMLLine takes its indentation by reference, so each case seeds the
 * buffer and checks both the returned line and what the buffer holds afterwards. The multi-line
 * test runs text written by XmlDictionaryExt through the formatter and reads it back, so writer,
 * formatter and reader must agree.
 */
#include "core/StringUtils.h"
#include "core/XMLDocumentToFormattedString.h"
#include "core/XmlDictionaryExt.h"

#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

using XMLDocumentToFormattedString::FormatXMLLine;
using XMLDocumentToFormattedString::ToFormattedString;

// A start tag left open on its line adds one tab for the lines after it, and an end tag removes
// one before its own line. For example, <c> sits at two tabs, so <d>x</d> and <e/> sit at three.
// The empty pair <f></f> is still split over two lines.
TEST(XMLDocumentToFormattedString, IndentsOneTabPerOpenElement) {
    const QByteArray compact = "<?xml version=\"1.0\"?><a><b k=\"1\"><c><d>x</d><e/></c></b><f></f></a>";
    EXPECT_EQ(ToFormattedString(compact), "<?xml version=\"1.0\"?>\n"
                                          "<a>\n"
                                          "\t<b k=\"1\">\n"
                                          "\t\t<c>\n"
                                          "\t\t\t<d>x</d>\n"
                                          "\t\t\t<e/>\n"
                                          "\t\t</c>\n"
                                          "\t</b>\n"
                                          "\t<f>\n"
                                          "\t</f>\n"
                                          "</a>\n");
    // A line break after the declaration is a line boundary too.
    EXPECT_EQ(ToFormattedString("<?xml version=\"1.0\"?>\n<a><b/></a>\n"), "<?xml version=\"1.0\"?>\n<a>\n\t<b/>\n</a>\n");
}

TEST(XMLDocumentToFormattedString, FormatXMLLineClassifiesLines) {
    // The returned line is indentationBefore plus the line itself. For an end tag, one tab is
    // removed first, and an empty buffer stays empty. The last case shows that a start and end tag
    // whose names differ count as an open element, so the next line is indented.
    const struct {
        const char* line;
        const char* indentationBefore;
        const char* result;
        const char* indentationAfter;
    } cases[] = {
        {"<Dictionary>", "", "<Dictionary>", "\t"},
        {"<Dictionary Key=\"sub\">", "\t", "\t<Dictionary Key=\"sub\">", "\t\t"},
        {"<Integer Key=\"count\">3</Integer>", "\t", "\t<Integer Key=\"count\">3</Integer>", "\t"},
        {"<String Key=\"e\"/>", "\t", "\t<String Key=\"e\"/>", "\t"},
        {"</Dictionary>", "\t\t", "\t</Dictionary>", "\t"},
        {"</Dictionary>", "", "</Dictionary>", ""},
        {"<a>text</ab>", "", "<a>text</ab>", "\t"},
    };
    for (const auto& c : cases) {
        QByteArray indentation = c.indentationBefore;
        EXPECT_EQ(FormatXMLLine(c.line, indentation), c.result) << c.line;
        // This second check covers the side effect that the next call depends on.
        EXPECT_EQ(indentation, c.indentationAfter) << c.line;
    }
}

// Character data is never split or indented, so the layout after a multi-line value
// stays right and the value reads back unchanged.
TEST(XMLDocumentToFormattedString, MultiLineTextIsLeftIntact) {
    // CRLF, a leading tab and text that looks like tags ("<Dictionary>", "></") would shift the
    // indentation if the formatter treated character data as lines.
    const QString report = "Subject\r\nfirst line\n\tsecond line\n<Dictionary>\n></";
    const DictionaryPtr inner = Dictionary::Create();
    inner->SetValue("report", report);
    // The key is 76 'A's, a line break and 20 'B's, so the line break sits inside an attribute
    // value rather than in element text.
    inner->SetValue(QString(76, 'A') + "\n" + QString(20, 'B'), true);
    Dictionary dictionary;
    dictionary.SetValue("inner", inner);
    dictionary.SetValue("after", 1);

    XmlDocument document;
    XmlDictionaryExt::ToXmlNode(dictionary, document);
    const QByteArray text = ToFormattedString(document);
    // The inner dictionary's end tag and the following sibling must both be at one tab. That only
    // holds if neither the report nor the long key changed the indentation count.
    EXPECT_TRUE(text.endsWith("\t</Dictionary>\n\t<Integer Key=\"after\">1</Integer>\n</Dictionary>\n")) << text.constData();
    const DictionaryPtr back = XmlDictionaryExt::ToDictionary(text);
    EXPECT_EQ(*back, dictionary);
}

// A count of 0 and an empty pattern both give an empty string. A non-ASCII character is repeated
// whole.
TEST(StringUtils, Repeat) {
    EXPECT_EQ(StringUtils::Repeat("0", 30), QString(30, '0'));
    EXPECT_EQ(StringUtils::Repeat("ab", 3), "ababab");
    EXPECT_EQ(StringUtils::Repeat("ab", 0), "");
    EXPECT_EQ(StringUtils::Repeat("", 5), "");
    EXPECT_EQ(StringUtils::Repeat("\u00e9", 2), "\u00e9\u00e9");
}
