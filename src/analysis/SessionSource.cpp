/*
 * Answers the session source's readouts by forwarding each one to the held session data. No
 * readout is cached, so every call reads the data as it stands. Each call goes through data(), so
 * any readout, and SetTitle, throws while no data is held.
 */
#include "analysis/SessionSource.h"

#include "data/AccelData.h"
#include "platform/RuntimeException.h"

// The one gate to mAccelData: it throws NilObjectException instead of dereferencing an empty
// pointer.
AccelData& SessionSource::data() const {
    if (!mAccelData) {
        throw NilObjectException(QStringLiteral("The session entry has no session data"));
    }
    return *mAccelData;
}

int32_t SessionSource::GetMaxRPM() const {
    return data().GetMaxRPM();
}

SessionSource::InfoPointPtr SessionSource::GetMaxSpeed() const {
    return data().GetMaxSpeed();
}

// Location data means the data reports a true position.
bool SessionSource::HasLocationData() const {
    return data().HasTruePosition();
}

bool SessionSource::HasRPMData() const {
    return data().HasRPMData();
}

SessionSource::InfoPointPtr SessionSource::MaxAccel() const {
    return data().MaxAccel();
}

SessionSource::InfoPointPtr SessionSource::MaxBraking() const {
    return data().MaxBraking();
}

SessionSource::InfoPointPtr SessionSource::MaxLeft() const {
    return data().MaxLeft();
}

SessionSource::InfoPointPtr SessionSource::MaxRight() const {
    return data().MaxRight();
}

SessionSource::InfoPointPtr SessionSource::MaxRPM() const {
    return data().MaxRPM();
}

SessionSource::InfoPointPtr SessionSource::MaxVertical() const {
    return data().MaxVertical();
}

int32_t SessionSource::RawSampleCount() const {
    return data().RawSampleCount();
}

int32_t SessionSource::RawSampleEnd() const {
    return data().RawSampleEnd();
}

int32_t SessionSource::RawSampleStart() const {
    return data().RawSampleStart();
}

int32_t SessionSource::SampleCount() const {
    return data().SampleCount();
}

double SessionSource::SamplesPerSecond() const {
    return data().SamplesPerSecond();
}

QString SessionSource::Title() const {
    return data().Title();
}

// Writes through to the data, so the next Title() reads the new title back from it.
void SessionSource::SetTitle(const QString& title) {
    data().SetTitle(title);
}
