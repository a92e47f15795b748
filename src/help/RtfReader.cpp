#include "help/RtfReader.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

namespace {

enum class Destination { Text, FontTable, ColorTable, Skip };

// The formatting and destination of one group; opening a group pushes a copy of the top state, so
// a nested group inherits a skipped or table destination, and changes made inside a group end at
// its closing brace.
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colorIndex = 0; // 0: the automatic colour
    int halfPoints = 24;
    int font = -1;
    int unicodeSkip = 1;
    Destination destination = Destination::Text;

    void resetCharacterStyle() {
        bold = italic = underline = false;
        colorIndex = 0;
        halfPoints = 24;
        font = -1;
    }
};

// Windows-1252 where it differs from Latin-1; 0 marks an unassigned byte.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes 0x80 to 0x9F take the table's character; other bytes, and the table's unassigned slots,
// become the code point of the same number, so \'e9 gives U+00E9.
QChar fromWindows1252(int byte) {
    if (byte >= 0x80 && byte < 0xA0 && kWindows1252High[byte - 0x80] != 0) {
        return QChar(kWindows1252High[byte - 0x80]);
    }
    return QChar(byte);
}

const QHash<QString, QChar>& namedCharacters() {
    static const QHash<QString, QChar> names = {{QStringLiteral("tab"), u'\t'},
                                                {QStringLiteral("emdash"), QChar(0x2014)},
                                                {QStringLiteral("endash"), QChar(0x2013)},
                                                {QStringLiteral("bullet"), QChar(0x2022)},
                                                {QStringLiteral("lquote"), QChar(0x2018)},
                                                {QStringLiteral("rquote"), QChar(0x2019)},
                                                {QStringLiteral("ldblquote"), QChar(0x201C)},
                                                {QStringLiteral("rdblquote"), QChar(0x201D)},
                                                {QStringLiteral("emspace"), QChar(0x2003)},
                                                {QStringLiteral("enspace"), QChar(0x2002)}};
    return names;
}

// A group given one of these words has its text, and that of every group nested in it, dropped
// until its closing brace pops it.
bool isSkippedDestination(const QString& word) {
    static const QStringList skipped = {QStringLiteral("stylesheet"),
                                        QStringLiteral("info"),
                                        QStringLiteral("pict"),
                                        QStringLiteral("header"),
                                        QStringLiteral("headerl"),
                                        QStringLiteral("headerr"),
                                        QStringLiteral("headerf"),
                                        QStringLiteral("footer"),
                                        QStringLiteral("footerl"),
                                        QStringLiteral("footerr"),
                                        QStringLiteral("footerf"),
                                        QStringLiteral("footnote"),
                                        QStringLiteral("object"),
                                        QStringLiteral("listtable"),
                                        QStringLiteral("listoverridetable"),
                                        QStringLiteral("filetbl"),
                                        QStringLiteral("revtbl"),
                                        QStringLiteral("rsidtbl"),
                                        QStringLiteral("xmlnstbl"),
                                        QStringLiteral("fldinst"),
                                        QStringLiteral("themedata"),
                                        QStringLiteral("colorschememapping")};
    return skipped.contains(word);
}

class Parser {
public:
    // The bottom state is never popped, so a stray '}' leaves the default style in force.
    explicit Parser(QStringView rtf) : mIn(rtf) { mStack.push_back(GroupState{}); }

    // Bare CR and LF in RTF source show nothing; only \par, \line or a backslash before a line end
    // break a paragraph.
    StyledText run() {
        while (mPos < mIn.size()) {
            const QChar c = mIn[mPos++];
            if (c == u'{') {
                openGroup();
            } else if (c == u'}') {
                closeGroup();
            } else if (c == u'\\') {
                controlSequence();
            } else if (c != u'\r' && c != u'\n') {
                character(c);
            }
        }
        return std::move(mResult);
    }

private:
    GroupState& state() { return mStack.back(); }

    // Past kMaxGroupDepth a group gets no state of its own; it is only counted, so its '}' does
    // not pop a kept group, and style words inside it change the deepest kept state, which keeps
    // them after it closes. Opening a kept group cancels a pending fallback.
    void openGroup() {
        if (int(mStack.size()) >= RtfReader::kMaxGroupDepth) {
            ++mUnkeptGroups;
            return;
        }
        mStack.push_back(mStack.back());
        mSkipPending = 0;
    }

    void closeGroup() {
        mSkipPending = 0;
        if (mUnkeptGroups > 0) {
            --mUnkeptGroups;
            return;
        }
        if (mStack.size() > 1) {
            mStack.pop_back();
        }
    }

    // A control word's letters and its optional signed parameter; one space after it belongs to it.
    void controlSequence() {
        if (mPos >= mIn.size()) {
            return;
        }
        const QChar first = mIn[mPos];
        if (!isAsciiLetter(first)) {
            ++mPos;
            controlSymbol(first);
            return;
        }
        const qsizetype start = mPos;
        // A word stops at 32 letters; letters after that are read as plain text.
        while (mPos < mIn.size() && isAsciiLetter(mIn[mPos]) && mPos - start < 32) {
            ++mPos;
        }
        const QString word = mIn.sliced(start, mPos - start).toString();
        std::optional<int> parameter;
        bool negative = false;
        // The '-' is consumed even when no digit follows, and the word then has no parameter.
        if (mPos < mIn.size() && mIn[mPos] == u'-') {
            negative = true;
            ++mPos;
        }
        long long value = 0;
        int digits = 0;
        // Only ASCII digits count; those beyond the tenth are consumed but ignored, so
        // \fs99999999999 reads 9999999999, clamps to 2147483647 and then to 800 half-points.
        while (mPos < mIn.size() && mIn[mPos].isDigit() && mIn[mPos].unicode() < 128) {
            if (digits < 10) {
                value = value * 10 + (mIn[mPos].unicode() - u'0');
            }
            ++digits;
            ++mPos;
        }
        if (digits > 0) {
            value = std::clamp(negative ? -value : value, -2147483647LL, 2147483647LL);
            parameter = static_cast<int>(value);
        }
        if (mPos < mIn.size() && mIn[mPos] == u' ') {
            ++mPos;
        }
        controlWord(word, parameter);
    }

    static bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

    void controlSymbol(QChar symbol) {
        switch (symbol.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            character(symbol);
            break;
        case u'~':
            character(QChar(0x00A0));
            break;
        case u'_':
            character(QChar(0x2011));
            break;
        // Marks the current group as skipped, whatever destination word follows.
        case u'*':
            state().destination = Destination::Skip;
            break;
        case u'\'':
            hexCharacter();
            break;
        case u'\r':
        case u'\n':
            paragraph();
            break;
        default: // \- (optional hyphen) and the rest show nothing
            break;
        }
    }

    // Exactly two hex digits; anything else ("\\'-9", a cut text) is no escape and reads as text.
    void hexCharacter() {
        if (mPos + 2 > mIn.size() || !isHexDigit(mIn[mPos]) || !isHexDigit(mIn[mPos + 1])) {
            return;
        }
        const int byte = mIn.sliced(mPos, 2).toInt(nullptr, 16);
        mPos += 2;
        character(fromWindows1252(byte));
    }

    static bool isHexDigit(QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    }

    void controlWord(const QString& word, std::optional<int> parameter) {
        GroupState& s = state();
        // No parameter or a nonzero one switches a style on: \b and \b1 set bold, \b0 clears it.
        const bool on = !parameter || *parameter != 0;
        const int number = parameter.value_or(0);
        // Inside the colour table every word describes the entry being read, until the table's '}'
        // pops that destination.
        if (s.destination == Destination::ColorTable) {
            colorTableWord(word, number);
            return;
        }
        // Tables, skipped destinations and \f are recognised in any destination, since \f inside
        // the font table picks the number whose name follows; the words after the next check count
        // only in body text.
        if (word == u"fonttbl") {
            s.destination = Destination::FontTable;
        } else if (word == u"colortbl") {
            s.destination = Destination::ColorTable;
            mColors.clear();
            // Entry 0 is the automatic colour, which currentStyle never applies.
            mColors.emplace_back();
        } else if (isSkippedDestination(word)) {
            s.destination = Destination::Skip;
        } else if (word == u"f") {
            s.font = number;
            mFontName.clear();
        } else if (s.destination != Destination::Text) {
            return;
        } else if (word == u"par" || word == u"line") {
            paragraph();
        } else if (word == u"b") {
            s.bold = on;
        } else if (word == u"i") {
            s.italic = on;
        } else if (word == u"ul") {
            s.underline = on;
        } else if (word == u"ulnone") {
            s.underline = false;
        } else if (word == u"plain") {
            s.resetCharacterStyle();
        } else if (word == u"fs") {
            s.halfPoints = std::clamp(number, 2, 800);
        } else if (word == u"cf") {
            s.colorIndex = number;
        } else if (word == u"uc") {
            s.unicodeSkip = std::clamp(number, 0, 10);
        } else if (word == u"u") {
            unicodeCharacter(number);
        } else if (const auto named = namedCharacters().constFind(word); named != namedCharacters().cend()) {
            character(*named);
        }
    }

    // Any word gives the entry being read a value, starting from a default Color; \red, \green and
    // \blue each replace one component with the parameter.
    void colorTableWord(const QString& word, int number) {
        Color& color = mColors.back().emplace(mColors.back().value_or(Color()));
        if (word == u"red") {
            color = Color(number, color.green(), color.blue());
        } else if (word == u"green") {
            color = Color(color.red(), number, color.blue());
        } else if (word == u"blue") {
            color = Color(color.red(), color.green(), number);
        }
    }

    // \uN gives one UTF-16 unit (negative N for the upper half); the next \uc characters are its fallback.
    void unicodeCharacter(int number) {
        const int unit = number < 0 ? number + 65536 : number;
        if (unit >= 0 && unit <= 0xFFFF) {
            appendChar(QChar(char16_t(unit)));
        }
        mSkipPending = state().unicodeSkip;
    }

    void character(QChar c) {
        // Every character, whatever its destination, first uses up one pending fallback character.
        if (mSkipPending > 0) {
            --mSkipPending;
            return;
        }
        switch (state().destination) {
        case Destination::Text:
            appendChar(c);
            break;
        case Destination::FontTable:
            fontTableCharacter(c);
            break;
        case Destination::ColorTable:
            // A ';' closes the entry being read and opens the next, empty until a colour word
            // reaches it.
            if (c == u';') {
                mColors.emplace_back();
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    void fontTableCharacter(QChar c) {
        if (c == u';') {
            // A repeated font number keeps the later name.
            mFonts.insert(state().font, mFontName.trimmed());
            mFontName.clear();
        } else {
            mFontName += c;
        }
    }

    void paragraph() {
        if (state().destination == Destination::Text) {
            // A break ends a pending fallback.
            mSkipPending = 0;
            appendChar(u'\n');
        }
    }

    void appendChar(QChar c) {
        StyledRun style = currentStyle();
        if (mResult.runs.empty() || !mResult.runs.back().sameStyle(style)) {
            mResult.runs.push_back(std::move(style));
        }
        mResult.runs.back().text += c;
    }

    StyledRun currentStyle() const {
        const GroupState& s = mStack.back();
        StyledRun run;
        run.bold = s.bold;
        run.italic = s.italic;
        run.underline = s.underline;
        // Whole points, rounded down: \fs23 gives 11; an unknown font number, -1 included, gives
        // an empty font name below.
        run.size = s.halfPoints / 2;
        // The last entry is still being read, so only entries closed by ';' count:
        // {\colortbl;\red255\green0\blue0;} leaves [empty, red, empty], where \cf1 gives red and
        // \cf2 no colour.
        if (s.colorIndex > 0 && s.colorIndex < int(mColors.size()) - 1 && mColors[size_t(s.colorIndex)]) {
            run.color = *mColors[size_t(s.colorIndex)];
        }
        run.font = mFonts.value(s.font);
        return run;
    }

    QStringView mIn;
    qsizetype mPos = 0;
    std::vector<GroupState> mStack;
    int mUnkeptGroups = 0;
    int mSkipPending = 0;
    // Each colour table entry ends with ";"; the last entry is the one being read.
    std::vector<std::optional<Color>> mColors;
    QHash<int, QString> mFonts;
    QString mFontName;
    StyledText mResult;
};

} // namespace

StyledText RtfReader::Parse(QStringView rtf) {
    return Parser(rtf).run();
}
