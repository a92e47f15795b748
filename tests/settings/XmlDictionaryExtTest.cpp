/*
 * Tests XmlDictionaryExt, which writes a Dictionary into an XmlDocument and reads text back into a
 * Dictionary. Writing can rename elements through XMLKeys rules and number a container's children
 * through Pair entries. Most tests go through printed (write, then format) and roundTrip (print,
 * then read without tables), so the writer, the formatter and the reader are checked together,
 * while parse reads hand-written bodies. The tests pin the exact printed layout, the value kinds
 * that survive a round trip, the lenient readings of odd element text, the exceptions for broken
 * input, the handling of date offsets, and the resolver callback for files that cannot be found.
 */
#include "core/Debugging.h"
#include "core/XMLDocumentToFormattedString.h"
#include "core/XmlDictionaryExt.h"
#include "platform/RuntimeException.h"

#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace {

// With the default empty tables the root prints as a plain <Dictionary>, as in the worked example.
QByteArray printed(const Dictionary& dictionary, const std::vector<XMLKeys>& rules = {},
                   const std::vector<Pair>& pairs = {}) {
    XmlDocument document;
    XmlDictionaryExt::ToXmlNode(dictionary, document, rules, pairs);
    return XMLDocumentToFormattedString::ToFormattedString(document);
}

// This reads without rules or pairs, so it only fits dictionaries printed without them.
DictionaryPtr roundTrip(const Dictionary& dictionary) {
    return XmlDictionaryExt::ToDictionary(printed(dictionary));
}

// The declaration added here has no encoding, so test bodies are written without one of their own.
DictionaryPtr parse(const char* body) {
    return XmlDictionaryExt::ToDictionary(QByteArray("<?xml version=\"1.0\"?>") + body);
}

// This is the exact declaration the writer emits. Every byte-for-byte expectation starts with it.
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The shape of a recorded GPS file: named root, renamed sample fields, numbered samples.
const std::vector<XMLKeys> kRecordingRules = {
    XMLKeys("NMEAData", "", "Dictionary"),
    XMLKeys("elapsedTime", "timeFromStart", "Number"),
    XMLKeys("entries", "entries", "Dictionary"),
};
// Children of the entries container are written as <entry> elements with no Key attribute, and are
// numbered by their place when read.
const std::vector<Pair> kRecordingPairs = {{"entries", "entry"}};

// Builds three samples keyed "0", "1" and "2". Each has timeFromStart 0, 0.1 or 0.2, which the
// rule prints as <elapsedTime> without a type or Key, and speed 10 to 12, which has no rule and
// prints as <Integer Key="speed">.
DictionaryPtr recording() {
    const DictionaryPtr root = Dictionary::Create();
    root->SetValue("sessionTitle", "Run");
    const DictionaryPtr entries = Dictionary::Create();
    for (int i = 0; i < 3; ++i) {
        const DictionaryPtr sample = Dictionary::Create();
        sample->SetValue("timeFromStart", i * 0.1);
        sample->SetValue("speed", 10 + i);
        entries->SetValue(QString::number(i), sample);
    }
    root->SetValue("entries", entries);
    return root;
}

} // namespace

TEST(XmlDictionaryExt, WorkedExamplePrintsByteForByteAndReadsBack) {
    Dictionary example;
    example.SetValue("name", "Run 1");
    example.SetValue("count", 3);
    example.SetValue("enabled", true);
    const DictionaryPtr sub = Dictionary::Create();
    sub->SetValue("x", 1.5);
    example.SetValue("sub", sub);

    // Elements appear in the order the values were set, and the nested dictionary gets one more
    // tab.
    const QByteArray text = printed(example);
    EXPECT_EQ(text, kDeclaration + "<Dictionary>\n"
                                   "\t<String Key=\"name\">Run 1</String>\n"
                                   "\t<Integer Key=\"count\">3</Integer>\n"
                                   "\t<Boolean Key=\"enabled\">true</Boolean>\n"
                                   "\t<Dictionary Key=\"sub\">\n"
                                   "\t\t<Number Key=\"x\">1.5</Number>\n"
                                   "\t</Dictionary>\n"
                                   "</Dictionary>\n");
    const DictionaryPtr back = XmlDictionaryExt::ToDictionary(text);
    EXPECT_EQ(*back, example);
    // A value set from an int comes back as Int32, not as a wider or floating kind.
    EXPECT_EQ(back->Value("count").kind(), Value::Kind::Int32);
}

TEST(XmlDictionaryExt, EveryValueKindRoundTrips) {
    // The file entry below points into this real temporary folder. ASSERT stops the test if the
    // folder could not be made.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const DictionaryPtr nested = Dictionary::Create();
    nested->SetValue("deep", Dictionary::Create());
    nested->SetValue("n", -2);
    const struct {
        const char* key;
        Value value;
    } cases[] = {
        {"int", INT32_MIN},
        {"int2", 42},
        {"single", 0.1f},
        {"double", 0.1},
        {"huge", 1e300},
        {"tiny", -2.5e-310},
        {"infinite", -std::numeric_limits<double>::infinity()},
        {"infiniteSingle", std::numeric_limits<float>::infinity()},
        {"currency", Currency::fromDouble(-1.25)},
        {"cents", Currency::fromDouble(0.05)},
        {"plain", "Run 1"},
        {"markup", "<a href=\"x\">&amp;</a> ' ]]>"},
        {"unicode", QStringLiteral("Temp \u00b0C \u6e29\u5ea6 \U0001F3CE")},
        {"report", "Subject\r\nline one\r\n\tindented\nlast line ><"},
        {"spaces", "  padded  "},
        {"blank", " "},
        {"lineBreak", "\n"},
        {"whitespace", " \t\r\n\n"},
        {"true", true},
        {"false", false},
        {"color", Color(255, 128, 0)},
        {"nested", nested},
        {"file", FolderItem(temp.path()).Child("My Run #1.grr")},
        {"key with\nline\r\nbreaks & \"quotes\"", 1},
    };
    // The cases cover INT32_MIN, float and double precision, a subnormal, both infinities,
    // currencies, markup including "]]>", a character outside the basic plane, strings of
    // whitespace only, and a key holding line breaks, an ampersand and quotes.
    Dictionary dictionary;
    for (const auto& c : cases) {
        dictionary.SetValue(c.key, c.value);
    }
    const DictionaryPtr back = roundTrip(dictionary);
    // Comparing the key lists in order shows that insertion order survives and that the odd key is
    // carried intact in its attribute.
    ASSERT_EQ(back->Keys(), dictionary.Keys());
    for (const auto& c : cases) {
        EXPECT_EQ(back->Value(c.key), c.value) << c.key;
    }
    // These are checked apart because NaN never compares equal, and -0.0 equals 0.0, which would
    // hide a lost sign.
    Dictionary signs;
    signs.SetValue("negativeZero", -0.0);
    signs.SetValue("nan", std::numeric_limits<double>::quiet_NaN());
    const DictionaryPtr signsBack = roundTrip(signs);
    EXPECT_TRUE(std::signbit(signsBack->Value("negativeZero").toDouble()));
    EXPECT_TRUE(std::isnan(signsBack->Value("nan").toDouble()));
}

TEST(XmlDictionaryExt, DatesRoundTripAsTheSameMoment) {
    const QDate day(2008, 6, 14);
    const QTime time(13, 5, 9);
    // The offsets -3:30 and +5:45 are not whole hours. Local time, a turn of the year and year -1
    // are also covered.
    const QDateTime dates[] = {
        QDateTime(day, time, QTimeZone(-3 * 3600 - 1800)),
        QDateTime(day, time, QTimeZone(5 * 3600 + 2700)),
        QDateTime(day, time, QTimeZone::utc()),
        QDateTime(day, time),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(-1, 12, 31), QTime(10, 0), QTimeZone::utc()),
    };
    for (const QDateTime& date : dates) {
        Dictionary dictionary;
        dictionary.SetValue("d", date);
        const QDateTime back = roundTrip(dictionary)->Value("d").toDate();
        EXPECT_EQ(back.toMSecsSinceEpoch(), date.toMSecsSinceEpoch()) << date.toString().toStdString();
        // Only the moment survives: every date reads back as local time, whatever zone it was
        // written in.
        EXPECT_EQ(back.timeSpec(), Qt::LocalTime);
    }
}

// Text carries the date's own offset. For example, 13:05:09 UTC moved to -7 hours writes
// 06:05:09-07:00. Reading subtracts the offset to get back the same moment.
TEST(XmlDictionaryExt, DateTextCarriesTheOffsetOfTheDatesOwnZone) {
    const QDateTime moment(QDate(2008, 6, 14), QTime(13, 5, 9), QTimeZone::utc());
    const struct {
        int offsetSeconds;
        const char* text;
    } cases[] = {
        {0, "2008-06-14T13:05:09Z"},
        {-7 * 3600, "2008-06-14T06:05:09-07:00"},
        {-3 * 3600 - 1800, "2008-06-14T09:35:09-03:30"},
        {5 * 3600 + 2700, "2008-06-14T18:50:09+05:45"},
        {3600, "2008-06-14T14:05:09+01:00"},
    };
    for (const auto& c : cases) {
        const QDateTime date = moment.toTimeZone(QTimeZone(c.offsetSeconds));
        EXPECT_EQ(XmlDictionaryExt::DateToXMLDate(date), c.text);
        EXPECT_EQ(XmlDictionaryExt::XMLDateToDate(QString::fromLatin1(c.text)), moment) << c.text;
    }
    // An offset of -00:30 means the clock ran 30 minutes behind UTC, so 13:05:09 local is 13:35:09
    // UTC.
    const QDateTime halfHourWest = XmlDictionaryExt::XMLDateToDate(u"2008-06-14T13:05:09-00:30");
    EXPECT_EQ(halfHourWest, QDateTime(QDate(2008, 6, 14), QTime(13, 35, 9), QTimeZone::utc()));
    // Text with no offset is read as local time with the written clock time.
    const QDateTime local = XmlDictionaryExt::XMLDateToDate(u"2008-06-14T13:05:09");
    EXPECT_EQ(local.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(local.time(), QTime(13, 5, 9));
    // Fields that run over carry into the next unit.
    EXPECT_EQ(XmlDictionaryExt::XMLDateToDate(u"2008-13-01T24:00:00Z"),
              QDateTime(QDate(2009, 1, 2), QTime(0, 0), QTimeZone::utc()));
}

// A nil value, a 64-bit integer, and an object with no element type are left out entirely. Only
// "kept" is printed.
TEST(XmlDictionaryExt, ValuesWithoutAnElementLeaveNoTrace) {
    Dictionary dictionary;
    dictionary.SetValue("nil", Value());
    dictionary.SetValue("big", int64_t(1) << 40);
    dictionary.SetValue("list", Value::fromObject(std::make_shared<std::vector<int>>()));
    dictionary.SetValue("kept", 1);
    EXPECT_EQ(printed(dictionary), kDeclaration + "<Dictionary>\n\t<Integer Key=\"kept\">1</Integer>\n</Dictionary>\n");
}

TEST(XmlDictionaryExt, EmptyValuesReadBackAsNilUnderTheirKey) {
    Dictionary dictionary;
    dictionary.SetValue("empty", "");
    dictionary.SetValue("section", Dictionary::Create());
    // An empty string and an empty dictionary both print as self-closing elements.
    const QByteArray text = printed(dictionary);
    EXPECT_EQ(text, kDeclaration + "<Dictionary>\n"
                                   "\t<String Key=\"empty\"/>\n"
                                   "\t<Dictionary Key=\"section\"/>\n"
                                   "</Dictionary>\n");
    const DictionaryPtr back = XmlDictionaryExt::ToDictionary(text);
    EXPECT_TRUE(back->HasKey("empty"));
    // The empty string does not come back as an empty string: the key is kept with nil.
    EXPECT_TRUE(back->Value("empty").isNil());
    EXPECT_EQ(back->Value("section"), Value(Dictionary::Create()));
    // An empty root survives a round trip as an empty dictionary.
    EXPECT_EQ(*roundTrip(Dictionary()), Dictionary());
}

// What the printer makes of an empty element, with its end tag on a line of its own, is no value; an empty
// date or currency is no reason to give up the whole file.
TEST(XmlDictionaryExt, WhitespaceOnlyElementsReadAsNil) {
    // The first three elements hold only a line break and indentation, and "count" holds two
    // spaces. All four read as nil under their keys.
    const QByteArray text = kDeclaration + "<Dictionary>\n"
                                           "\t<String Key=\"text\">\n\t</String>\n"
                                           "\t<Date Key=\"date\">\n\t</Date>\n"
                                           "\t<Currency Key=\"money\">\n\t</Currency>\n"
                                           "\t<Integer Key=\"count\">  </Integer>\n"
                                           "\t<String Key=\"padded\"> x </String>\n"
                                           "</Dictionary>\n";
    const DictionaryPtr back = XmlDictionaryExt::ToDictionary(text);
    for (const char* key : {"text", "date", "money", "count"}) {
        EXPECT_TRUE(back->HasKey(key)) << key;
        EXPECT_TRUE(back->Value(key).isNil()) << key;
    }
    // Text that is not only whitespace keeps its surrounding spaces.
    EXPECT_EQ(back->Value("padded"), Value(QStringLiteral(" x ")));
}

// Boolean is true only for the exact text "true", and any other text reads as false. Color
// components may be padded but must number exactly three. Integer truncates 12.9 to 12 and clamps
// 1e12 to INT32_MAX. Unparsable Number text reads as 0.0. Single overflows to infinity. An unknown
// element still leaves its key with nil. A String's nested elements are dropped and their
// surrounding text joined. CDATA is taken literally.
TEST(XmlDictionaryExt, ReadQuirks) {
    const struct {
        const char* element;
        Value value;
    } cases[] = {
        {"<Boolean Key='k'>true</Boolean>", true},
        {"<Boolean Key='k'>false</Boolean>", false},
        {"<Boolean Key='k'>1</Boolean>", false},
        {"<Boolean Key='k'>yes</Boolean>", false},
        {"<Boolean Key='k'>True</Boolean>", false},
        {"<Boolean Key='k'></Boolean>", Value()},
        {"<Number Key='k'/>", Value()},
        {"<Currency Key='k'>7.5</Currency>", Currency::fromTenThousandths(70005)},
        {"<Currency Key='k'>-0.0500</Currency>", Currency::fromTenThousandths(-500)},
        {"<Color Key='k'> 255 , 128 ,0 </Color>", Color(255, 128, 0)},
        {"<Color Key='k'>255,128</Color>", Value()},
        {"<Color Key='k'>1,2,3,4</Color>", Value()},
        {"<Integer Key='k'>12.9</Integer>", 12},
        {"<Integer Key='k'>1e12</Integer>", INT32_MAX},
        {"<Number Key='k'>abc</Number>", 0.0},
        {"<Single Key='k'>1e300</Single>", std::numeric_limits<float>::infinity()},
        {"<Unknown Key='k'>5</Unknown>", Value()},
        {"<String Key='k' Other='x'>a<b/>c</String>", "ac"},
        {"<String Key='k'><![CDATA[<raw>]]></String>", "<raw>"},
    };
    for (const auto& c : cases) {
        // Each element is wrapped in a Dictionary root. ASSERT on the key shows that every case,
        // even a nil one, stores its key.
        const DictionaryPtr read = parse(QByteArray("<Dictionary>").append(c.element).append("</Dictionary>"));
        ASSERT_TRUE(read->HasKey("k")) << c.element;
        EXPECT_EQ(read->Value("k"), c.value) << c.element;
    }
}

// Elements without a Key all land under "", and the later one wins (value 2). Without rules, a
// root that is not <Dictionary> reads as an empty dictionary rather than raising.
TEST(XmlDictionaryExt, KeysOutsideTheTablesAndForeignRoots) {
    const DictionaryPtr unkeyed = parse("<Dictionary><Integer>1</Integer><Integer>2</Integer></Dictionary>");
    EXPECT_EQ(unkeyed->Keys(), QStringList({""}));
    EXPECT_EQ(unkeyed->Value(""), Value(2));
    EXPECT_EQ(parse("<Settings><Integer Key='a'>1</Integer></Settings>")->Count(), 0);
    EXPECT_EQ(parse("<String>text</String>")->Count(), 0);
}

TEST(XmlDictionaryExt, BrokenTextsRaise) {
    // Text that is well-formed XML but whose value cannot be read raises OutOfBoundsException.
    // This covers currency with no fraction, a date with a space instead of "T", an offset without
    // a colon, and years past the supported range.
    const char* outOfBounds[] = {
        "<Dictionary><Currency Key='k'>12</Currency></Dictionary>",
        "<Dictionary><Date Key='k'>2008-06-14 13:05:09</Date></Dictionary>",
        "<Dictionary><Date Key='k'>2008-06-14T13:05:09+0700</Date></Dictionary>",
        // Beyond the years that read back as themselves.
        "<Dictionary><Date Key='k'>1000000-06-01T00:00:00Z</Date></Dictionary>",
        "<Dictionary><Date Key='k'>99933333333333333339-12-31T23:59:59-12:00</Date></Dictionary>",
    };
    for (const char* text : outOfBounds) {
        EXPECT_THROW(parse(text), OutOfBoundsException) << text;
    }
    // Broken XML raises XmlException: an unclosed element, no root, two roots, and an undefined
    // entity.
    const char* malformed[] = {
        "<Dictionary><String Key='k'>a</Dictionary>",
        "<Dictionary>",
        "",
        "<Dictionary/><Dictionary/>",
        "<Dictionary><String Key='k'>&undefined;</String></Dictionary>",
    };
    for (const char* text : malformed) {
        EXPECT_THROW(parse(text), XmlException) << text;
    }
    // A body of 2000 nested, unclosed Dictionary tags must also raise XmlException.
    QByteArray deep;
    for (int i = 0; i < 2000; ++i) {
        deep += "<Dictionary>";
    }
    EXPECT_THROW(parse(deep), XmlException);
}

TEST(XmlDictionaryExt, RulesAndPairsMapARecording) {
    const QByteArray text = printed(*recording(), kRecordingRules, kRecordingPairs);
    // Rules rename the root, the time field and the container, and drop their type and Key. Pairs
    // print each sample as <entry>. The speed field has no rule and keeps the plain form.
    EXPECT_EQ(text, kDeclaration + "<NMEAData>\n"
                                   "\t<String Key=\"sessionTitle\">Run</String>\n"
                                   "\t<entries>\n"
                                   "\t\t<entry>\n\t\t\t<elapsedTime>0</elapsedTime>\n"
                                   "\t\t\t<Integer Key=\"speed\">10</Integer>\n\t\t</entry>\n"
                                   "\t\t<entry>\n\t\t\t<elapsedTime>0.1</elapsedTime>\n"
                                   "\t\t\t<Integer Key=\"speed\">11</Integer>\n\t\t</entry>\n"
                                   "\t\t<entry>\n\t\t\t<elapsedTime>0.2</elapsedTime>\n"
                                   "\t\t\t<Integer Key=\"speed\">12</Integer>\n\t\t</entry>\n"
                                   "\t</entries>\n"
                                   "</NMEAData>\n");

    // Reading with the same tables restores the keys "0".."2" and timeFromStart as a number, so
    // the whole recording compares equal.
    const DictionaryPtr back = XmlDictionaryExt::ToDictionary(text, kRecordingRules, kRecordingPairs);
    EXPECT_EQ(*back, *recording());

    // Without the rule for the container, it is numbered by its place like a child.
    const std::vector<XMLKeys> withoutContainerRule(kRecordingRules.begin(), kRecordingRules.end() - 1);
    const DictionaryPtr numbered = XmlDictionaryExt::ToDictionary(text, withoutContainerRule, kRecordingPairs);
    // The entries element is the root's second child, at place 1, so its key is "1". The pairs
    // still number its children 0, 1 and 2.
    EXPECT_EQ(numbered->Keys(), QStringList({"sessionTitle", "1"}));
    EXPECT_EQ(numbered->Value("1").toDictionary()->Keys(), QStringList({"0", "1", "2"}));
    // Without any tables the root is foreign.
    EXPECT_EQ(XmlDictionaryExt::ToDictionary(text)->Count(), 0);

    // A container's entries are numbered by their place, as they are written back, whatever their element
    // and its "Key" say.
    const DictionaryPtr odd = XmlDictionaryExt::ToDictionary(
        QByteArray("<NMEAData><entries><entry Key='x'><Integer Key='a'>1</Integer></entry>"
                   "<NMEAData><Integer Key='b'>2</Integer></NMEAData></entries></NMEAData>"),
        kRecordingRules, kRecordingPairs);
    // Both children get keys "0" and "1" by place: the entry with Key 'x' and the nested NMEAData
    // element.
    EXPECT_EQ(odd->Value("entries").toDictionary()->Keys(), QStringList({"0", "1"}));
}

TEST(XmlDictionaryExt, APlainValueInAContainerKeepsItsType) {
    const DictionaryPtr root = recording();
    const DictionaryPtr entries = root->Value("entries").toDictionary();
    // These are a Date and a String set directly in the container, next to the sample
    // dictionaries.
    entries->SetValue("3", QDateTime(QDate(2008, 6, 14), QTime(16, 35, 18), Qt::UTC));
    entries->SetValue("4", "text");
    const QByteArray text = printed(*root, kRecordingRules, kRecordingPairs);
    // Plain values in a container print with their type element and no Key.
    EXPECT_TRUE(text.contains("\t\t<Date>2008-06-14T16:35:18Z</Date>\n\t\t<String>text</String>\n"));
    const DictionaryPtr back = XmlDictionaryExt::ToDictionary(text, kRecordingRules, kRecordingPairs);
    EXPECT_EQ(*back, *root);
    // Printing what was read back gives the same bytes.
    EXPECT_EQ(printed(*back, kRecordingRules, kRecordingPairs), text);
}

TEST(XmlDictionaryExt, ARuleAppliesOnlyToItsKeyAndKind) {
    Dictionary dictionary;
    dictionary.SetValue("timeFromStart", "not a number");
    dictionary.SetValue("other", 1.5);
    // The timeFromStart rule has the Number kind, so a string under that key is printed normally.
    // The root rule still renames the root.
    EXPECT_EQ(printed(dictionary, kRecordingRules),
              kDeclaration + "<NMEAData>\n"
                             "\t<String Key=\"timeFromStart\">not a number</String>\n"
                             "\t<Number Key=\"other\">1.5</Number>\n"
                             "</NMEAData>\n");
    // On reading, a rule's key wins over the element's own "Key".
    const DictionaryPtr read = XmlDictionaryExt::ToDictionary(
        QByteArray("<NMEAData><elapsedTime Key='x'>2</elapsedTime></NMEAData>"), kRecordingRules, {});
    // The Key 'x' attribute is ignored: the rule's key is used, and the value reads as the rule's
    // Number kind, 2.0.
    EXPECT_EQ(read->Keys(), QStringList({"timeFromStart"}));
    EXPECT_EQ(read->Value("timeFromStart"), Value(2.0));
}

TEST(XmlDictionaryExt, ResolverIsAskedOnlyForFilesThatCannotBeFound) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const FolderItem present = FolderItem(temp.path()).Child("new.grr");
    const FolderItem gone = FolderItem(temp.path()).Child("gone").Child("x.grr");
    const FolderItem replacement = FolderItem(temp.path()).Child("replacement");
    Dictionary dictionary;
    dictionary.SetValue("present", present);
    dictionary.SetValue("gone", gone);
    const QByteArray text = printed(dictionary);

    QStringList asked;
    // The callable receives the key and the file's URL path, and returns the FolderItem to use
    // instead.
    const auto resolver = XmlDictionaryExt::FolderItemResolutionDelegate::FromCallable(
        &asked, [&](const QString& key, const QString& urlPath) {
            asked << key << urlPath;
            return replacement;
        });
    const DictionaryPtr resolved = XmlDictionaryExt::ToDictionary(text, resolver);
    // Only the file whose folder does not exist is asked about, exactly once. The present file is
    // never passed to the resolver.
    EXPECT_EQ(asked, QStringList({"gone", gone.URLPath()}));
    EXPECT_EQ(resolved->Value("present"), Value(present));
    EXPECT_EQ(resolved->Value("gone"), Value(replacement));
    // Without a resolver, a file that cannot be found reads as nil under its key.
    EXPECT_TRUE(XmlDictionaryExt::ToDictionary(text)->Value("gone").isNil());
}

TEST(XmlDictionaryExt, OverrideTypeReadsAsStringAndAssertsForOtherCodes) {
    QStringList failures;
    // The handler records each assertion's condition, message and location instead of stopping the
    // test.
    Debugging::InstallAssertHandler([&](const QString& condition, const QString& message, const QString& location) {
        failures << condition << message << location;
    });
    const auto valueOf = [](int32_t overrideType) {
        QXmlStreamReader reader(QByteArray("<Number Key='k'>1.50</Number>"));
        reader.readNextStartElement();
        return XmlDictionaryExt::NodeToSimpleType(reader, overrideType);
    };
    // With 0 the text is parsed as a Number, giving 1.5. With 8 the raw text "1.50" is returned
    // and no assertion is recorded.
    EXPECT_EQ(valueOf(0), Value(1.5));
    EXPECT_EQ(valueOf(8), Value("1.50"));
    EXPECT_TRUE(failures.isEmpty());
    // With 5 the raw text is still returned, but exactly one assertion is recorded.
    EXPECT_EQ(valueOf(5), Value("1.50"));
    // The handler is removed before the comparison, so later tests are not collected here.
    Debugging::InstallAssertHandler({});
    EXPECT_EQ(failures, QStringList({"overrideType = Variant.TypeString", "OverrideType only supports TypeString",
                                     "XmlDictionaryExt.NodeToSimpleType"}));
}

TEST(XmlDictionaryExt, CharactersXmlCannotCarryAreDroppedNotFatal) {
    Dictionary dictionary;
    // The key holds \x01, and the value holds \x02 and a lone surrogate (0xD800).
    dictionary.SetValue(QStringLiteral("k\x01"), QStringLiteral("a\x02" "b") + QChar(0xD800) + "c");
    const DictionaryPtr back = roundTrip(dictionary);
    // The characters XML cannot carry are dropped from both key and value. The key reads back as
    // "k" and the value as "abc", with no exception.
    EXPECT_EQ(back->Value("k"), Value("abc"));
}
