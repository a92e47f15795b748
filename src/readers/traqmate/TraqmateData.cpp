/*
 * Recognises the Traqmate CSV and Trackvision text formats by their first eight lines and loads
 * either into samples of time, longitudinal and lateral g, speed and RPM. TestFile stores the
 * recognised format in mFormat, and LoadFile relies on it. Loading reads the shared header, then
 * the format's data lines until one does not start with a digit, then repairs the first sample's
 * g. Both loaders derive g from the change of velocity between consecutive samples times the
 * sample rate, giving feet per second squared, divided by 32.174.
 */
#include "readers/traqmate/TraqmateData.h"

#include "core/FileText.h"
#include "core/IntegerMath.h"
#include "core/MathExtras.h"
#include "core/SpeedConversions.h"
#include "core/Vector2D.h"
#include "platform/FolderItem.h"
#include "platform/NumberText.h"
#include "readers/ReaderText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kFeetPerSecondSquaredPerG = 32.174;
constexpr double kRadiansPerDegree = 0.017453292519943;
constexpr double kPi = 3.141592653589793;

constexpr QStringView kCSVFormatLine = u"Format, Traqmate CSV";
constexpr QStringView kTrackvisionFormatLine = u"Format, Traqmate Trackvision, V2";
constexpr std::array<QStringView, 7> kHeaderKeys{u"Track, ",          u"Vehicle, ",
                                                 u"Driver, ",         u"Starting Date, ",
                                                 u"Starting Time, ",  u"Sample Rate (samps/sec), ",
                                                 u"Duration (secs), "};

// Reads only the first eight lines: the format line must match whole, ignoring case, and each of
// the next seven must start with its key, in kHeaderKeys's order.
bool headerMatches(const FolderItem& file, QStringView formatLine) {
    const auto lines = leadingLines(file, 1 + int(kHeaderKeys.size()));
    return lines && equalsIgnoringCase(lines->front(), formatLine) &&
           std::equal(kHeaderKeys.begin(), kHeaderKeys.end(), lines->begin() + 1,
                      [](QStringView key, const QString& line) { return startsWithIgnoringCase(line, key); });
}

// Heading in radians clockwise from north of the velocity (east, north); a standing
// car keeps the previous heading.
double headingOf(double east, double north, double previous) {
    if (MathExtras::IsZero(north)) {
        if (MathExtras::IsZero(east)) {
            return previous;
        }
        return east > 0.0 ? kPi / 2 : 3 * kPi / 2;
    }
    // atan gives (-π/2, π/2) for northward motion; southward adds π, so the result lies in (-π/2,
    // 3π/2]. Example: east 1, north -1 gives -π/4 + π = 3π/4, south-east.
    const double h = std::atan(east / north);
    return north < 0.0 ? h + kPi : h;
}

} // namespace

bool TraqmateData::TestFile(const FolderItem& file, bool& /*cancelled*/) {
    if (headerMatches(file, kCSVFormatLine)) {
        mFormat = Format::CSV;
        return true;
    }
    if (headerMatches(file, kTrackvisionFormatLine)) {
        mFormat = Format::Trackvision;
        return true;
    }
    return false;
}

void TraqmateData::LoadFile(const FolderItem& file) {
    // With no recognised format nothing is read, but FinishLoad still runs.
    if (mFormat != Format::None) {
        mTitle = file.Name();
        auto text = openLinesForLoad(file);
        ReadHeader(*text);
        if (mFormat == Format::CSV) {
            CSVLoadFile(*text);
        } else {
            V2LoadFile(*text);
        }
        MeasureAMovingStartByTheNextChange();
    }
    FinishLoad();
}

void TraqmateData::ReadHeader(FileText& text) {
    SkipLines(1, text);
    QStringList names;
    // Track, vehicle and driver, joined with spaces into the internal title.
    for (int i = 0; i < 3; ++i) {
        names << headerValue(text.ReadLine());
    }
    mInternalTitle = names.join(QLatin1Char(' '));
    const QString dateText = headerValue(text.ReadLine());
    const QString timeText = headerValue(text.ReadLine());
    // Date is month/day/year and time hour:minute:second: "7/4/2009" and "14:05:30" give
    // 2009-07-04 14:05:30.
    const QStringList date = dateText.split(QLatin1Char('/'));
    const QStringList time = timeText.split(QLatin1Char(':'));
    requiredPart(date, 2, QStringLiteral("starting date"), dateText);
    requiredPart(time, 2, QStringLiteral("starting time"), timeText);
    mSessionDate = composeSessionDate(mSessionDate, {.year = IntegerMath::CInt(date[2]),
                                                     .month = IntegerMath::CInt(date[0]),
                                                     .day = IntegerMath::CInt(date[1]),
                                                     .hour = IntegerMath::CInt(time[0]),
                                                     .minute = IntegerMath::CInt(time[1]),
                                                     .second = IntegerMath::CInt(time[2])});
    mSamplesPerSecond = IntegerMath::CInt(headerValue(text.ReadLine()));
    mDurationInSeconds = leadingFiniteDouble(headerValue(text.ReadLine()));
}

void TraqmateData::CSVLoadFile(FileText& text) {
    mMaxRPM = 0;
    SkipLines(1, text);
    const double rate = mSamplesPerSecond;
    // Samples are taken as evenly spaced: sample n sits at n / rate seconds, and this format's RPM
    // is always stored as 0.
    const double timeStep = 1.0 / rate;
    double previousSpeed = 0.0;
    double previousHeading = 0.0;
    double time = 0.0;
    bool moving = false;
    // 29 fields: 28 commas, a digit and a line end at the least.
    mEntries.reserve(linesToReserve(text, 30, mDurationInSeconds * rate));
    while (!text.IsEOF()) {
        const QByteArrayView line = text.ReadLineBytes();
        if (!startsWithDigit(line)) {
            break;
        }
        const LineFields fields(line, ',');
        if (fields.size() != 29) {
            continue;
        }
        // Fields 6 and 7 are velocity east and north in feet per second, as the conversion of
        // their magnitude to mph takes them.
        const double east = leadingFiniteDouble(fields[6]);
        const double north = leadingFiniteDouble(fields[7]);
        const double speed = std::hypot(east, north);
        const double heading = headingOf(east, north, previousHeading);
        // The first moving sample takes its own heading as the previous one, so its turn is zero;
        // otherwise a start toward the east would turn by π/2 from the initial 0 and show its
        // speed as sideways change.
        if (!moving && speed != 0.0) {
            previousHeading = heading;
            moving = true;
        }
        // The turn is not wrapped: the heading jumps by 2π when motion crosses due west, which cos
        // and sin below ignore.
        const double turn = heading - previousHeading;
        // Change of speed along the new heading and across it. Example at 10 samples/s going
        // straight: 30 to 33 ft/s gives 3 × 10 / 32.174 ≈ 0.93 g forward.
        const double forwardChange = speed * std::cos(turn) - previousSpeed;
        const double sidewaysChange = speed * std::sin(turn);
        mEntries.emplace_back(time, forwardChange * rate / kFeetPerSecondSquaredPerG,
                              sidewaysChange * rate / kFeetPerSecondSquaredPerG,
                              SpeedConversions::FtPerSecToMPH(speed), 0);
        previousSpeed = speed;
        previousHeading = heading;
        time += timeStep;
    }
}

void TraqmateData::V2LoadFile(FileText& text) {
    // Nine lines beyond the eight-line header lie before the data.
    SkipLines(9, text);
    const double rate = mSamplesPerSecond;
    Vector2D previous;
    // 28 fields, the first "1": 27 commas and a line end besides.
    mEntries.reserve(linesToReserve(text, 29, mDurationInSeconds * rate));
    while (!text.IsEOF()) {
        const QByteArrayView line = text.ReadLineBytes();
        if (!startsWithDigit(line)) {
            break;
        }
        const LineFields fields(line, ',');
        // Only lines of 28 fields whose first field is exactly "1" are samples; other lines are
        // skipped without ending the data.
        if (fields.size() != 28 || fields[0] != "1") {
            continue;
        }
        const double mph = leadingFiniteDouble(fields[13]);
        // Field 14 is a direction in degrees and field 13 the speed in mph, converted to feet per
        // second for the change.
        const Vector2D current(leadingFiniteDouble(fields[14]) * kRadiansPerDegree,
                               SpeedConversions::MPHToFtPerSec(mph));
        // Both velocities are turned by minus the previous one's angle, so the change is measured
        // in the previous velocity's frame: its Y part becomes longitudinal g and its X part
        // lateral g. The first sample is measured against a default Vector2D.
        const double frame = -previous.Angle();
        const Vector2D change = current.RotatedBy(frame) - previous.RotatedBy(frame);
        // Time comes from field 3 and RPM from field 17, rounded to an integer.
        mEntries.emplace_back(leadingFiniteDouble(fields[3]), change.Y() * rate / kFeetPerSecondSquaredPerG,
                              change.X() * rate / kFeetPerSecondSquaredPerG, mph,
                              IntegerMath::IRound(leadingFiniteDouble(fields[17])));
        previous = current;
    }
}

// Both formats measure a sample's change of velocity from the sample before. The first
// has none: against standing still, a file that starts moving would show its whole
// starting speed as one sample's change (hundreds of g at 0.00 s, and every g referenced
// to it). It takes the next sample's change instead, or none when it is the only one; a
// file that starts from rest keeps its first sample as read. The borrowed change happened
// at the next sample's time, so the maxima leave it to that sample.
void TraqmateData::MeasureAMovingStartByTheNextChange() {
    mFirstSampleBorrowsItsG = !mEntries.empty() && mEntries.front().MPH() != 0.0;
    if (!mFirstSampleBorrowsItsG) {
        return;
    }
    TraqmateDataEntry& first = mEntries.front();
    const TraqmateDataEntry noChange(first.Time(), 0.0, 0.0, first.MPH(), first.RPM());
    // Only the g values are borrowed; time, speed and RPM stay the first sample's own, and a lone
    // sample gets zero g.
    first = first.WithChangeOf(mEntries.size() > 1 ? mEntries[1] : noChange);
}

void TraqmateData::SkipLines(int count, FileText& text) {
    for (int i = 0; i < count; ++i) {
        text.ReadLine();
    }
}
