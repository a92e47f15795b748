#pragma once

#include "core/Delegate.h"
#include "gpslog/UtcClock.h"
#include "gpsrecorder/MicrosecondClock.h"
#include "gpsrecorder/NMEALineCutter.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class DelegateSerial;

// The live GPS receiver: takes the NMEA 0183 text a receiver sends over a serial port, interprets its GGA,
// RMC, GSA and GSV sentences into the fix, position, altitude, speed, heading, precision and satellite
// counts, and tells observers of four kinds of change. Its owner opens and closes the port; the receiver only
// reads what arrives.
//
// Everything runs on the main thread: the port's data event cuts and interprets the lines at once, and
// position/velocity changes, when consolidated, are passed on by a 25 ms timer, at most once per tick. So
// observers always see each sentence whole, and nothing here needs a lock.
class NMEAData : public QObject {
    Q_OBJECT
public:
    enum UnitType : int32_t { kUnitsFeet = 0, kUnitsMetres = 1 };
    enum CalcLevelType : int32_t { kCalcFromPositions = 0, kCalcFromRMC = 1, kCalcFromQTM = 2 };
    using ChangedDelegate = Delegate<void(NMEAData&)>;
    // Told the name of a sentence the receiver does not interpret, once per name: in upper case, each
    // character that is not printable ASCII as "?", and cut to kMaxSentenceNameLength characters and "...".
    // Line noise makes a new name of almost every line, so only the first kMaxUnrecognisedNames are told.
    using UnrecognisedSentenceHandler = std::function<void(const QString& name)>;
    static constexpr qsizetype kMaxSentenceNameLength = 16;
    static constexpr qsizetype kMaxUnrecognisedNames = 1000;

    static constexpr int kConsolidationPeriodMs = 25;
    // GSV cycles longer than this are not believed: no receiver reports that many messages.
    static constexpr int32_t kMaxSatelliteMessages = 32;

    explicit NMEAData(DelegateSerial* port = nullptr, MicrosecondClock clock = systemMicrosecondClock(),
                      UtcClock utcClock = systemUtcClock());
    ~NMEAData() override;

    DelegateSerial* Port() const { return mPort; }
    // Takes the port's data, error and line-state events over (clearing those of the port held before).
    void Port(DelegateSerial* port);
    UnitType UseUnits() const { return mUnitType; }
    // Applies to sentences read from now on; stored values are not converted.
    void UseUnits(UnitType units) { mUnitType = units; }
    bool ConsolidateChanges() const { return mConsolidateChanges; }
    void ConsolidateChanges(bool consolidate);

    void AddFixChangedDelegate(const ChangedDelegate& d) { add(mFixChangedDelegates, d); }
    void AddPositionVelocityChangedDelegate(const ChangedDelegate& d) { add(mPositionVelocityDelegates, d); }
    void AddPrecisionAndActiveSatellitesChangedDelegate(const ChangedDelegate& d) {
        add(mPrecisionDelegates, d);
    }
    void AddSatellitesInViewChangedDelegate(const ChangedDelegate& d) { add(mSatellitesInViewDelegates, d); }
    void RemoveFixChangedDelegate(const ChangedDelegate& d) { remove(mFixChangedDelegates, d); }
    void RemovePositionVelocityChangedDelegate(const ChangedDelegate& d) {
        remove(mPositionVelocityDelegates, d);
    }
    void RemovePrecisionAndActiveSatellitesChangedDelegate(const ChangedDelegate& d) {
        remove(mPrecisionDelegates, d);
    }
    void RemoveSatellitesInViewChangedDelegate(const ChangedDelegate& d) {
        remove(mSatellitesInViewDelegates, d);
    }
    void SetUnrecognisedSentenceHandler(UnrecognisedSentenceHandler handler) {
        mUnrecognised = std::move(handler);
    }

    double Altitude() const { return mAltitude; }
    // UTC date and time of the latest fix; nothing before the first.
    const std::optional<QDateTime>& DateTime() const { return mDateTime; }
    double Heading() const { return mHeading; }
    double HorizDilution() const { return mHorizDilution; }
    // The clock reading taken when the sentence that last changed the fix or the position began.
    double LastChangeMicroseconds() const { return mMicroseconds; }
    double Latitude() const { return mNorthLatitude; }
    bool Locked() const { return mLocked; }
    double Longitude() const { return mEastLongitude; }
    // Satellites in use after a GGA, satellites in view once a GSV cycle has begun; 0 before either.
    int32_t NumSatellites() const { return mNumSatellites.empty() ? 0 : mNumSatellites.front(); }
    double Velocity() const { return mVelocity; }
    CalcLevelType CalcLevel() const { return mCalcLevel; }

    // Received bytes: buffers them and interprets every line they complete. What the port's data event does.
    void ReceiveData(QByteArrayView bytes);
    // Interprets one line without its line end. A line that fails its checks, or a sentence too short for
    // what it should carry, changes nothing.
    void ParseNMEASentence(QByteArrayView line);
    // Stops for good: no observer is called again and received data are ignored. Values stay readable.
    void Terminate();

private:
    enum Change : unsigned {
        kNone = 0,
        kFix = 1,
        kPositionVelocity = 2,
        kPrecision = 4,
        kSatellitesInView = 8
    };

    static void add(std::vector<ChangedDelegate>& list, const ChangedDelegate& d);
    static void remove(std::vector<ChangedDelegate>& list, const ChangedDelegate& d);
    void callDelegates(const std::vector<ChangedDelegate>& list);
    unsigned interpret(QByteArrayView line, double microseconds);
    unsigned interpretGGA(QByteArrayView line, QByteArrayView body, double microseconds);
    unsigned interpretRMC(QByteArrayView line, double microseconds);
    unsigned interpretGSA(QByteArrayView line);
    unsigned interpretGSV(QByteArrayView body);
    void reportUnrecognised(QByteArrayView body);
    void notify(unsigned changes);
    void PositionVelocityChanged(bool force);
    void consolidationTick();

    std::vector<ChangedDelegate> mFixChangedDelegates;
    std::vector<ChangedDelegate> mPositionVelocityDelegates;
    std::vector<ChangedDelegate> mPrecisionDelegates;
    std::vector<ChangedDelegate> mSatellitesInViewDelegates;
    MicrosecondClock mClock;
    UtcClock mUtcClock;
    NMEALineCutter mBuffer;
    QTimer mConsolidateTimer;
    UnrecognisedSentenceHandler mUnrecognised;
    QSet<QByteArray> mReportedNames;
    DelegateSerial* mPort = nullptr;

    double mAltitude = 0;
    CalcLevelType mCalcLevel = kCalcFromPositions;
    bool mConsolidateChanges = false;
    std::optional<QDateTime> mDateTime;
    double mEastLongitude = 0;
    double mHeading = 0;
    double mHorizDilution = 0;
    bool mLocked = false;
    double mMicroseconds = 0;
    double mNorthLatitude = 0;
    std::vector<int32_t> mNumSatellites;
    UnitType mUnitType = kUnitsFeet;
    double mVelocity = 0;
    bool mVelocityChanged = false;
    bool mTerminated = false;
};
