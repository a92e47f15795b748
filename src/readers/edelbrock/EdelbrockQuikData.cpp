#include "readers/edelbrock/EdelbrockQuikData.h"

#include "core/FileText.h"
#include "core/IntegerMath.h"
#include "platform/FolderItem.h"
#include "platform/NumberText.h"
#include "readers/ReaderText.h"
#include "readers/edelbrock/EdelbrockQuikDataColumns.h"

#include <algorithm>
#include <array>

namespace {

// What each of the first fifteen lines must be: a label it begins with (after
// Dequote), an opening double quote, or nothing (an empty line).
enum class LineRule { Label, Quote, Empty };

struct HeaderLine {
    LineRule rule;
    QStringView label;
};

// Rows 11 and 12 both require the same "First Digital Output:" label.
constexpr std::array<HeaderLine, 15> kHeader{{
    {LineRule::Label, u"Data Filename:"},
    {LineRule::Label, u"Date Uploaded:"},
    {LineRule::Empty, {}},
    {LineRule::Quote, {}},
    {LineRule::Label, u"Sample Rate:"},
    {LineRule::Label, u"Samples/Average:"},
    {LineRule::Label, u"Log Rate:"},
    {LineRule::Label, u"Starting Trigger:"},
    {LineRule::Label, u"Stopping Trigger:"},
    {LineRule::Empty, {}},
    {LineRule::Label, u"First Digital Output:"},
    {LineRule::Label, u"First Digital Output:"},
    {LineRule::Empty, {}},
    {LineRule::Label, u"Number of Laps:"},
    {LineRule::Empty, {}},
}};

// The text without a pair of double quotes around it; a lone quote becomes empty.
QStringView Dequote(QStringView text) {
    // A lone quote is both the front and the back, so it becomes an empty view rather than a slice
    // of length -1.
    if (!text.isEmpty() && text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"')) {
        return text.size() == 1 ? QStringView() : text.mid(1, text.size() - 2);
    }
    return text;
}

bool headerLinePasses(const HeaderLine& expected, QStringView line) {
    switch (expected.rule) {
    case LineRule::Label:
        return startsWithIgnoringCase(Dequote(line), expected.label);
    case LineRule::Quote:
        return line.startsWith(QLatin1Char('"'));
    case LineRule::Empty:
        return line.isEmpty();
    }
    // None of the three rules reaches this line; it only gives the function a return on every
    // path.
    return false;
}

// The text after the first colon of a dequoted line, trimmed.
QStringView afterFirstColon(QStringView line) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon < 0 ? QStringView() : line.mid(colon + 1).trimmed();
}

} // namespace

bool EdelbrockQuikData::HasMPHData() const {
    return !EdelbrockQuikDataColumns::SpeedDisabled();
}

bool EdelbrockQuikData::SupportsRPM() const {
    return EdelbrockQuikDataColumns::FromSection(*EdelbrockQuikDataColumns::Section()).rpm >= 0;
}

bool EdelbrockQuikData::TestFile(const FolderItem& file, bool& /*cancelled*/) {
    const auto lines = leadingLines(file, int(kHeader.size()));
    // std::equal pairs each rule with its line. leadingLines pads a short file with empty lines,
    // and those fail every Label and Quote row.
    return lines && std::equal(kHeader.begin(), kHeader.end(), lines->begin(), headerLinePasses);
}

void EdelbrockQuikData::LoadFile(const FolderItem& file) {
    mTitle = file.Name();
    auto text = openLinesForLoad(file);
    const QString path = afterFirstColon(Dequote(text->ReadLine())).toString();
    mInternalTitle = path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
    ReadDateAndTimeLine(*text);
    SkipLines(4, *text);
    const QString rateLine = text->ReadLine();
    const QStringView rate = afterFirstColon(Dequote(rateLine));
    // Takes the value after the first colon up to any second colon. Example: "Log Rate: 10: x"
    // gives "10". With no second colon, left(-1) keeps the whole value.
    mSamplesPerSecond = IntegerMath::CInt(rate.left(rate.indexOf(QLatin1Char(':'))).trimmed());
    SkipLines(13, *text);
    const QString scaleLine = text->ReadLine();
    const QList<QStringView> scaleFields = Dequote(scaleLine).split(QLatin1Char('\t'));
    mMaxRPM = scaleFields.size() < 2 ? 0 : IntegerMath::IRound(leadingFiniteDouble(scaleFields[1].trimmed()));
    SkipLines(1, *text);
    // Read once: the preferences cannot change while the load runs.
    const auto columns = EdelbrockQuikDataColumns::FromSection(*EdelbrockQuikDataColumns::Section());
    // Twelve fields: eleven tabs, a digit and a line end at the least.
    mEntries.reserve(linesToReserve(*text, 13));
    while (!text->IsEOF()) {
        EdelbrockQuikDataEntry entry;
        const bool took = entry.ReadDataLine(text->ReadLineBytes(), columns);
        // Lines that do not form a sample are dropped. ReadDataLine still throws when the
        // preferences name a column beyond the twelfth.
        if (took) {
            mEntries.push_back(entry);
        }
    }
    // Counts the intervals between samples, not the samples themselves. Example: 101 samples at 10
    // per second give 10 seconds.
    mDurationInSeconds = mEntries.empty() ? 0.0 : double(mEntries.size() - 1) / double(mSamplesPerSecond);
    FinishLoad();
}

void EdelbrockQuikData::ReadDateAndTimeLine(FileText& text) {
    const QString line = text.ReadLine();
    const QString value = afterFirstColon(Dequote(line)).toString();
    const QStringList words = value.split(QLatin1Char(' '));
    const QString what = QStringLiteral("upload date");
    // The words are read by index: word 1 is the month name, 2 the day, 3 the year, 4 h:mm, and 5
    // the AM/PM marker, while word 0 is never read. Checking index 4 first ensures that words 1 to
    // 3 exist for the direct indexing below. Split always yields at least clock[0].
    const QStringList clock = requiredPart(words, 4, what, value).split(QLatin1Char(':'));
    mSessionDate = composeSessionDate(
        mSessionDate,
        {.year = IntegerMath::CInt(words[3]),
         .month = monthFromName(words[1]),
         .day = IntegerMath::CInt(words[2]),
         .hour = hourOn12HourClock(IntegerMath::CInt(clock[0]), requiredPart(words, 5, what, value)),
         .minute = IntegerMath::CInt(requiredPart(clock, 1, what, value)),
         .second = 0});
}

void EdelbrockQuikData::SkipLines(int count, FileText& text) {
    for (int i = 0; i < count; ++i) {
        // Each read throws its line away.
        text.ReadLine();
    }
}
