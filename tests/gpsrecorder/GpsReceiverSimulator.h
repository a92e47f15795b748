#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <vector>

// A clock for the receiver and the recorder that the test moves; readable from the recorder's thread.
class TestClock {
public:
    double operator()() const { return mMicroseconds.load(); }
    void setSeconds(double seconds) { mMicroseconds.store(seconds * 1e6); }
    void advanceSeconds(double seconds) { mMicroseconds.store(mMicroseconds.load() + seconds * 1e6); }

private:
    std::atomic<double> mMicroseconds{5e6};
};

// The sentence with "$", "*" and its checksum put around the body.
QByteArray nmeaSentence(const QByteArray& body);

// One fix as a receiver sends it: the GGA, RMC and GSV sentences (CR LF ended) and what they say.
struct SimulatedFix {
    double time = 0; // seconds from the first fix
    double latitude = 0;
    double longitude = 0;
    double speed = 0;   // ft/s
    double heading = 0; // degrees
    QByteArray sentences;
};

// The fix with the GGA, RMC and GSV sentences that say it, `time` seconds after noon UTC on 14 Aug 2026.
SimulatedFix simulatedFix(double time, double latitude, double longitude, double speed, double heading);

// A drive in phases of constant acceleration, heading east from a start point, sent at `rate` fixes per
// second.
struct DrivePhase {
    double seconds;
    double acceleration; // ft/s²
};
std::vector<SimulatedFix> generatedDrive(double rate, const std::vector<DrivePhase>& phases);

// Standing 2 s, 9 ft/s² for 6 s (to 54 ft/s), cruising 3 s, -9 ft/s² for 6 s, then standing `standAfter` s.
std::vector<DrivePhase> standardDrive(double standAfter);

// The epochs of a real log: the text from one GGA to the next, one per fix.
QList<QByteArray> logEpochs(const QString& path);

// The fixes of a real log, one per epoch with a valid RMC: what its RMC says (time from the first fix), sent
// as the epoch's own text.
std::vector<SimulatedFix> logFixes(const QString& path);

// The fixes at `rate` per second in place of one per second: position, speed and heading interpolated in
// a straight line between each fix and the next.
std::vector<SimulatedFix> interpolatedFixes(const std::vector<SimulatedFix>& fixes, int rate);
