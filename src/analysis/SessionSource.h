#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class AccelData;
class InfoPoint;

// The session data a session entry shows, and what the views read of it as it stands: its maxima, its sample
// range and rate, its title. Every readout asks the data afresh.
class SessionSource {
public:
    using InfoPointPtr = std::shared_ptr<const InfoPoint>;

    const std::shared_ptr<AccelData>& GetAccelData() const { return mAccelData; }
    int32_t GetMaxRPM() const;
    InfoPointPtr GetMaxSpeed() const;
    bool HasLocationData() const;
    bool HasRPMData() const;
    InfoPointPtr MaxAccel() const;
    InfoPointPtr MaxBraking() const;
    InfoPointPtr MaxLeft() const;
    InfoPointPtr MaxRight() const;
    InfoPointPtr MaxRPM() const;
    InfoPointPtr MaxVertical() const;
    int32_t RawSampleCount() const;
    int32_t RawSampleEnd() const;
    int32_t RawSampleStart() const;
    int32_t SampleCount() const;
    double SamplesPerSecond() const;
    QString Title() const;
    void SetTitle(const QString& title);

protected:
    SessionSource() = default;
    ~SessionSource() = default;
    // The data; NilObjectException while there is none.
    AccelData& data() const;

    std::shared_ptr<AccelData> mAccelData;
};
