#include "core/XmlDictionaryExt.h"

#include "core/Debugging.h"
#include "core/IntegerMath.h"
#include "platform/IntegerConversion.h"
#include "platform/NumberText.h"
#include "platform/RuntimeException.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

const QString kKeyAttribute = QStringLiteral("Key");
const QString kDictionary = QStringLiteral("Dictionary");
const QString kInteger = QStringLiteral("Integer");
const QString kSingle = QStringLiteral("Single");
const QString kNumber = QStringLiteral("Number");
const QString kCurrency = QStringLiteral("Currency");
const QString kDate = QStringLiteral("Date");
const QString kString = QStringLiteral("String");
const QString kBoolean = QStringLiteral("Boolean");
const QString kColor = QStringLiteral("Color");
const QString kDiskURL = QStringLiteral("DiskURL");

constexpr int32_t kStringTypeCode = 8;
// Settings nest a few levels; anything far deeper is a damaged or hostile file, and
// refusing it keeps the recursive reader off the end of the stack.
constexpr int kMaxNesting = 1000;

[[noreturn]] void throwOutOfBounds(const char* what, QStringView text) {
    throw OutOfBoundsException(QStringLiteral("%1 \"%2\"").arg(QLatin1String(what), text.left(100)));
}

// ---- writing ----------------------------------------------------------------------

// XML 1.0 cannot carry control characters other than tab and line breaks, nor
// unpaired surrogates or U+FFFE/U+FFFF, even as character references; they are
// dropped so that the file stays readable.
bool isXmlCharacterAt(const QString& text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c < 0x20) {
        return c == '\t' || c == '\n' || c == '\r';
    }
    if (QChar::isHighSurrogate(c)) {
        return i + 1 < text.size() && text[i + 1].isLowSurrogate();
    }
    if (QChar::isLowSurrogate(c)) {
        return i > 0 && text[i - 1].isHighSurrogate();
    }
    return c != 0xFFFE && c != 0xFFFF;
}

QString xmlSafe(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isXmlCharacterAt(text, i)) {
        ++i;
    }
    if (i == text.size()) {
        return text;
    }
    QString safe = text.left(i);
    for (; i < text.size(); ++i) {
        if (isXmlCharacterAt(text, i)) {
            safe.append(text[i]);
        }
    }
    return safe;
}

bool isXmlWhitespace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Carriage returns go out as references: a parser turns a literal CR LF into LF,
// and error reports keep their CR LF line ends. A text of whitespace only goes out
// wholly as references: literal whitespace alone is what the pretty printer makes of
// an empty element (and a lone line break would turn into one), and reads as nil.
void writeText(QXmlStreamWriter& out, const QString& text) {
    const QString safe = xmlSafe(text);
    if (!safe.isEmpty() && std::all_of(safe.begin(), safe.end(), isXmlWhitespace)) {
        for (const QChar c : safe) {
            out.writeEntityReference(QStringLiteral("#%1").arg(c.unicode()));
        }
        return;
    }
    qsizetype start = 0;
    for (qsizetype cr = safe.indexOf(QLatin1Char('\r')); cr >= 0; cr = safe.indexOf(QLatin1Char('\r'), start)) {
        out.writeCharacters(safe.mid(start, cr - start));
        out.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
    if (start < safe.size()) {
        out.writeCharacters(start == 0 ? safe : safe.mid(start));
    }
}

QString colorText(Color color) {
    return QStringLiteral("%1,%2,%3").arg(color.red()).arg(color.green()).arg(color.blue());
}

// The element name and text of a value of a simple kind; false for values that have
// no element (nil, Int64, dictionaries, other objects).
bool simpleForm(const Value& value, QString& type, QString& text) {
    switch (value.kind()) {
    case Value::Kind::Int32:
        type = kInteger;
        text = value.toString();
        return true;
    case Value::Kind::Single:
        type = kSingle;
        text = value.toString();
        return true;
    case Value::Kind::Double:
        type = kNumber;
        text = value.toString();
        return true;
    case Value::Kind::Currency:
        type = kCurrency;
        text = value.toCurrency().toText();
        return true;
    case Value::Kind::Date:
        type = kDate;
        text = XmlDictionaryExt::DateToXMLDate(value.toDate());
        return true;
    case Value::Kind::String:
        type = kString;
        text = value.toString();
        return true;
    case Value::Kind::Boolean:
        type = kBoolean;
        text = value.toBoolean() ? QStringLiteral("true") : QStringLiteral("false");
        return true;
    case Value::Kind::Color:
        type = kColor;
        text = colorText(value.toColor());
        return true;
    case Value::Kind::FolderItem:
        type = kDiskURL;
        text = value.toFolderItem().URLPath();
        return true;
    default:
        return false;
    }
}

QString renameKey(const QString& type, const QString& key) { return type + QLatin1Char('\n') + key; }

class Writer {
public:
    Writer(QXmlStreamWriter& out, const std::vector<XMLKeys>& rules, const std::vector<Pair>& pairs) : mOut(out) {
        for (const XMLKeys& rule : rules) {
            mRenames.insert(renameKey(rule.Type, rule.Key), rule.Name);
            mRenamedKeys.insert(rule.Key);
        }
        for (const Pair& pair : pairs) {
            mChildNames.insert(pair.Left.toString(), pair.Right.toString());
        }
    }

    void writeRoot(const Dictionary& dictionary) {
        mOut.writeStartElement(mRenames.value(renameKey(kDictionary, QString()), kDictionary));
        writeEntries(dictionary, QString());
        mOut.writeEndElement();
    }

private:
    // childName: the name every entry's element takes when the dictionary is a pair
    // container (its entries then carry no "Key"); empty otherwise.
    void writeEntries(const Dictionary& dictionary, const QString& childName) {
        for (int i = 0; i < dictionary.Count(); ++i) {
            writeEntry(dictionary.Key(i), dictionary.Value(i), childName);
        }
    }

    void writeEntry(const QString& key, const Value& value, const QString& childName) {
        if (const DictionaryPtr nested = value.toDictionary()) {
            const auto pair = mChildNames.constFind(key);
            const bool container = pair != mChildNames.cend();
            startElement(childName, container ? key : kDictionary, container ? QString() : key);
            writeEntries(*nested, container ? *pair : QString());
            mOut.writeEndElement();
            return;
        }
        QString type;
        QString text;
        if (!simpleForm(value, type, text)) {
            return;
        }
        // Most entries have no rule; the set spares them building the table key.
        const auto rule = mRenamedKeys.contains(key) ? mRenames.constFind(renameKey(type, key)) : mRenames.cend();
        const bool renamed = rule != mRenames.cend();
        // Only a dictionary takes a container's entry name: a plain value there keeps its type's element (its
        // place is its key), or it would read back as an empty dictionary.
        startElement(QString(), renamed ? *rule : type, renamed || !childName.isEmpty() ? QString() : key);
        writeText(mOut, text);
        mOut.writeEndElement();
    }

    void startElement(const QString& childName, const QString& name, const QString& key) {
        if (!childName.isEmpty()) {
            mOut.writeStartElement(childName);
            return;
        }
        mOut.writeStartElement(name);
        if (!key.isNull()) {
            mOut.writeAttribute(kKeyAttribute, xmlSafe(key));
        }
    }

    QXmlStreamWriter& mOut;
    QHash<QString, QString> mRenames;
    QSet<QString> mRenamedKeys;
    QHash<QString, QString> mChildNames;
};

// ---- reading ----------------------------------------------------------------------

// The text up to the first separator, or all of it.
QStringView firstField(QStringView text, QChar separator) {
    const qsizetype end = text.indexOf(separator);
    return end < 0 ? text : text.left(end);
}

Value currencyFromText(QStringView text) {
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        throwOutOfBounds("A currency text needs a \".\":", text);
    }
    // Both parts count as magnitudes: "7.5" is 7 and 5 ten-thousandths.
    const double whole = std::fabs(leadingDouble(text.left(dot)));
    const double tenThousandths = std::fabs(leadingDouble(firstField(text.mid(dot + 1), QLatin1Char('.'))));
    const int64_t magnitude = saturatingInt64(whole * 10000.0 + tenThousandths);
    return Currency::fromTenThousandths(text.startsWith(QLatin1Char('-')) ? -magnitude : magnitude);
}

// Decimal text as the writer makes it, including the texts of infinities and NaN,
// so that every Double comes back as written; other text counts by its leading number.
double numberFromText(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed == QLatin1String("inf")) {
        return std::numeric_limits<double>::infinity();
    }
    if (trimmed == QLatin1String("-inf")) {
        return -std::numeric_limits<double>::infinity();
    }
    if (trimmed == QLatin1String("nan")) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return leadingDouble(text);
}

Value colorFromText(QStringView text) {
    const QList<QStringView> fields = text.split(QLatin1Char(','));
    if (fields.size() != 3) {
        return {};
    }
    return Color(IntegerMath::CInt(fields[0].trimmed()), IntegerMath::CInt(fields[1].trimmed()),
                 IntegerMath::CInt(fields[2].trimmed()));
}

class Reader {
public:
    Reader(QXmlStreamReader& in, const std::vector<XMLKeys>& rules, const std::vector<Pair>& pairs,
           const XmlDictionaryExt::FolderItemResolutionDelegate& resolver)
        : mIn(in), mResolver(resolver) {
        for (const XMLKeys& rule : rules) {
            mRenames.insert(rule.Name, rule);
        }
        for (const Pair& pair : pairs) {
            const QString left = pair.Left.toString();
            const QString right = pair.Right.toString();
            mPairNames.insert(left, right);
            mPairNames.insert(right, left);
            mContainers.insert(left);
        }
    }

    // At the start of the root element, or before it.
    DictionaryPtr readRoot() {
        while (!mIn.isStartElement()) {
            next();
        }
        return readDictionary(mIn.name().toString());
    }

    // At the start of an element called name.
    Value readValue(const QString& name, int32_t overrideType) {
        if (overrideType != 0) {
            Debugging::Assert(overrideType == kStringTypeCode, QStringLiteral("overrideType = Variant.TypeString"),
                              QStringLiteral("OverrideType only supports TypeString"),
                              QStringLiteral("XmlDictionaryExt.NodeToSimpleType"));
        }
        const QString type = overrideType != 0 ? kString : typeOf(name);
        if (type == kDictionary) {
            return readDictionary(name);
        }
        // Only a file reference needs its key (for the resolver); the attribute is gone
        // once the text has been read.
        const QString key = type == kDiskURL ? mIn.attributes().value(kKeyAttribute).toString() : QString();
        bool hasText = false;
        const QString text = readText(hasText);
        if (!hasText) {
            return {};
        }
        return convert(type, key, text);
    }

private:
    QString typeOf(const QString& name) const {
        const auto rule = mRenames.constFind(name);
        if (rule != mRenames.cend()) {
            return rule->Type;
        }
        return mPairNames.contains(name) ? kDictionary : name;
    }

    DictionaryPtr readDictionary(const QString& name) {
        DictionaryPtr dictionary = Dictionary::Create();
        if (typeOf(name) != kDictionary) {
            skipElement();
            return dictionary;
        }
        if (++mDepth > kMaxNesting) {
            throw XmlException(QStringLiteral("The dictionaries are nested more than %1 deep").arg(kMaxNesting));
        }
        int position = 0;
        while (next() != QXmlStreamReader::EndElement) {
            if (mIn.tokenType() == QXmlStreamReader::StartElement) {
                const QString childName = mIn.name().toString();
                // A container's entries are written by position, whatever their element was called.
                const QString key =
                    mContainers.contains(name) ? QString::number(position) : keyOf(childName, position);
                dictionary->SetValue(key, readValue(childName, 0));
                ++position;
            }
        }
        --mDepth;
        return dictionary;
    }

    QString keyOf(const QString& childName, int position) const {
        const auto rule = mRenames.constFind(childName);
        const QString key = rule != mRenames.cend() ? rule->Key : mIn.attributes().value(kKeyAttribute).toString();
        if (key.isEmpty() && mPairNames.contains(childName)) {
            return QString::number(position);
        }
        return key;
    }

    // The character data directly inside the current element, which it consumes. Literal
    // whitespace alone is no text: it is the pretty printer's two-line form of an empty
    // element (whitespace written as references counts as text).
    QString readText(bool& hasText) {
        QString text;
        while (next() != QXmlStreamReader::EndElement) {
            if (mIn.isCharacters() && !mIn.text().isEmpty()) {
                text += mIn.text();
                hasText = hasText || !mIn.isWhitespace();
            } else if (mIn.isStartElement()) {
                skipElement();
            }
        }
        return text;
    }

    void skipElement() {
        for (int depth = 1; depth > 0;) {
            const auto token = next();
            depth += token == QXmlStreamReader::StartElement ? 1 : token == QXmlStreamReader::EndElement ? -1 : 0;
        }
    }

    Value convert(const QString& type, const QString& key, const QString& text) const {
        if (type == kNumber) {
            return numberFromText(text);
        }
        if (type == kString) {
            return text;
        }
        if (type == kInteger) {
            return saturatingInt32(leadingDouble(QStringView(text)));
        }
        if (type == kSingle) {
            return Value(numberFromText(text)).toSingle();
        }
        if (type == kBoolean) {
            return text == QLatin1String("true");
        }
        if (type == kDate) {
            return XmlDictionaryExt::XMLDateToDate(text);
        }
        if (type == kCurrency) {
            return currencyFromText(text);
        }
        if (type == kColor) {
            return colorFromText(text);
        }
        if (type == kDiskURL) {
            return diskItem(key, text);
        }
        return {};
    }

    Value diskItem(const QString& key, const QString& urlPath) const {
        const FolderItem item = FolderItem::FromURLPath(urlPath);
        if (item.IsNull() && mResolver) {
            return mResolver(key, urlPath);
        }
        return item;
    }

    QXmlStreamReader::TokenType next() {
        const auto token = mIn.readNext();
        if (token == QXmlStreamReader::Invalid || mIn.hasError()) {
            throw XmlException(QStringLiteral("The XML is malformed at line %1, column %2: %3")
                                   .arg(mIn.lineNumber())
                                   .arg(mIn.columnNumber())
                                   .arg(mIn.errorString()));
        }
        return token;
    }

    QXmlStreamReader& mIn;
    const XmlDictionaryExt::FolderItemResolutionDelegate& mResolver;
    QHash<QString, XMLKeys> mRenames;
    QHash<QString, QString> mPairNames;
    QSet<QString> mContainers;
    int mDepth = 0;
};

// ---- dates ------------------------------------------------------------------------

// The parts of "A-B-C" or "A:B:C" as whole numbers; too few parts are out of bounds.
std::array<int64_t, 3> threeNumbers(QStringView text, QChar separator, const char* what) {
    const QList<QStringView> fields = text.split(separator);
    if (fields.size() < 3) {
        throwOutOfBounds(what, text);
    }
    std::array<int64_t, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        // Far beyond any calendar, but small enough that the sums below cannot overflow.
        numbers[i] = std::clamp<int64_t>(saturatingInt64(leadingDouble(fields[i])), -1000000, 1000000);
    }
    return numbers;
}

// Date and time fields that run over (a 13th month, a 25th hour) carry into the next
// larger unit, as calendar arithmetic does. A year before the first is written with a
// leading "-" ("-0001-12-31"), which is its sign, not a separator.
QDateTime wallClock(QStringView datePart, QStringView timePart, const QTimeZone& zone) {
    const bool beforeTheFirstYear = datePart.startsWith(QLatin1Char('-'));
    auto [year, month, day] = threeNumbers(beforeTheFirstYear ? datePart.mid(1) : datePart, QLatin1Char('-'),
                                           "A date needs year, month and day:");
    year = beforeTheFirstYear ? -year : year;
    const auto [hour, minute, second] = threeNumbers(timePart, QLatin1Char(':'), "A time needs hours, minutes, seconds:");
    const int64_t seconds = hour * 3600 + minute * 60 + second;
    const int64_t carryDays = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const QDate date = QDate(static_cast<int>(year), 1, 1).addMonths(static_cast<int>(month - 1)).addDays(day - 1 + carryDays);
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>((seconds - carryDays * 86400) * 1000));
    return QDateTime(date, time, zone);
}

// The date in local time, as the program keeps dates. Beyond the year fields that reading takes
// (the clamp above) a date could not be written and read back as itself, so it is out of bounds.
QDateTime localDate(const QDateTime& date, QStringView text) {
    const QDateTime local = date.toLocalTime();
    if (!local.isValid() || std::abs(local.date().year()) >= 1000000) {
        throwOutOfBounds("A date out of range:", text);
    }
    return local;
}

} // namespace

namespace XmlDictionaryExt {

void ToXmlNode(const Dictionary& dictionary, XmlDocument& document, const std::vector<XMLKeys>& rules,
               const std::vector<Pair>& pairs) {
    Writer(document.writer(), rules, pairs).writeRoot(dictionary);
}

DictionaryPtr ToDictionary(QXmlStreamReader& reader, const std::vector<XMLKeys>& rules, const std::vector<Pair>& pairs,
                           const FolderItemResolutionDelegate& resolver) {
    return Reader(reader, rules, pairs, resolver).readRoot();
}

DictionaryPtr ToDictionary(QXmlStreamReader& reader, const FolderItemResolutionDelegate& resolver) {
    return ToDictionary(reader, {}, {}, resolver);
}

DictionaryPtr ToDictionary(QByteArrayView documentText, const std::vector<XMLKeys>& rules,
                           const std::vector<Pair>& pairs, const FolderItemResolutionDelegate& resolver) {
    QXmlStreamReader reader(QByteArray::fromRawData(documentText.data(), documentText.size()));
    DictionaryPtr dictionary = ToDictionary(reader, rules, pairs, resolver);
    while (!reader.atEnd()) {
        reader.readNext();
    }
    if (reader.hasError()) {
        throw XmlException(QStringLiteral("The XML is malformed at line %1, column %2: %3")
                               .arg(reader.lineNumber())
                               .arg(reader.columnNumber())
                               .arg(reader.errorString()));
    }
    return dictionary;
}

DictionaryPtr ToDictionary(QByteArrayView documentText, const FolderItemResolutionDelegate& resolver) {
    return ToDictionary(documentText, {}, {}, resolver);
}

Value NodeToSimpleType(QXmlStreamReader& reader, int32_t overrideType, const std::vector<XMLKeys>& rules,
                       const std::vector<Pair>& pairs, const FolderItemResolutionDelegate& resolver) {
    if (!reader.isStartElement()) {
        throw InvalidArgumentException(QStringLiteral("The reader does not stand at an element"));
    }
    return Reader(reader, rules, pairs, resolver).readValue(reader.name().toString(), overrideType);
}

QString DateToXMLDate(const QDateTime& date) {
    QString text = date.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    const int offset = date.offsetFromUtc();
    if (offset == 0) {
        return text + QLatin1Char('Z');
    }
    const int magnitude = std::abs(offset);
    return text + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2").arg(magnitude / 3600, 2, 10, QLatin1Char('0')).arg(magnitude / 60 % 60, 2, 10,
                                                                                       QLatin1Char('0'));
}

QDateTime XMLDateToDate(QStringView text) {
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    if (t < 0) {
        throwOutOfBounds("A date text needs a \"T\":", text);
    }
    const QStringView datePart = text.left(t);
    QStringView timePart = firstField(text.mid(t + 1), QLatin1Char('T'));
    if (timePart.size() <= 8) {
        return localDate(wallClock(datePart, timePart, QTimeZone::systemTimeZone()), text);
    }
    const QStringView zone = timePart.mid(8);
    timePart = timePart.left(8);
    if (zone == QLatin1String("Z")) {
        return localDate(wallClock(datePart, timePart, QTimeZone::utc()), text);
    }
    const qsizetype colon = zone.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        throwOutOfBounds("A date zone needs a \":\":", text);
    }
    // The sign comes from the text, so "-00:30" is half an hour west.
    const double hours = std::fabs(leadingDouble(zone.left(colon))) +
                         std::fabs(leadingDouble(firstField(zone.mid(colon + 1), QLatin1Char(':')))) / 60.0;
    const double offsetSeconds = (zone.startsWith(QLatin1Char('-')) ? -hours : hours) * 3600.0;
    const QTimeZone offset(saturatingInt32(std::round(offsetSeconds)));
    return localDate(wallClock(datePart, timePart, offset), text);
}

} // namespace XmlDictionaryExt
