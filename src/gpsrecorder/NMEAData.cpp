#include "gpsrecorder/NMEAData.h"

#include "core/DelegateSerial.h"
#include "gpslog/NMEAParser.h"
#include "platform/IntegerConversion.h"
#include "platform/NumberText.h"
#include "platform/QtBoundary.h"

#include <QTimeZone>

#include <algorithm>
#include <exception>

namespace {

// Field `index` of a sentence body (field 0 is its name); nothing when the body has fewer fields.
std::optional<QByteArrayView> field(QByteArrayView body, qsizetype index) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < index; ++i) {
        const qsizetype comma = body.indexOf(',', start);
        if (comma < 0) {
            return std::nullopt;
        }
        start = comma + 1;
    }
    const qsizetype end = body.indexOf(',', start);
    return body.sliced(start, (end < 0 ? body.size() : end) - start);
}

int32_t wholeNumber(QByteArrayView text) {
    return saturatingInt32(leadingFiniteDouble(text));
}

bool startsWith(QByteArrayView body, QByteArrayView prefix) {
    return body.size() >= prefix.size() &&
           qstrnicmp(body.data(), prefix.size(), prefix.data(), prefix.size()) == 0;
}

// What a message can show of a sentence name from the wire, which may be any bytes of any length.
QByteArray printableName(QByteArrayView name) {
    const bool cut = name.size() > NMEAData::kMaxSentenceNameLength;
    QByteArray shown =
        name.first(cut ? NMEAData::kMaxSentenceNameLength : name.size()).toByteArray().toUpper();
    for (char& c : shown) {
        c = c >= ' ' && c <= '~' ? c : '?';
    }
    return cut ? shown + "..." : shown;
}

QDateTime utcDateTime(qint64 msecsSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
}

} // namespace

NMEAData::NMEAData(DelegateSerial* port, MicrosecondClock clock, UtcClock utcClock)
    : mClock(std::move(clock)), mUtcClock(std::move(utcClock)) {
    mConsolidateTimer.setInterval(kConsolidationPeriodMs);
    connect(&mConsolidateTimer, &QTimer::timeout, this, QtBoundary::Slot([this] { consolidationTick(); }));
    Port(port);
}

NMEAData::~NMEAData() {
    Port(nullptr);
}

void NMEAData::Port(DelegateSerial* port) {
    if (port == mPort) {
        return;
    }
    if (mPort) {
        mPort->SetDataAvailHandler(nullptr);
        mPort->SetErrorHandler(nullptr);
        mPort->SetLineStateChangedHandler(nullptr);
    }
    mPort = port;
    if (mPort) {
        mPort->SetDataAvailHandler([this](DelegateSerial& serial) { ReceiveData(serial.Port().readAll()); });
        // Serial errors and modem-line changes tell the receiver nothing it could use.
        mPort->SetErrorHandler([](DelegateSerial&) {});
        mPort->SetLineStateChangedHandler([](DelegateSerial&, const QList<qint32>&) {});
    }
}

void NMEAData::ConsolidateChanges(bool consolidate) {
    mConsolidateChanges = consolidate;
    if (consolidate && !mTerminated && !mConsolidateTimer.isActive()) {
        mConsolidateTimer.start();
    }
    // Switched off, the timer makes one last tick, which passes on a change still pending, and stops.
}

void NMEAData::consolidationTick() {
    if (mVelocityChanged) {
        PositionVelocityChanged(true);
    }
    if (!mConsolidateChanges) {
        mConsolidateTimer.stop();
    }
}

void NMEAData::add(std::vector<ChangedDelegate>& list, const ChangedDelegate& d) {
    if (std::find(list.begin(), list.end(), d) == list.end()) {
        list.push_back(d);
    }
}

void NMEAData::remove(std::vector<ChangedDelegate>& list, const ChangedDelegate& d) {
    const auto found = std::find(list.begin(), list.end(), d);
    if (found != list.end()) {
        list.erase(found);
    }
}

// A copy is called, so an observer may add or remove observers; the change applies from the next call.
void NMEAData::callDelegates(const std::vector<ChangedDelegate>& list) {
    const std::vector<ChangedDelegate> copy = list;
    for (const ChangedDelegate& d : copy) {
        if (mTerminated) {
            return;
        }
        d(*this);
    }
}

void NMEAData::PositionVelocityChanged(bool force) {
    if (force || !mConsolidateChanges) {
        callDelegates(mPositionVelocityDelegates);
        mVelocityChanged = false;
    } else {
        mVelocityChanged = true;
    }
}

void NMEAData::ReceiveData(QByteArrayView bytes) {
    if (mTerminated) {
        return;
    }
    mBuffer.append(bytes);
    for (const QByteArray& line : mBuffer.takeLines()) {
        ParseNMEASentence(line);
    }
}

void NMEAData::Terminate() {
    mConsolidateChanges = false;
    mConsolidateTimer.stop();
    mTerminated = true;
}

void NMEAData::ParseNMEASentence(QByteArrayView line) {
    if (mTerminated) {
        return;
    }
    const double microseconds = mClock();
    unsigned changes = kNone;
    try {
        changes = interpret(line, microseconds);
    } catch (const std::exception&) {
        // A sentence shorter than its fields: it cannot be read, and the receiver goes on with the next line.
        return;
    }
    notify(changes);
}

unsigned NMEAData::interpret(QByteArrayView line, double microseconds) {
    const std::optional<QByteArrayView> body = NMEAParser::FramedBody(line);
    if (!body) {
        return kNone;
    }
    if (startsWith(*body, "GPGGA,")) {
        return interpretGGA(line, *body, microseconds);
    }
    if (startsWith(*body, "GPRMC,")) {
        return interpretRMC(line, microseconds);
    }
    if (startsWith(*body, "GPGSA,")) {
        return interpretGSA(line);
    }
    if (startsWith(*body, "GPGSV,")) {
        return interpretGSV(*body);
    }
    if (!startsWith(*body, "MQQTM,")) {
        reportUnrecognised(*body);
    }
    return kNone;
}

unsigned NMEAData::interpretGGA(QByteArrayView line, QByteArrayView body, double microseconds) {
    // Fix qualities 1 to 7 are fixes; 8 is a receiver's simulation mode.
    const std::optional<QByteArrayView> quality = field(body, 6);
    if (!quality || quality->size() != 1 || (*quality)[0] < '1' || (*quality)[0] > '7') {
        return kNone;
    }
    std::vector<NMEASentence> earlier;
    auto calcLevel = NMEAParser::CalcLevelType(mCalcLevel);
    const std::optional<NMEASentence> gga = NMEAParser::ParseLine(
        line, NMEAParser::UnitType(mUnitType), earlier, calcLevel, mUtcClock().toUTC().date());
    if (!gga || !gga->date) {
        return kNone; // a time of day no clock shows
    }
    mLocked = true;
    mDateTime = utcDateTime(*gga->date);
    mNorthLatitude = gga->latitude.value_or(0);
    mEastLongitude = gga->longitude.value_or(0);
    mNumSatellites.assign(1, gga->numSatellites.value_or(0));
    mHorizDilution = gga->horizDilution.value_or(0);
    mAltitude = gga->altitude.value_or(0);
    mMicroseconds = microseconds;
    return kFix;
}

unsigned NMEAData::interpretRMC(QByteArrayView line, double microseconds) {
    std::vector<NMEASentence> earlier;
    auto calcLevel = NMEAParser::CalcLevelType(mCalcLevel);
    const std::optional<NMEASentence> rmc = NMEAParser::ParseLine(
        line, NMEAParser::UnitType(mUnitType), earlier, calcLevel, mUtcClock().toUTC().date());
    if (!rmc || !rmc->locked) {
        return kNone;
    }
    if (!*rmc->locked) {
        mLocked = false;
        mMicroseconds = microseconds;
        return kFix | kPositionVelocity;
    }
    mCalcLevel = kCalcFromRMC;
    mLocked = true;
    mDateTime = utcDateTime(rmc->date.value_or(0));
    mNorthLatitude = rmc->latitude.value_or(0);
    mEastLongitude = rmc->longitude.value_or(0);
    mHeading = rmc->heading.value_or(0);
    mVelocity = rmc->velocity.value_or(0);
    mMicroseconds = microseconds;
    return kPositionVelocity;
}

unsigned NMEAData::interpretGSA(QByteArrayView line) {
    std::vector<NMEASentence> earlier;
    auto calcLevel = NMEAParser::CalcLevelType(mCalcLevel);
    const std::optional<NMEASentence> gsa = NMEAParser::ParseLine(
        line, NMEAParser::UnitType(mUnitType), earlier, calcLevel, mUtcClock().toUTC().date());
    if (!gsa || !gsa->horizDilution) {
        return kNone;
    }
    mHorizDilution = *gsa->horizDilution;
    return kPrecision;
}

// Each message of a cycle carries the satellites in view; the cycle is reported once its last message came.
unsigned NMEAData::interpretGSV(QByteArrayView body) {
    const std::optional<QByteArrayView> countField = field(body, 1);
    const std::optional<QByteArrayView> numberField = field(body, 2);
    const std::optional<QByteArrayView> inViewField = field(body, 3);
    if (!countField || !numberField || !inViewField) {
        return kNone;
    }
    const int32_t count = wholeNumber(*countField);
    const int32_t number = wholeNumber(*numberField);
    // The count sizes a list: a message outside a believable cycle is passed over.
    if (number < 1 || number > count || count > kMaxSatelliteMessages) {
        return kNone;
    }
    mNumSatellites.resize(size_t(count), 0);
    mNumSatellites[size_t(number - 1)] = wholeNumber(*inViewField);
    std::fill(mNumSatellites.begin() + number, mNumSatellites.end(), 0);
    return number == count ? kSatellitesInView : kNone;
}

// Told once per sentence name, so a receiver that sends VTG or GLL every second, or a receiver of another
// talker, does not bury the window under messages.
void NMEAData::reportUnrecognised(QByteArrayView body) {
    const qsizetype comma = body.indexOf(',');
    const QByteArray name = printableName(body.first(comma < 0 ? body.size() : comma));
    // A body that begins with its fields ("$,...") names nothing to tell.
    if (name.isEmpty() || mReportedNames.contains(name) || mReportedNames.size() >= kMaxUnrecognisedNames) {
        return;
    }
    mReportedNames.insert(name);
    if (mUnrecognised) {
        mUnrecognised(QString::fromLatin1(name));
    }
}

void NMEAData::notify(unsigned changes) {
    if (changes & kFix) {
        callDelegates(mFixChangedDelegates);
    }
    if (changes & kPositionVelocity) {
        PositionVelocityChanged(false);
    }
    if (changes & kPrecision) {
        callDelegates(mPrecisionDelegates);
    }
    if (changes & kSatellitesInView) {
        callDelegates(mSatellitesInViewDelegates);
    }
}
