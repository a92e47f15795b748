#pragma once

// Header-only, so that any suite linking velmora_data can use it.
#include "data/AccelDataOf.h"

#include <vector>

// The values of one sample of a FakeAccelData session.
struct FakeSample {
    double longG = 0.0;
    double latG = 0.0;
    double vertG = 1.0;
    // Used only in sessions with measured speed; otherwise the speed is computed.
    double mph = 0.0;
    int32_t rpm = 750;
    double north = 0.0;
    double east = 0.0;
    double headingDeg = 0.0;
};

// A sample whose values a test chooses; with measured speed it keeps its own speed and
// ignores SetMPH, as the sample classes of loggers with a speed channel do.
class FakeAccelDataEntry : public AccelDataEntryBase {
public:
    FakeAccelDataEntry(const FakeSample& sample, bool measuredSpeed);

    double East() const override { return mEast; }
    double HeadingDeg() const override { return mHeadingDeg; }
    double MPH() const override { return mMeasuredSpeed ? mMeasuredMPH : mCalcMPH; }
    double North() const override { return mNorth; }
    void SetMPH(double mph) override;

private:
    bool mMeasuredSpeed;
    double mMeasuredMPH;
    double mNorth;
    double mEast;
    double mHeadingDeg;
};

// A session reader that "reads" samples a test hands it, for tests of the data model
// and of the layers above it:
//     FakeAccelData session;
//     session.Load({{.longG = 0.0}, {.longG = 0.3}}, {.samplesPerSecond = 25});
class FakeAccelData : public AccelDataOf<FakeAccelDataEntry> {
public:
    struct Options {
        int32_t samplesPerSecond = 10;
        bool measuredSpeed = false;
        bool position = false;
        bool rpm = false;
        int32_t maxRPM = 7000;
        QString title = QStringLiteral("Fake session");
    };

    // Fills the session as a reader's load does and ends with the shared closing step
    // (auto-crop, maxima, beacons).
    void Load(const std::vector<FakeSample>& samples, const Options& options);
    void Load(const std::vector<FakeSample>& samples) { Load(samples, Options{}); }
    // Fills the session without the closing step: crop range 0 .. last sample, no
    // maxima, no beacons.
    void Fill(const std::vector<FakeSample>& samples, const Options& options);

    // Samples made only from longitudinal (or lateral) g values, the rest at rest.
    static std::vector<FakeSample> FromLongG(const std::vector<double>& longG);
    static std::vector<FakeSample> FromLatG(const std::vector<double>& latG);

    using AccelDataBase::FinishLoad;
    using AccelDataBase::SmoothEntries;

protected:
    bool HasLocationData() const override { return mOptions.position; }
    bool HasMPHData() const override { return mOptions.measuredSpeed; }
    bool SupportsRPM() const override { return mOptions.rpm; }

private:
    Options mOptions;
};

inline FakeAccelDataEntry::FakeAccelDataEntry(const FakeSample& sample, bool measuredSpeed)
    : mMeasuredSpeed(measuredSpeed), mMeasuredMPH(sample.mph), mNorth(sample.north), mEast(sample.east),
      mHeadingDeg(sample.headingDeg) {
    InitAccels(sample.longG, sample.latG, sample.vertG);
    SetRPM(sample.rpm);
}

inline void FakeAccelDataEntry::SetMPH(double mph) {
    if (!mMeasuredSpeed) {
        mCalcMPH = mph;
    }
}

inline void FakeAccelData::Fill(const std::vector<FakeSample>& samples, const Options& options) {
    Reset();
    mOptions = options;
    mTitle = options.title;
    mEntries.reserve(samples.size());
    for (const FakeSample& sample : samples) {
        mEntries.emplace_back(sample, options.measuredSpeed);
    }
    mSamplesPerSecond = options.samplesPerSecond;
    mMaxRPM = options.maxRPM;
    mLastItemIndex = RawSampleCount() - 1;
}

inline void FakeAccelData::Load(const std::vector<FakeSample>& samples, const Options& options) {
    Fill(samples, options);
    FinishLoad();
}

inline std::vector<FakeSample> FakeAccelData::FromLongG(const std::vector<double>& longG) {
    std::vector<FakeSample> samples(longG.size());
    for (size_t i = 0; i < longG.size(); ++i) {
        samples[i].longG = longG[i];
    }
    return samples;
}

inline std::vector<FakeSample> FakeAccelData::FromLatG(const std::vector<double>& latG) {
    std::vector<FakeSample> samples(latG.size());
    for (size_t i = 0; i < latG.size(); ++i) {
        samples[i].latG = latG[i];
    }
    return samples;
}
