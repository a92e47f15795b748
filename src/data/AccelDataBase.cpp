#include "data/AccelDataBase.h"

#include "core/InfoPoint.h"
#include "core/IntegerMath.h"
#include "core/MathExtras.h"
#include "core/PrefsSource.h"
#include "core/SpeedConversions.h"
#include "data/AccelDataEntryBase.h"
#include "data/DataException.h"
#include "platform/Yield.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// No candidate sample is held by a scan of the automatic crop.
constexpr int32_t kNone = -1;

// The default braking threshold of the automatic crop, in g.
constexpr double kDefaultAutocropThreshold = 0.65;

int signOf(double value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Runs `use` on a read-only stream over `data`. The stream's device is closed before a
// DataException reaches the caller.
template <class Use> auto withStreamOver(const QByteArray& data, Use use) {
    QByteArray bytes = data;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QDataStream stream(&device);
    try {
        auto result = use(stream);
        device.close();
        return result;
    } catch (const DataException&) {
        device.close();
        throw;
    }
}

} // namespace

AccelDataBase::AccelDataBase() : mSessionDate(QDateTime::currentDateTime()) {}

// --- recognition and loading ---

bool AccelDataBase::IsMyFile(const FolderItem& file, bool& cancelled) {
    return TestFile(file, cancelled);
}

void AccelDataBase::ReadFile(const FolderItem& file) {
    LoadFile(file);
}

bool AccelDataBase::IsMyData(const QByteArray& data) {
    if (!SupportsBinaryStream()) {
        return false;
    }
    return withStreamOver(data, [this](QDataStream& stream) { return TestData(stream); });
}

void AccelDataBase::ReadData(const QString& name, const QByteArray& data) {
    if (!SupportsBinaryStream()) {
        return;
    }
    withStreamOver(data, [this, &name](QDataStream& stream) {
        LoadData(name, stream);
        return true;
    });
}

void AccelDataBase::FinishLoad() {
    if (EntryCount() == 0) {
        throw DataException(QStringLiteral("The session holds no samples."));
    }
    if (mSamplesPerSecond < 1) {
        throw DataException(QStringLiteral("The session's sample rate (%1 per second) cannot be used.")
                                .arg(mSamplesPerSecond));
    }
    mFirstItemIndex = 0;
    mLastItemIndex = EntryCount() - 1;
    AutoCrop();
    UpdateMaximums();
    UpdateBeacons();
}

void AccelDataBase::Reset() {
    mBeaconIndexes.clear();
    ClearEntries();
    mDurationInSeconds = 0.0;
    mStartMPH = 0.0;
    mFirstItemIndex = 0;
    mLastItemIndex = 0;
    mInternalTitle.clear();
    mTitle.clear();
    mMaxAccel.reset();
    mMaxBraking.reset();
    mMaxVertical.reset();
    mMaxLeft.reset();
    mMaxRight.reset();
    mMaxRPMPoint.reset();
    mMaxSpeed.reset();
    mMaxRPM = kDefaultMaxRPM;
    mSamplesPerSecond = 1;
    mSessionDate = QDateTime::currentDateTime();
    // The North/East extents are kept, as a new load replaces them anyway.
}

// --- samples ---

AccelDataEntry& AccelDataBase::GetSample(int32_t index) {
    return EntryAt(RawIndexOf(index));
}

const AccelDataEntry& AccelDataBase::GetSample(int32_t index) const {
    return EntryAt(RawIndexOf(index));
}

int32_t AccelDataBase::RawIndexOf(int32_t index) const {
    const int64_t raw = static_cast<int64_t>(mFirstItemIndex) + index;
    // Beyond the Int32 range no sample exists; -1 makes the storage refuse it.
    return raw > std::numeric_limits<int32_t>::max() || raw < 0 ? -1 : static_cast<int32_t>(raw);
}

double AccelDataBase::GetSampleTime(int32_t index) const {
    return static_cast<double>(index) / static_cast<double>(mSamplesPerSecond);
}

// --- maxima and computed speed ---

namespace {

// A maximum over the cropped samples: a later sample replaces it only when strictly
// greater, so the earliest sample wins a tie.
struct RunningMax {
    double value;
    int32_t index = 0;

    void Offer(double candidate, int32_t candidateIndex) {
        if (value < candidate) {
            value = candidate;
            index = candidateIndex;
        }
    }
};

} // namespace

void AccelDataBase::UpdateMaximums() {
    if (!HasMPHData()) {
        RecalcMPHData();
    }
    const int32_t n = SampleCount();
    const AccelDataEntry& first = GetSample(0);
    const double verticalReference = first.VertG();

    RunningMax accel{first.LongG()};
    RunningMax braking{-first.LongG()};
    RunningMax left{first.LatG()};
    RunningMax right{-first.LatG()};
    RunningMax speed{first.MPH()};
    RunningMax rpm{static_cast<double>(first.RPM())};
    RunningMax vertical{0.0};
    double northMin = first.North();
    double northMax = northMin;
    double eastMin = first.East();
    double eastMax = eastMin;

    for (int32_t i = 1; i < n; ++i) {
        const AccelDataEntry& sample = GetSample(i);
        const double longG = sample.LongG();
        const double latG = sample.LatG();
        accel.Offer(longG, i);
        braking.Offer(-longG, i);
        left.Offer(latG, i);
        right.Offer(-latG, i);
        speed.Offer(sample.MPH(), i);
        rpm.Offer(static_cast<double>(sample.RPM()), i);
        vertical.Offer(std::abs(sample.VertG() - verticalReference), i);
        const double north = sample.North();
        const double east = sample.East();
        if (north > northMax) {
            northMax = north;
        } else if (north < northMin) {
            northMin = north;
        }
        if (east > eastMax) {
            eastMax = east;
        } else if (east < eastMin) {
            eastMin = east;
        }
        yieldToFramework();
    }

    const auto point = [this](const RunningMax& max) {
        return std::make_shared<const InfoPoint>(GetSampleTime(max.index), max.value);
    };
    mMaxAccel = point(accel);
    mMaxBraking = point(braking);
    mMaxLeft = point(left);
    mMaxRight = point(right);
    mMaxSpeed = point(speed);
    mMaxRPMPoint = point(rpm);
    mMaxVertical = point(vertical);
    mNorthMin = northMin;
    mNorthMax = northMax;
    mEastMin = eastMin;
    mEastMax = eastMax;
}

// Integrates the longitudinal g, relative to the first cropped sample, into a speed for
// every cropped sample. Each sample gets the speed integrated up to the sample before
// it, so the first two both get the start speed.
void AccelDataBase::RecalcMPHData() {
    const int32_t n = SampleCount();
    const double referenceG = MathExtras::FiniteOr(GetSample(0).LongG(), 0.0);
    const double timeStep = 1.0 / SamplesPerSecond();
    double speed = mStartMPH;
    double previousG = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        AccelDataEntry& sample = GetSample(i);
        sample.SetMPH(speed);
        // A g without a finite value holds the one before, so it leaves the speed as it is.
        const double g = MathExtras::FiniteOr(sample.LongG() - referenceG, previousG);
        // No speed below standing still: the g is referenced to the first cropped sample, which a re-timed
        // start may put where the car speeds up, so every later g reads low.
        speed = std::max(
            0.0, speed + SpeedConversions::G_Over_Time_To_Velocity(previousG, g, timeStep, true, true));
        previousG = g;
        yieldToFramework();
    }
}

// --- beacons ---

void AccelDataBase::UpdateBeacons() {
    // A sample is on a straight while its lateral g stays strictly inside this band.
    constexpr double kStraightBand = 0.1;
    const int32_t n = SampleCount();
    // In 64 bits: a text file may state any rate up to the largest Int32.
    const int64_t minimumSpacing = (int64_t{mSamplesPerSecond} + 1) / 2;
    mBeaconIndexes.clear();

    // The scan begins inside a straight without a start, so the opening straight gets
    // no beacon; sample 0 is never examined.
    int previousSign = 0;
    bool onStraight = true;
    int32_t straightStart = -1;
    for (int32_t i = 1; i < n; ++i) {
        const double latG = GetSample(i).LatG();
        const int sign = signOf(latG);
        const bool inBand = std::abs(latG) < kStraightBand;
        if (onStraight && !inBand) {
            // The straight ended at this sample: a beacon in its middle, unless too
            // close to the last one. The sample that ends a straight is never itself a
            // change of cornering direction.
            if (straightStart > 0) {
                const int32_t middle = (straightStart + i) / 2;
                if (mBeaconIndexes.empty() || middle - mBeaconIndexes.back() > minimumSpacing) {
                    mBeaconIndexes.push_back(middle);
                }
            }
            onStraight = false;
            straightStart = -1;
        } else if (!onStraight) {
            if (inBand) {
                onStraight = true;
                straightStart = i;
            } else if (sign != previousSign) {
                mBeaconIndexes.push_back(i);
            }
        }
        previousSign = sign;
        yieldToFramework();
    }
    mBeaconIndexes.push_back(n - 1);
}

bool AccelDataBase::IsAtBeacon(int32_t index) const {
    return std::binary_search(mBeaconIndexes.begin(), mBeaconIndexes.end(), index);
}

double AccelDataBase::GetNextBeaconTime(int32_t index) const {
    const auto count = static_cast<int32_t>(mBeaconIndexes.size());
    if (count < 2) {
        // No beacon follows another: the only beacon (the last sample) is the answer.
        return count == 0 ? 0.0 : GetSampleTime(mBeaconIndexes.back());
    }
    int32_t low = 0;
    int32_t high = count - 2;
    int32_t middle = (low + high) / 2;
    while (low < high) {
        const int32_t beacon = mBeaconIndexes[static_cast<size_t>(middle)];
        if (beacon == index) {
            low = middle;
            high = middle;
        } else if (index < beacon) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
        middle = (low + high) / 2;
        yieldToFramework();
    }
    return GetSampleTime(mBeaconIndexes[static_cast<size_t>(middle) + 1]);
}

// --- automatic cropping ---

namespace {

// The braking threshold in g from the "Application" preferences. A stored value that is
// no number, or not positive, counts as the default rather than collapsing the crop.
double autocropThreshold() {
    const DictionaryPtr section = PrefsSource::instance().GetPrefsFor(QStringLiteral("Application"));
    const Value value = section->Lookup(QStringLiteral("AutocropThreshold"));
    const bool numeric = value.isNumber() || value.kind() == Value::Kind::String;
    const double threshold = numeric ? value.toDouble() : 0.0;
    return std::isfinite(threshold) && threshold > 0 ? threshold : kDefaultAutocropThreshold;
}

} // namespace

void AccelDataBase::AutoCrop() {
    const double baseline = EntryAt(0).LongG();
    const double threshold = autocropThreshold();
    mFirstItemIndex = FindRunStart(baseline, mLastItemIndex);
    if (const std::optional<int32_t> end = FindRunEnd(baseline, threshold)) {
        mLastItemIndex = *end;
    }
    UpdateMaximums();
    UpdateBeacons();
}

double AccelDataBase::RiseAt(int32_t rawIndex, double baseline) const {
    return EntryAt(rawIndex).LongG() - baseline;
}

// The raw index one sample before the car begins to accelerate, or 0. A candidate is
// the first sample at least 0.015 g above the baseline; it is dropped once the quiet
// samples since it make up half of the samples since it, and confirmed by a sample more
// than 0.2 g above the baseline at least two seconds after it. Samples from `scanEnd`
// on are not examined.
int32_t AccelDataBase::FindRunStart(double baseline, int32_t scanEnd) const {
    const int64_t wait = 2 * int64_t{mSamplesPerSecond};
    int32_t candidate = kNone;
    int32_t quietCount = 0;
    for (int32_t i = 0; i < scanEnd; ++i) {
        const double rise = RiseAt(i, baseline);
        if (rise > 0.2 && candidate != kNone && i - candidate >= wait) {
            return candidate > 0 ? candidate - 1 : 0;
        }
        if (rise >= 0.015 && candidate == kNone) {
            candidate = i;
            quietCount = 0;
        } else if (rise < 0.015 && candidate != kNone) {
            ++quietCount;
            if (std::abs(i - candidate) <= 2 * quietCount) {
                candidate = kNone;
            }
        }
        yieldToFramework();
    }
    return 0;
}

// Scanning back from the last raw sample: the first sample after the acceleration that
// precedes a hard braking (below -threshold), or nothing when there is none. A braking
// counts when it lies at least two seconds before a held candidate (a sample that
// decelerates by at least threshold x 0.0075), or at once when the recording ends below
// the baseline. One quiet count serves the whole scan.
std::optional<int32_t> AccelDataBase::FindRunEnd(double baseline, double threshold) const {
    const int64_t wait = 2 * int64_t{mSamplesPerSecond};
    const double fall = threshold * 0.0075;
    const int32_t last = EntryCount() - 1;
    const bool endsBelowBaseline = RiseAt(last, baseline) < 0;
    int32_t candidate = kNone;
    int32_t quietCount = 0;
    for (int32_t j = last; j > mFirstItemIndex; --j) {
        const double rise = RiseAt(j, baseline);
        if (rise < -threshold &&
            ((candidate != kNone && std::abs(j - candidate) >= wait) || endsBelowBaseline)) {
            return EndOfAccelerationBefore(j, baseline);
        }
        if (rise <= -fall && candidate == kNone) {
            candidate = j;
        } else if (rise > -fall && candidate != kNone) {
            ++quietCount;
            if (std::abs(j - candidate) <= 4 * quietCount) {
                candidate = kNone;
            }
        }
        yieldToFramework();
    }
    return std::nullopt;
}

// Walks back from the braking sample over the samples below the baseline; the crop ends
// at the first of them after the last sample at or above it.
int32_t AccelDataBase::EndOfAccelerationBefore(int32_t brakingIndex, double baseline) const {
    int32_t j = brakingIndex;
    while (j > mFirstItemIndex && RiseAt(j, baseline) < 0) {
        --j;
        yieldToFramework();
    }
    return mFirstItemIndex < j && j < brakingIndex ? j + 1 : brakingIndex;
}

// --- smoothing ---

namespace {

// How far back the fitted line reaches, and how far ahead it corrects, in seconds.
constexpr double kWindowLength = 0.5;
constexpr double kCorrectionReach = 0.25;

// The share of the line's error that a sample `dt` seconds after the window's next
// sample receives: 0.075 at 0, falling steeply to 0.0024375 at 0.1 s, then to 0 at
// 0.25 s.
double correctionWeight(double dt) {
    constexpr double kStart = 0.075;
    constexpr double kKneeShare = 0.0325;
    constexpr double kKnee = kCorrectionReach * 0.4;
    if (dt <= kKnee) {
        return kStart * (1 - kKneeShare) * (kKnee - dt) / kKnee + kStart * kKneeShare;
    }
    return kStart * kKneeShare * (kCorrectionReach - dt) / kCorrectionReach;
}

// The least-squares line through the samples `first` to `end` - 1, fitted afresh for
// each window: running sums would carry every earlier sample's rounding (and any
// non-finite value for good) into all later windows. The times are taken from their
// mean, which keeps the fit exact far from time 0. Nothing when the samples share one
// time (no line) or the fit is not finite (a sample without a finite value).
struct LineFit {
    double intercept = 0;
    double slope = 0;

    static std::optional<LineFit> Through(const std::vector<double>& times, const std::vector<double>& values,
                                          size_t first, size_t end) {
        // The times increase, so a window whose ends share a time has no line.
        if (end - first < 2 || !(times[end - 1] > times[first])) {
            return std::nullopt;
        }
        const auto count = static_cast<double>(end - first);
        double sumT = 0;
        double sumV = 0;
        for (size_t i = first; i < end; ++i) {
            sumT += times[i];
            sumV += values[i];
        }
        const double meanT = sumT / count;
        const double meanV = sumV / count;
        double spreadTT = 0;
        double spreadTV = 0;
        for (size_t i = first; i < end; ++i) {
            const double dt = times[i] - meanT;
            spreadTT += dt * dt;
            spreadTV += dt * (values[i] - meanV);
        }
        if (!(spreadTT > 0)) {
            return std::nullopt;
        }
        const double slope = spreadTV / spreadTT;
        const LineFit line{meanV - slope * meanT, slope};
        if (!std::isfinite(line.intercept) || !std::isfinite(line.slope)) {
            return std::nullopt;
        }
        return line;
    }
};

} // namespace

std::vector<double> AccelDataBase::SmoothData(const std::vector<double>& times,
                                              const std::vector<double>& values) {
    const size_t count = std::min(values.size(), times.size());
    std::vector<double> result(values.size(), 0.0);
    std::copy(values.begin() + static_cast<ptrdiff_t>(count), values.end(),
              result.begin() + static_cast<ptrdiff_t>(count));
    size_t oldest = 0;
    size_t next = 0;
    while (next < count) {
        while (oldest < next && times[next] - times[oldest] > kWindowLength) {
            ++oldest;
        }
        while (next < count && !(times[next] - times[oldest] > kWindowLength)) {
            result[next] += values[next];
            ++next;
        }
        const auto line = next < count ? LineFit::Through(times, values, oldest, next) : std::nullopt;
        if (!line) {
            continue;
        }
        for (size_t k = next + 1; k < count && !(times[k] - times[next] > kCorrectionReach); ++k) {
            const double error = line->slope * times[k] + line->intercept - values[k];
            result[k] += correctionWeight(times[k] - times[next]) * error;
        }
    }
    return result;
}

std::vector<int32_t> AccelDataBase::SmoothData(const std::vector<double>& times,
                                               const std::vector<int32_t>& values) {
    const std::vector<double> smoothed = SmoothData(times, std::vector<double>(values.begin(), values.end()));
    std::vector<int32_t> result;
    result.reserve(smoothed.size());
    for (const double value : smoothed) {
        result.push_back(IntegerMath::IFloor(value + 0.5));
    }
    return result;
}

void AccelDataBase::SmoothEntries() {
    // Without a usable rate there are no sample times; the load refuses such a session.
    if (mSamplesPerSecond < 1) {
        return;
    }
    const int32_t count = EntryCount();
    std::vector<double> times(static_cast<size_t>(count));
    std::vector<double> lateral(times.size());
    std::vector<double> longitudinal(times.size());
    std::vector<double> vertical(times.size());
    for (int32_t i = 0; i < count; ++i) {
        const AccelDataEntry& sample = EntryAt(i);
        const auto k = static_cast<size_t>(i);
        times[k] = static_cast<double>(i) / static_cast<double>(mSamplesPerSecond);
        lateral[k] = sample.LatG();
        longitudinal[k] = sample.LongG();
        vertical[k] = sample.VertG();
    }
    lateral = SmoothData(times, lateral);
    longitudinal = SmoothData(times, longitudinal);
    vertical = SmoothData(times, vertical);
    for (int32_t i = 0; i < count; ++i) {
        const auto k = static_cast<size_t>(i);
        EntryAt(i).SetAccelData(lateral[k], longitudinal[k], vertical[k]);
    }
}
