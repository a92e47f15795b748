#include "gpslog/NMEADataFile.h"

#include "core/IntegerMath.h"
#include "core/LineStream.h"
#include "core/Vector2D.h"
#include "core/Vector_3D.h"
#include "data/DataException.h"
#include "data/EvenGrid.h"
#include "data/GTPRRRotator.h"
#include "gpslog/NMEALogSurvey.h"
#include "gpslog/VelocityChange.h"
#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace NMEAParser;

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
// The start of a log counts as standing still this long before a lean is looked for.
constexpr qint64 kSettleMsecs = 500;
constexpr double kLeanDeviation = 0.2;
// Times read from text are rounded: a step a hair under a whole second still counts as one.
constexpr double kTimeSlack = 1e-6;

QString notEnoughDataMessage(const QString& name) {
    return QStringLiteral("The file \"%1\" doesn't have a enough acceleration data to be usable.").arg(name);
}

bool isText(const std::string& text, QByteArrayView literal) {
    return QByteArrayView(text).compare(literal, Qt::CaseInsensitive) == 0;
}

// The logger's reading of one sample, in its own axes: longitudinal, lateral, vertical.
Vector_3D reading(const NMEASentence& sample) {
    if (!sample.hasAccelerations()) {
        throw KeyNotFoundException(
            QStringLiteral("A sample of the log has no acceleration readings, unlike the first one."));
    }
    return Vector_3D(*sample.accelLong, *sample.accelLat, *sample.accelVert);
}

} // namespace

struct NMEADataFile::Calibration {
    GTPRRRotator rotator;
    double gravity = 1;
    double longSign = 1;
    double latSign = -1;
};

NMEADataFile::NMEADataFile(UtcClock clock) : mClock(std::move(clock)) {}

bool NMEADataFile::HasRequiredKeys(const NMEASentence& sample) {
    return sample.date && sample.latitude && sample.longitude && sample.heading && sample.velocity;
}

std::optional<NMEASentence> NMEADataFile::ParseLine(LineStream& lines, UnitType units,
                                                    std::vector<NMEASentence>& kept, CalcLevelType& calcLevel,
                                                    QDate todayUtc) {
    // Only a sentence with speed and course can become a sample; but inside a logger
    // record below, any sentence that gives a dictionary breaks the record.
    std::optional<NMEASentence> sample =
        NMEAParser::ParseLine(lines.ReadLine(), units, kept, calcLevel, todayUtc, Wanted::kMotionSentences);
    if (!sample || !isText(sample->key, "MQGGA")) {
        return sample;
    }
    // A logger record: the next two lines merge into this sentence, and only into it.
    if (lines.AtEnd()) {
        return std::nullopt;
    }
    std::vector<NMEASentence> record{std::move(*sample)};
    if (NMEAParser::ParseLine(lines.ReadLine(), units, record, calcLevel, todayUtc) || lines.AtEnd()) {
        return std::nullopt;
    }
    if (NMEAParser::ParseLine(lines.ReadLine(), units, record, calcLevel, todayUtc)) {
        return std::nullopt;
    }
    return std::move(record.back());
}

template <class Take>
void NMEADataFile::ScanCompleteSamples(QIODevice& file, std::vector<NMEASentence>& earlier, Take take) const {
    // Line by line from the file: recognition stops after two samples, and a file that
    // another program shortens meanwhile just ends sooner.
    LineStream lines(file, LineStream::FinalLineEnd::GivesNothing);
    CalcLevelType calcLevel = kCalcFromPositions;
    const QDate today = mClock().toUTC().date();
    // Times without a date are placed on today's date; a log that runs past
    // midnight UTC moves its later samples on by a day instead of back by one.
    qint64 dayShift = 0;
    std::optional<qint64> lastDate;
    while (!lines.AtEnd()) {
        std::optional<NMEASentence> sample = ParseLine(lines, kUnitsFeet, earlier, calcLevel, today);
        if (!sample || !HasRequiredKeys(*sample)) {
            continue;
        }
        if (sample->dateFromClock) {
            *sample->date += dayShift;
            if (lastDate && *sample->date < *lastDate - kMsecsPerDay / 2) {
                dayShift += kMsecsPerDay;
                *sample->date += kMsecsPerDay;
            }
        }
        lastDate = *sample->date;
        if (!take(std::move(*sample))) {
            return;
        }
    }
}

std::vector<NMEASentence> NMEADataFile::ReadCompleteSamples(QIODevice& file, size_t limit) const {
    std::vector<NMEASentence> kept;
    if (limit == 0) {
        return kept;
    }
    kept.reserve(limit);
    ScanCompleteSamples(file, kept, [&kept, limit](NMEASentence&& sample) {
        kept.push_back(std::move(sample));
        return kept.size() < limit;
    });
    return kept;
}

NMEADataFile::FixCount NMEADataFile::CountCompleteSamples(QIODevice& file) const {
    FixCount count;
    // A later line only ever completes the last sample, so the last one is all that is kept.
    std::vector<NMEASentence> last;
    ScanCompleteSamples(file, last, [&count, &last](NMEASentence&& sample) {
        count.firstMsecs = count.fixes == 0 ? *sample.date : count.firstMsecs;
        count.lastMsecs = *sample.date;
        ++count.fixes;
        last.assign(1, std::move(sample));
        return true;
    });
    return count;
}

bool NMEADataFile::HoldsTwoCompleteSamples(QIODevice& file) const {
    return ReadCompleteSamples(file, 2).size() == 2;
}

bool NMEADataFile::TestFile(const FolderItem& file, bool& cancelled) {
    cancelled = false;
    try {
        QFile device(file.AbsolutePath());
        if (file.IsNull() || !device.open(QIODevice::ReadOnly)) {
            return false;
        }
        // A log of sentences is a log even when it gives no fix: its load tells the user why, where the
        // delimited-text import would offer its sentences as columns.
        return NMEALogSurvey::HoldsSentences(device) || (device.seek(0) && HoldsTwoCompleteSamples(device));
    } catch (...) {
        return false;
    }
}

NMEADataFile::Calibration NMEADataFile::Calibrate(const std::vector<NMEASentence>& samples,
                                                  const QString& name) const {
    const size_t last = samples.size() - 1;
    const qint64 t0 = *samples[0].date;
    size_t i = 0;
    while (i < last && *samples[i].date - t0 < kSettleMsecs) {
        ++i;
    }
    // The mean reading from the start stands for gravity; the first reading that
    // leans clearly away from it shows which way the logger faces forward.
    double sumX = 0, sumY = 0, sumZ = 0;
    size_t n = 0;
    Vector_3D G(0, 0, 0);
    Vector_3D M(0, 0, 0);
    while (i < last) {
        const Vector_3D r = reading(samples[n]);
        sumX += r.X;
        sumY += r.Y;
        sumZ += r.Z;
        ++n;
        G = Vector_3D(sumX / n, sumY / n, sumZ / n);
        M = reading(samples[i]);
        ++i;
        const double deviation = (G.Length() - M.Dot(G) / M.Length()) / G.Length();
        if (!(deviation < kLeanDeviation)) {
            break;
        }
    }
    if (i >= last) {
        throw DataException(notEnoughDataMessage(name));
    }
    Calibration calibration;
    calibration.gravity = G.Length();
    Vector_3D C = G.Cross(M);
    Vector_3D F = C.Cross(G);
    C.SetLength(calibration.gravity);
    F.SetLength(calibration.gravity);
    // A zero reading, or one in line with gravity, gives no forward direction.
    if (!(calibration.gravity > 1e-7) || !(F.Length() > 1e-7)) {
        throw DataException(
            QStringLiteral("The file \"%1\" has acceleration readings from which the logger's "
                           "mounting in the car cannot be worked out.")
                .arg(name));
    }
    calibration.rotator.SetForwardVector(F);
    calibration.rotator.SetDownVector(G);
    // C, not its inverse: forward, across and down must form a rotation.
    calibration.rotator.SetRightVector(C);
    if (!(F.Y > 0)) {
        calibration.longSign = -1;
        calibration.latSign = 1;
    }
    calibration.rotator.InitQuat();
    return calibration;
}

int32_t NMEADataFile::SampleRate(size_t sampleCount, qint64 durationMsecs) {
    if (durationMsecs <= 0) {
        return 0;
    }
    // Whole milliseconds keep an exact rate for a log of exactly rate x duration samples.
    const int32_t whole = IntegerMath::IFloor(sampleCount * 1000.0 / durationMsecs);
    if (whole >= 1) {
        return whole;
    }
    // A 1 Hz receiver that lost a few fixes has fewer fixes than seconds; it still
    // reads as 1 Hz while its fixes come at most two seconds apart on average.
    return (sampleCount - 1) * 2000.0 >= durationMsecs ? 1 : 0;
}

void NMEADataFile::SetTimeBase(const std::vector<NMEASentence>& samples, const QString& name) {
    const qint64 durationMsecs = *samples.back().date - *samples.front().date;
    mDurationInSeconds = durationMsecs / 1000.0;
    mSamplesPerSecond = SampleRate(samples.size(), durationMsecs);
    if (mSamplesPerSecond < 1) {
        throw DataException(notEnoughDataMessage(name));
    }
    mSessionDate = QDateTime::fromMSecsSinceEpoch(*samples.front().date, Qt::UTC);
}

std::vector<NMEADataFile::Reading> NMEADataFile::CalibratedReadings(const std::vector<NMEASentence>& samples,
                                                                    const Calibration& calibration) {
    std::vector<Reading> readings;
    readings.reserve(samples.size());
    for (const NMEASentence& sample : samples) {
        const Vector_3D T = calibration.rotator.Transform(reading(sample));
        readings.push_back({T.X * calibration.longSign / calibration.gravity,
                            T.Y * calibration.latSign / calibration.gravity, T.Z / calibration.gravity});
    }
    return readings;
}

std::vector<NMEADataFile::Reading> NMEADataFile::DerivedReadings(const std::vector<NMEASentence>& samples,
                                                                 const std::vector<double>& times) const {
    std::vector<Reading> readings;
    readings.reserve(samples.size());
    // A log may start while the car is moving: the first sample's velocity change is
    // measured against its own velocity, so it shows no g rather than a jump from rest.
    Vector2D previous = VelocityChange::FromHeading(*samples.front().heading, *samples.front().velocity);
    for (size_t i = 0; i < samples.size(); ++i) {
        const Vector2D velocity = VelocityChange::FromHeading(*samples[i].heading, *samples[i].velocity);
        const VelocityChange::G g = VelocityChange::Between(previous, velocity, mSamplesPerSecond);
        // A fix several samples after the one before (fixes lost meanwhile) spreads its change over them.
        const double spread =
            i == 0 ? 1.0 : std::max(1.0, std::round((times[i] - times[i - 1]) * mSamplesPerSecond));
        readings.push_back({g.longitudinal / spread, g.lateral / spread, 1.0});
        previous = velocity;
    }
    return readings;
}

std::vector<double> NMEADataFile::SampleTimes(const std::vector<NMEASentence>& samples) const {
    // Fix times count whole seconds, so the fixes of one second share a time: each is taken one sample after
    // the one before, and only a fix a second or more beyond that (fixes were lost) is placed at its own
    // time.
    const double step = 1.0 / mSamplesPerSecond;
    std::vector<double> times;
    times.reserve(samples.size());
    for (const NMEASentence& sample : samples) {
        const double recorded = (*sample.date - *samples.front().date) / 1000.0;
        if (times.empty()) {
            times.push_back(0.0);
        } else if (recorded - (times.back() + step) >= 1.0 - kTimeSlack) {
            times.push_back(recorded);
        } else {
            times.push_back(times.back() + step);
        }
    }
    return times;
}

bool NMEADataFile::FixesOnGrid(const std::vector<double>& times) const {
    for (size_t i = 1; i < times.size(); ++i) {
        if (times[i] - times[i - 1] > 1.5 / mSamplesPerSecond) {
            return false;
        }
    }
    return true;
}

void NMEADataFile::AddFixSamples(const std::vector<NMEASentence>& samples,
                                 const std::vector<Reading>& readings, const std::vector<double>& times) {
    for (size_t i = 0; i < samples.size(); ++i) {
        const NMEASentence& sample = samples[i];
        mEntries.emplace_back(readings[i].longG, readings[i].latG, readings[i].vertG, 0, times[i],
                              *sample.latitude, *sample.longitude, *sample.heading, *sample.velocity);
    }
}

void NMEADataFile::AddGridSamples(const std::vector<NMEASentence>& samples,
                                  const std::vector<Reading>& readings, const std::vector<double>& times) {
    // A day of fixes at the highest rates receivers give fits in memory; a log whose dates jump further
    // (a receiver's week rollover) is refused rather than filled.
    const EvenGrid::Limits limits{86400.0, std::numeric_limits<double>::infinity()};
    const std::vector<EvenGrid::Place> places =
        EvenGrid::Places(times, mSamplesPerSecond, sizeof(NMEADataEntry), limits, mTitle);
    mEntries.reserve(places.size());
    for (const EvenGrid::Place& place : places) {
        const Reading& a = readings[place.before];
        const Reading& b = readings[place.after];
        const NMEASentence& fixA = samples[place.before];
        const NMEASentence& fixB = samples[place.after];
        const double f = place.fraction;
        mEntries.emplace_back(EvenGrid::Lerp(a.longG, b.longG, f), EvenGrid::Lerp(a.latG, b.latG, f),
                              EvenGrid::Lerp(a.vertG, b.vertG, f), 0, place.time,
                              EvenGrid::Lerp(*fixA.latitude, *fixB.latitude, f),
                              EvenGrid::Lerp(*fixA.longitude, *fixB.longitude, f),
                              EvenGrid::LerpDegrees(*fixA.heading, *fixB.heading, f),
                              EvenGrid::Lerp(*fixA.velocity, *fixB.velocity, f));
    }
}

void NMEADataFile::LoadFile(const FolderItem& file) {
    mTitle = file.Name();
    hasMPH = true;
    QFile device(file.AbsolutePath());
    if (!device.open(QIODevice::ReadOnly)) {
        throw IOException(
            QStringLiteral("The file \"%1\" could not be opened: %2").arg(file.Name(), device.errorString()));
    }
    mInternalTitle = mTitle;
    mMaxRPM = 0;
    const FixCount count = CountCompleteSamples(device);
    if (!device.seek(0)) {
        throw IOException(
            QStringLiteral("The file \"%1\" could not be read: %2").arg(file.Name(), device.errorString()));
    }
    if (count.fixes == 0) {
        throw DataException(NMEALogSurvey::WhyNoFix(device, mTitle).value_or(notEnoughDataMessage(mTitle)));
    }
    if (SampleRate(count.fixes, count.lastMsecs - count.firstMsecs) < 1) {
        throw DataException(notEnoughDataMessage(mTitle));
    }
    const std::vector<NMEASentence> samples = ReadCompleteSamples(device, count.fixes);
    if (samples.empty()) {
        throw DataException(notEnoughDataMessage(mTitle));
    }
    const bool hasAccelerations = samples.front().hasAccelerations();
    std::optional<Calibration> calibration;
    if (hasAccelerations) {
        calibration = Calibrate(samples, mTitle);
    }
    SetTimeBase(samples, mTitle);
    const std::vector<double> times = SampleTimes(samples);
    const std::vector<Reading> readings =
        calibration ? CalibratedReadings(samples, *calibration) : DerivedReadings(samples, times);
    // Each fix keeps its own time: a log that lost fixes (a tunnel) fills the gap on the grid instead of
    // playing everything after it early.
    if (FixesOnGrid(times)) {
        mEntries.reserve(samples.size());
        AddFixSamples(samples, readings, times);
    } else {
        AddGridSamples(samples, readings, times);
    }
    if (!calibration) {
        SmoothEntries();
    }
    FinishLoad();
}
