#include "data/AccelDataBase.h"

#include "core/InfoPoint.h"
#include "data/AccelDataEntryBase.h"
#include "data/AutoCropScan.h"
#include "data/BeaconPlacement.h"
#include "data/DataException.h"
#include "data/SeriesSmoothing.h"
#include "data/SessionMaxima.h"

#include <QBuffer>
#include <algorithm>
#include <limits>

namespace {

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
    // The automatic crop ends with the maxima and beacons of the range it chose; building
    // them a second time over the same samples would give the same values again.
    AutoCrop();
}

void AccelDataBase::Reset() {
    mBeaconIndexes.clear();
    ClearEntries();
    mDurationInSeconds = 0.0;
    mStartMPH = 0.0;
    mFirstItemIndex = 0;
    mFirstSampleBorrowsItsG = false;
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

void AccelDataBase::CheckCroppedRange(int32_t from, int32_t to) const {
    EntryAt(RawIndexOf(from));
    if (to > from) {
        EntryAt(RawIndexOf(to));
    }
}

void AccelDataBase::UpdateMaximums() {
    const int32_t n = SampleCount();
    // The first cropped sample always counts, also in a range that holds none.
    CheckCroppedRange(0, n - 1);
    if (!HasMPHData()) {
        IntegrateSpeeds(mFirstItemIndex, n, mStartMPH, SamplesPerSecond());
    }
    const SessionMaxima maxima =
        ScanMaxima(mFirstItemIndex, std::max(n, 1), mFirstItemIndex == 0 && mFirstSampleBorrowsItsG);
    const auto point = [this](const SessionMaxima::Running& max) {
        return std::make_shared<const InfoPoint>(GetSampleTime(max.index), max.value);
    };
    mMaxAccel = point(maxima.accel);
    mMaxBraking = point(maxima.braking);
    mMaxLeft = point(maxima.left);
    mMaxRight = point(maxima.right);
    mMaxSpeed = point(maxima.speed);
    mMaxRPMPoint = point(maxima.rpm);
    mMaxVertical = point(maxima.vertical);
    mNorthMin = maxima.northMin;
    mNorthMax = maxima.northMax;
    mEastMin = maxima.eastMin;
    mEastMax = maxima.eastMax;
}

// --- beacons ---

void AccelDataBase::UpdateBeacons() {
    const int32_t n = SampleCount();
    // The scan never reads the first cropped sample.
    if (n > 1) {
        CheckCroppedRange(1, n - 1);
    }
    mBeaconIndexes = PlaceBeacons(mFirstItemIndex, n, mSamplesPerSecond);
}

bool AccelDataBase::IsAtBeacon(int32_t index) const {
    return std::binary_search(mBeaconIndexes.begin(), mBeaconIndexes.end(), index);
}

double AccelDataBase::GetNextBeaconTime(int32_t index) const {
    if (mBeaconIndexes.size() < 2) {
        // No beacon follows another: the only beacon (the last sample) is the answer.
        return mBeaconIndexes.empty() ? 0.0 : GetSampleTime(mBeaconIndexes.back());
    }
    return GetSampleTime(mBeaconIndexes[BeaconPlacement::NextAfter(mBeaconIndexes, index)]);
}

// --- automatic cropping ---

void AccelDataBase::AutoCrop() {
    const AutoCropScan::Search search{.baseline = EntryAt(0).LongG(),
                                      .threshold = AutoCropScan::ThresholdFromPrefs(),
                                      .samplesPerSecond = mSamplesPerSecond,
                                      .sampleCount = EntryCount(),
                                      .startScanEnd = mLastItemIndex};
    const std::optional<AutoCropScan::Found> run = FindRun(search);
    if (!run) {
        // The start scan ran into the end of the samples before the crop end: refused
        // like any read beyond the last sample (EntryAt raises OutOfBoundsException).
        EntryAt(EntryCount());
        return;
    }
    mFirstItemIndex = run->first;
    if (run->last) {
        mLastItemIndex = *run->last;
    }
    UpdateMaximums();
    UpdateBeacons();
}

// --- smoothing ---

std::vector<double> AccelDataBase::SmoothData(const std::vector<double>& times,
                                              const std::vector<double>& values) {
    return SeriesSmoothing::SmoothData(times, values);
}

std::vector<int32_t> AccelDataBase::SmoothData(const std::vector<double>& times,
                                               const std::vector<int32_t>& values) {
    return SeriesSmoothing::SmoothData(times, values);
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
