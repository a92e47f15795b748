#pragma once

#include "data/AccelData.h"
#include "data/AutoCropScan.h"
#include "data/SessionMaxima.h"

#include <QDataStream>
#include <optional>

class AccelDataEntryBase;

// The base of every session reader. It holds everything a loaded session consists of
// (the samples, crop range, sample rate, titles, recording date, RPM scale, maxima,
// extents and beacons) and implements AccelData on top of it.
//
// A reader derives from AccelDataOf<ItsSampleClass>, which adds the sample vector
// `mEntries`, and implements the hooks below; it never overrides an AccelData
// operation. Its load hook (LoadFile or LoadData):
//   1. sets mTitle (the file's display name, or the name given to ReadData);
//   2. fills mEntries in time order, raw index k being the k-th sample;
//   3. sets mSamplesPerSecond and, where the format has them, mInternalTitle,
//      mSessionDate, mDurationInSeconds and mMaxRPM (a reader with derived g values may
//      call SmoothEntries here);
//   4. calls FinishLoad(), which refuses an empty session or a rate below 1 with a
//      DataException and otherwise crops, finds the maxima and places the beacons.
// A load that finds the file unusable throws DataException with a message for the user.
//
// No operation locks: a session is written while it loads and while its crop range
// changes; the session entry's cache threads only read it in between.
class AccelDataBase : public AccelData {
public:
    AccelDataBase();

    void AutoCrop() final;
    double EastMax() const final { return mEastMax; }
    double EastMin() const final { return mEastMin; }
    std::vector<int32_t> GetBeaconIndexes() const final { return mBeaconIndexes; }
    int32_t GetMaxRPM() const final { return mMaxRPM; }
    InfoPointPtr GetMaxSpeed() const final { return mMaxSpeed; }
    double GetNextBeaconTime(int32_t index) const final;
    AccelDataEntry& GetSample(int32_t index) final;
    const AccelDataEntry& GetSample(int32_t index) const final;
    double GetSampleTime(int32_t index) const final;
    bool HasRPMData() const final { return SupportsRPM(); }
    bool HasTrueMPH() const final { return HasMPHData(); }
    bool HasTruePosition() const final { return HasLocationData(); }
    bool IsMyData(const QByteArray& data) final;
    bool IsMyFile(const FolderItem& file, bool& cancelled) final;
    InfoPointPtr MaxAccel() const final { return mMaxAccel; }
    InfoPointPtr MaxBraking() const final { return mMaxBraking; }
    InfoPointPtr MaxLeft() const final { return mMaxLeft; }
    InfoPointPtr MaxRight() const final { return mMaxRight; }
    InfoPointPtr MaxRPM() const final { return mMaxRPMPoint; }
    InfoPointPtr MaxVertical() const final { return mMaxVertical; }
    double NorthMax() const final { return mNorthMax; }
    double NorthMin() const final { return mNorthMin; }
    int32_t RawSampleCount() const final { return EntryCount(); }
    int32_t RawSampleEnd() const final { return mLastItemIndex; }
    void RawSampleSetEnd(int32_t rawIndex) final { mLastItemIndex = rawIndex; }
    void RawSampleSetStart(int32_t rawIndex) final { mFirstItemIndex = rawIndex; }
    int32_t RawSampleStart() const final { return mFirstItemIndex; }
    void ReadData(const QString& name, const QByteArray& data) final;
    void ReadFile(const FolderItem& file) final;
    void Reset() final;
    int32_t SampleCount() const final { return mLastItemIndex - mFirstItemIndex + 1; }
    double SamplesPerSecond() const final { return static_cast<double>(mSamplesPerSecond); }
    QDateTime SessionDate() const final { return mSessionDate; }
    QString Title() const final { return mTitle; }
    void SetTitle(const QString& title) final { mTitle = title; }
    void UpdateBeacons() final;
    void UpdateMaximums() final;

    // Whether the cropped index is one of the beacons.
    bool IsAtBeacon(int32_t index) const;

    // Smooths one series against its sample times: a running least-squares line over
    // the last 0.5 s pulls each of the following samples, up to 0.25 s ahead, a little
    // towards its prediction. Returns one value per input value; `times` must be at
    // least as long as `values`.
    static std::vector<double> SmoothData(const std::vector<double>& times,
                                          const std::vector<double>& values);
    // The same for whole numbers, rounding the result half up.
    static std::vector<int32_t> SmoothData(const std::vector<double>& times,
                                           const std::vector<int32_t>& values);

protected:
    // Hooks a reader implements; the defaults answer false or do nothing.
    virtual bool HasLocationData() const { return false; }
    virtual bool HasMPHData() const { return false; }
    // `stream` reads the in-memory data; it is big-endian by default.
    virtual void LoadData(const QString& name, QDataStream& stream) {}
    virtual void LoadFile(const FolderItem& file) {}
    virtual bool SupportsBinaryStream() const { return false; }
    virtual bool SupportsRPM() const { return false; }
    virtual bool TestData(QDataStream& stream) { return false; }
    virtual bool TestFile(const FolderItem& file, bool& cancelled) { return false; }

    // The closing step of every load, after mEntries and mSamplesPerSecond are filled.
    void FinishLoad();
    // Smooths the lateral, longitudinal and vertical g of every raw sample in place.
    void SmoothEntries();

    std::vector<int32_t> mBeaconIndexes;
    double mDurationInSeconds = 0.0;
    int32_t mFirstItemIndex = 0;
    // Set by a reader whose first sample has no change of velocity of its own and shows the next sample's:
    // that borrowed change is never the place of a maximum.
    bool mFirstSampleBorrowsItsG = false;
    QString mInternalTitle;
    int32_t mLastItemIndex = 0;
    InfoPointPtr mMaxAccel;
    InfoPointPtr mMaxBraking;
    InfoPointPtr mMaxLeft;
    InfoPointPtr mMaxRight;
    int32_t mMaxRPM = kDefaultMaxRPM;
    InfoPointPtr mMaxRPMPoint;
    InfoPointPtr mMaxSpeed;
    InfoPointPtr mMaxVertical;
    int32_t mSamplesPerSecond = 1;
    QDateTime mSessionDate;
    QString mTitle;

private:
    static constexpr int32_t kDefaultMaxRPM = 7000;

    // The sample storage, kept by AccelDataOf. EntryAt throws OutOfBoundsException for
    // a raw index outside the stored samples.
    virtual int32_t EntryCount() const = 0;
    virtual AccelDataEntryBase& EntryAt(int32_t rawIndex) = 0;
    virtual const AccelDataEntryBase& EntryAt(int32_t rawIndex) const = 0;
    virtual void ClearEntries() = 0;

    // The closing steps' scans (AutoCropScan, SessionMaxima, BeaconPlacement), run by
    // AccelDataOf over its own sample class so that no sample costs a dispatch. The
    // callers check the raw ranges they hand over (CheckCroppedRange).
    virtual std::optional<AutoCropScan::Found> FindRun(const AutoCropScan::Search& search) const = 0;
    virtual void IntegrateSpeeds(int32_t first, int32_t count, double startMPH, double samplesPerSecond) = 0;
    virtual SessionMaxima ScanMaxima(int32_t first, int32_t count, bool firstGBorrowed) const = 0;
    virtual std::vector<int32_t> PlaceBeacons(int32_t first, int32_t count,
                                              int32_t samplesPerSecond) const = 0;

    int32_t RawIndexOf(int32_t croppedIndex) const;
    // Raises OutOfBoundsException unless the cropped indexes `from` and `to` (when
    // above `from`), and so all between, are stored samples.
    void CheckCroppedRange(int32_t from, int32_t to) const;

    double mEastMax = 0.0;
    double mEastMin = 0.0;
    double mNorthMax = 0.0;
    double mNorthMin = 0.0;
    double mStartMPH = 0.0;
};
