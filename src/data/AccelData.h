#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class AccelDataEntry;
class FolderItem;
class InfoPoint;

// One recorded session as the rest of the program sees it: a series of samples at a
// fixed whole-number rate, a crop range over them, and the maxima and beacons of the
// cropped samples.
//
// Indexes: a raw index counts all samples read, from 0. The crop range runs from
// RawSampleStart to RawSampleEnd, both raw and inclusive. Every other index (GetSample,
// GetSampleTime, the beacons, the times of the maxima) is a cropped index: cropped
// index i is raw index RawSampleStart + i, at time i / SamplesPerSecond seconds.
//
// Calling order: a new object is asked IsMyFile (or IsMyData); when it answers true the
// same object loads with ReadFile (or ReadData). After the load the crop range is the
// automatic crop and maxima and beacons describe it. The crop range changes through
// AutoCrop, or through RawSampleSetStart/RawSampleSetEnd followed by UpdateMaximums and
// then UpdateBeacons.
class AccelData {
public:
    using InfoPointPtr = std::shared_ptr<const InfoPoint>;

    virtual ~AccelData() = default;

    // Sets the crop range to the run found in the longitudinal g, then rebuilds
    // maxima and beacons.
    virtual void AutoCrop() = 0;
    // Largest and smallest East of the cropped samples as of the last UpdateMaximums.
    virtual double EastMax() const = 0;
    virtual double EastMin() const = 0;
    // A copy of the beacon list: ascending cropped indexes, the last one the last
    // cropped sample (possibly twice).
    virtual std::vector<int32_t> GetBeaconIndexes() const = 0;
    // The RPM scale the reader found in the file (7000 when it sets none); not the
    // highest RPM observed, which is MaxRPM.
    virtual int32_t GetMaxRPM() const = 0;
    virtual InfoPointPtr GetMaxSpeed() const = 0;
    // Time in seconds of the beacon that follows the given cropped index, found by a
    // binary search of the list; with a single beacon, that beacon's time (0 with none).
    virtual double GetNextBeaconTime(int32_t index) const = 0;
    // The sample at raw index RawSampleStart + index. The index is not checked against
    // the crop range; a raw index outside the stored samples throws
    // OutOfBoundsException. The reference stays valid until the session is loaded
    // again or Reset.
    virtual AccelDataEntry& GetSample(int32_t index) = 0;
    virtual const AccelDataEntry& GetSample(int32_t index) const = 0;
    // index / SamplesPerSecond; any integer is accepted.
    virtual double GetSampleTime(int32_t index) const = 0;
    virtual bool HasRPMData() const = 0;
    virtual bool HasTrueMPH() const = 0;
    virtual bool HasTruePosition() const = 0;
    // Whether the whole file's bytes, held in memory, are in this reader's format.
    virtual bool IsMyData(const QByteArray& data) = 0;
    // Whether the file is in this reader's format. A reader whose test asks the user
    // sets `cancelled` when the user cancels; others leave it as it was.
    virtual bool IsMyFile(const FolderItem& file, bool& cancelled) = 0;
    // The maxima of the cropped samples with their times; null before the first
    // UpdateMaximums. Each is the stored object itself until the next UpdateMaximums
    // replaces it; an object handed out never changes.
    virtual InfoPointPtr MaxAccel() const = 0;
    // Strongest braking as the magnitude -LongG.
    virtual InfoPointPtr MaxBraking() const = 0;
    virtual InfoPointPtr MaxLeft() const = 0;
    // Strongest right cornering as the magnitude -LatG.
    virtual InfoPointPtr MaxRight() const = 0;
    // Highest RPM observed.
    virtual InfoPointPtr MaxRPM() const = 0;
    // Largest deviation of the vertical g from the first cropped sample.
    virtual InfoPointPtr MaxVertical() const = 0;
    virtual double NorthMax() const = 0;
    virtual double NorthMin() const = 0;
    // Number of all samples read, crop ignored.
    virtual int32_t RawSampleCount() const = 0;
    virtual int32_t RawSampleEnd() const = 0;
    // Store the crop end or start unchecked; maxima and beacons are not rebuilt.
    virtual void RawSampleSetEnd(int32_t rawIndex) = 0;
    virtual void RawSampleSetStart(int32_t rawIndex) = 0;
    virtual int32_t RawSampleStart() const = 0;
    // Loads the session from in-memory data; `name` becomes the title. Does nothing in
    // a reader that does not accept in-memory data. May throw DataException.
    virtual void ReadData(const QString& name, const QByteArray& data) = 0;
    // Loads the session from the file. May throw DataException.
    virtual void ReadFile(const FolderItem& file) = 0;
    // Returns the data source to the state of a new one.
    virtual void Reset() = 0;
    // RawSampleEnd - RawSampleStart + 1, not clamped.
    virtual int32_t SampleCount() const = 0;
    virtual double SamplesPerSecond() const = 0;
    // Date and time of the recording, or the moment the object was made.
    virtual QDateTime SessionDate() const = 0;
    virtual QString Title() const = 0;
    virtual void SetTitle(const QString& title) = 0;
    // Rebuilds the beacon list from the cropped samples.
    virtual void UpdateBeacons() = 0;
    // Rebuilds maxima and North/East extents from the cropped samples, first computing
    // every cropped sample's speed when the session has no measured speed.
    virtual void UpdateMaximums() = 0;
};
