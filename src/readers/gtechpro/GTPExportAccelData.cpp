/*
 * Loads the comma-separated text export of a G-Tech Pro session. TestFile accepts a file only when
 * its first three lines are the banner. LoadFile then reads the header by fixed line positions,
 * finds the hyphen line, and feeds every following line to the entry class, keeping the lines it
 * accepts. FinishLoad runs once the samples are in.
 */
#include "readers/gtechpro/GTPExportAccelData.h"

#include "core/FileText.h"
#include "core/IntegerMath.h"
#include "platform/FolderItem.h"
#include "platform/NumberText.h"
#include "readers/ReaderText.h"

#include <algorithm>
#include <array>

namespace {

// The third line, the hyphens, also marks where the column headings start.
constexpr std::array<QStringView, 3> kBanner{
    u"Telsa Electronics Inc. will not provide any technical support related to the use of exported data.",
    u"Exported by G-tech PASS Version 2.0 RR released on June 2004.", u"----------------------------"};

} // namespace

bool GTPExportAccelData::TestFile(const FolderItem& file, bool& /*cancelled*/) {
    // All three lines must match, in order and ignoring case.
    const auto lines = leadingLines(file, int(kBanner.size()));
    return lines && std::equal(kBanner.begin(), kBanner.end(), lines->begin(),
                               [](QStringView expected, const QString& line) {
                                   return equalsIgnoringCase(line, expected);
                               });
}

void GTPExportAccelData::LoadFile(const FolderItem& file) {
    mTitle = file.Name();
    auto text = openLinesForLoad(file);
    SkipLines(3, *text);
    mInternalTitle = headerValue(text->ReadLine());
    ReadDateAndTimeLine(*text);
    mDurationInSeconds = leadingFiniteDouble(headerValue(text->ReadLine()));
    SkipLines(2, *text);
    mSamplesPerSecond = IntegerMath::CInt(headerValue(text->ReadLine()));
    SkipLines(3, *text);
    mMaxRPM = IntegerMath::CInt(headerValue(text->ReadLine()));
    SkipLines(8, *text);
    // Finds the hyphen line wherever it falls. If it is never found, the file is used up and no
    // samples load.
    while (!text->IsEOF() && !equalsIgnoringCase(text->ReadLine(), kBanner[2])) {
    }
    // Steps past the headings line below the hyphens.
    SkipLines(1, *text);
    // Four numbers: three commas, four digits and a line end at the least.
    mEntries.reserve(linesToReserve(*text, 8, mDurationInSeconds * mSamplesPerSecond));
    while (!text->IsEOF()) {
        GTPExportAccelDataEntry entry;
        // Lines the entry rejects, such as a trailing blank line, are dropped without an error.
        const bool took = entry.ReadDataLine(text->ReadLineBytes());
        if (took) {
            mEntries.push_back(entry);
        }
    }
    FinishLoad();
}

void GTPExportAccelData::ReadDateAndTimeLine(FileText& text) {
    const QString value = headerValue(text.ReadLine());
    const QStringList parts = value.split(QLatin1Char(' '));
    const QString what = QStringLiteral("date");
    // Parts are month name, day, year, h:mm:ss clock and the AM/PM word, so parts[3] holds the
    // clock.
    const QStringList clock = requiredPart(parts, 3, what, value).split(QLatin1Char(':'));
    mSessionDate = composeSessionDate(
        mSessionDate, {.year = IntegerMath::CInt(requiredPart(parts, 2, what, value)),
                       .month = monthFromName(parts[0]),
                       .day = IntegerMath::CInt(parts[1]),
                       .hour = hourOn12HourClock(IntegerMath::CInt(requiredPart(clock, 0, what, value)),
                                                 requiredPart(parts, 4, what, value)),
                       .minute = IntegerMath::CInt(requiredPart(clock, 1, what, value)),
                       .second = IntegerMath::CInt(requiredPart(clock, 2, what, value))});
}

void GTPExportAccelData::SkipLines(int count, FileText& text) {
    for (int i = 0; i < count; ++i) {
        text.ReadLine();
    }
}
