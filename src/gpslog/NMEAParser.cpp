#include "gpslog/NMEAParser.h"

#include "core/ByteScan.h"
#include "core/IntegerMath.h"
#include "platform/IntegerConversion.h"
#include "platform/NumberText.h"
#include "platform/RuntimeException.h"

#include <QByteArray>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace NMEAParser {
namespace {

constexpr double kKnotsToFeetPerSecond = 1.687809857094443;
constexpr double kKnotsToMetresPerSecond = 0.514444444442386;
constexpr double kKmhToFeetPerSecond = 0.9113444152814232;
constexpr double kKmhToMetresPerSecond = 1.0 / 3.6;
constexpr double kMetresToFeet = 3.280839895;
constexpr double kDegreesToRadians = 0.017453292519943;
constexpr qint64 kMsecsPerDay = 86400000;
constexpr qint64 kJulianDayOfEpoch = 2440588; // 1970-01-01

// The comma-separated fields of a sentence body, field 0 being its name. Reading a
// field the sentence does not have raises, as the format's field list always did.
class Fields {
public:
    explicit Fields(QByteArrayView body) {
        qsizetype start = 0;
        ByteScan::ForEach(body, ',', [&](qsizetype comma) {
            mFields.append(body.sliced(start, comma - start));
            start = comma + 1;
        });
        mFields.append(body.sliced(start));
    }

    qsizetype size() const { return mFields.size(); }

    QByteArrayView operator[](qsizetype index) const {
        if (index >= mFields.size()) {
            throw OutOfBoundsException(QStringLiteral("The %1 sentence has no field %2 (it has %3 fields).")
                                           .arg(QString::fromLatin1(mFields[0]))
                                           .arg(index)
                                           .arg(mFields.size()));
        }
        return mFields[index];
    }

private:
    QVarLengthArray<QByteArrayView, 24> mFields;
};

bool isText(QByteArrayView field, QByteArrayView literal) {
    return field.size() == literal.size() &&
           qstrnicmp(field.data(), field.size(), literal.data(), literal.size()) == 0;
}

// `count` characters of `text` from position `from` (0 = first), fewer near its end.
QByteArrayView chars(QByteArrayView text, qsizetype from, qsizetype count = -1) {
    if (from >= text.size()) {
        return {};
    }
    const qsizetype available = text.size() - from;
    return text.sliced(from, count < 0 || count > available ? available : count);
}

// The usual NMEA field, up to 15 digits with a sign and a decimal point, read at once:
// its digits make an exact integer below 2^53 and the power of ten is exact, so the one
// rounded division gives the same Double as the general reading. Nothing for any other text.
std::optional<double> plainDecimal(QByteArrayView field) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const qsizetype size = field.size();
    const bool negative = size > 0 && field[0] == '-';
    if (size - negative < 1 || size - negative > 15) {
        return std::nullopt;
    }
    uint64_t digits = 0;
    int decimals = -1;
    for (qsizetype i = negative; i < size; ++i) {
        const char c = field[i];
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + uint64_t(c - '0');
            decimals += decimals >= 0;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (size - negative == 1 && decimals == 0) {
        return std::nullopt; // "." alone
    }
    const double value = double(digits) / kPowersOfTen[std::max(decimals, 0)];
    return negative ? -value : value;
}

double number(QByteArrayView field) {
    if (const std::optional<double> plain = plainDecimal(field)) {
        return *plain;
    }
    return leadingFiniteDouble(field);
}
int32_t integer(QByteArrayView field) {
    return saturatingInt32(number(field));
}

// A field a fix rests on: an empty one reads as 0, as a receiver leaves out what it has not got, but
// text without a finite leading number ("nan", "inf", "1e400", a word) is no number rather than 0.
std::optional<double> measurement(QByteArrayView field) {
    if (const std::optional<double> plain = plainDecimal(field)) {
        return *plain;
    }
    if (field.isEmpty()) {
        return 0.0;
    }
    const std::optional<double> value = leadingNumber(field);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return *value;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Milliseconds after midnight, or nothing for a time no clock shows.
std::optional<qint64> timeOfDayMsecs(int32_t hours, int32_t minutes, double seconds) {
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || !(seconds >= 0 && seconds < 61)) {
        return std::nullopt;
    }
    // Rounded, not truncated: 19.00999999 s read from "123519.01" is 19.010 s.
    return (hours * 3600 + minutes * 60) * qint64(1000) + std::llround(seconds * 1000);
}

std::optional<qint64> instant(QDate date, std::optional<qint64> msecsOfDay) {
    if (!date.isValid() || !msecsOfDay) {
        return std::nullopt;
    }
    return (date.toJulianDay() - kJulianDayOfEpoch) * kMsecsPerDay + *msecsOfDay;
}

// hhmmss or hhmmss.ss; the fraction of the second is not used.
std::optional<qint64> wholeSecondTime(QByteArrayView field) {
    return timeOfDayMsecs(integer(chars(field, 0, 2)), integer(chars(field, 2, 2)),
                          integer(chars(field, 4, 2)));
}

// A sentence corrupted in a way its checksum misses (one in 256), or sent with a bare "*" and no checksum,
// reads as any number. What no receiver can report is no fix, so such a reading never becomes a run's
// speed, g and distance nor a recording's: a position off the globe, minutes of arc that make a whole
// degree, a speed that is negative or beyond any vehicle, a course that is no bearing, an altitude far
// below the sea or above the air.
constexpr double kMaxLatitude = 90;
constexpr double kMaxLongitude = 180;
constexpr double kMaxKnots = 1000;
constexpr double kMaxCourse = 360;
constexpr double kMinAltitudeMetres = -1000;
constexpr double kMaxAltitudeMetres = 100000;

// Whole degrees and minutes of arc as degrees; nothing beyond `maxDegrees` or for 60 minutes or more.
std::optional<double> degreesOfArc(double degrees, double minutes, double maxDegrees) {
    const double angle = degrees + minutes / 60;
    if (!(minutes < 60) || !(std::abs(angle) <= maxDegrees)) {
        return std::nullopt;
    }
    return angle;
}

// A speed in the unit setting's speed unit that a vehicle can reach.
bool isVehicleSpeed(double speed, UnitType units) {
    return speed >= 0 &&
           speed <= kMaxKnots * (units == kUnitsFeet ? kKnotsToFeetPerSecond : kKnotsToMetresPerSecond);
}

// A course field as a bearing in degrees; nothing for one outside 0 to 360.
std::optional<double> course(QByteArrayView field) {
    const std::optional<double> degrees = measurement(field);
    if (!degrees || !(*degrees >= 0 && *degrees <= kMaxCourse)) {
        return std::nullopt;
    }
    return degrees;
}

// An altitude field in metres; nothing for one no receiver reports.
std::optional<double> altitudeMetres(QByteArrayView field) {
    const std::optional<double> metres = measurement(field);
    if (!metres || !(*metres >= kMinAltitudeMetres && *metres <= kMaxAltitudeMetres)) {
        return std::nullopt;
    }
    return metres;
}

// ddmm.mmmm (latitude, 2 degree digits) or dddmm.mmmm (longitude, 3): negative
// unless the hemisphere is the positive one; nothing for an angle no position has.
std::optional<double> degreesAndMinutes(QByteArrayView value, qsizetype degreeDigits, double maxDegrees,
                                        QByteArrayView hemisphere, QByteArrayView positiveHemisphere) {
    const std::optional<double> degrees =
        degreesOfArc(number(chars(value, 0, degreeDigits)), number(chars(value, degreeDigits)), maxDegrees);
    if (!degrees) {
        return std::nullopt;
    }
    return isText(hemisphere, positiveHemisphere) ? *degrees : -*degrees;
}

// The logger writes ddmm.mmmm as one number and negates it only for the negative hemisphere.
std::optional<double> loggerDegrees(QByteArrayView value, double maxDegrees, QByteArrayView hemisphere,
                                    QByteArrayView negativeHemisphere) {
    const double v = number(value);
    const int32_t d = IntegerMath::IFloor(v / 100);
    const std::optional<double> degrees = degreesOfArc(d, v - d * 100.0, maxDegrees);
    if (!degrees) {
        return std::nullopt;
    }
    return isText(hemisphere, negativeHemisphere) ? -*degrees : *degrees;
}

struct Parse {
    const Fields& fields;
    UnitType units;
    std::vector<NMEASentence>& earlier;
    CalcLevelType& calcLevel;
    QDate todayUtc;

    NMEASentence named() const {
        NMEASentence s;
        s.key = std::string(fields[0].data(), size_t(fields[0].size()));
        return s;
    }
};

using SentenceParser = std::optional<NMEASentence> (*)(const Parse&);

std::optional<NMEASentence> ParseGPGGA(const Parse& p) {
    const Fields& f = p.fields;
    const QByteArrayView fix = f[6];
    if (fix.size() != 1 || fix[0] < '1' || fix[0] > '8') {
        return std::nullopt;
    }
    NMEASentence s = p.named();
    s.locked = true;
    s.date = instant(p.todayUtc, wholeSecondTime(f[1]));
    if (!s.date) {
        return std::nullopt;
    }
    s.dateFromClock = true;
    s.latitude = degreesAndMinutes(f[2], 2, kMaxLatitude, f[3], "N");
    s.longitude = degreesAndMinutes(f[4], 3, kMaxLongitude, f[5], "E");
    if (!s.latitude || !s.longitude) {
        return std::nullopt; // as a GGA without a fix quality
    }
    s.numSatellites = integer(f[7]);
    s.horizDilution = number(f[8]);
    double altitude = 0;
    if (isText(f[10], "M")) {
        const std::optional<double> metres = altitudeMetres(f[9]);
        if (!metres) {
            return std::nullopt; // as a GGA without a fix quality
        }
        altitude = *metres * (p.units == kUnitsFeet ? kMetresToFeet : 1.0);
    }
    // Without the geoid separation the receiver's altitude is not trusted.
    s.altitude = f[11].isEmpty() ? 0.0 : altitude;
    return s;
}

std::optional<NMEASentence> parseGPGSA(const Parse& p) {
    if (!isText(p.fields[1], "A")) {
        return std::nullopt;
    }
    NMEASentence s = p.named();
    s.horizDilution = number(p.fields[16]);
    return s;
}

std::optional<NMEASentence> parseGPGSV(const Parse& p) {
    const Fields& f = p.fields;
    NMEASentence s = p.named();
    s.satelliteListCount = integer(f[1]);
    s.satelliteListIndex = integer(f[2]);
    std::vector<NMEASatellite> satellites;
    for (qsizetype start = 4; start <= 16; start += 4) {
        if (f.size() - 1 < start + 3) {
            break;
        }
        if (f[start].isEmpty() || f[start + 1].isEmpty() || f[start + 2].isEmpty() ||
            f[start + 3].isEmpty()) {
            continue;
        }
        satellites.push_back(
            {integer(f[start]), number(f[start + 1]), number(f[start + 2]), number(f[start + 3])});
    }
    s.satelliteList = std::move(satellites);
    return s;
}

NMEASentence voidRMC(const Parse& p) {
    NMEASentence s = p.named();
    s.locked = false;
    return s;
}

std::optional<NMEASentence> parseGPRMC(const Parse& p) {
    const Fields& f = p.fields;
    const QByteArrayView status = f[2];
    if (isText(status, "V")) {
        return voidRMC(p);
    }
    if (!isText(status, "A")) {
        return std::nullopt;
    }
    p.calcLevel = kCalcFromRMC;
    NMEASentence s = p.named();
    s.locked = true;
    const QByteArrayView dateField = f[9];
    // Two-digit years take the century of the current year.
    const int year = p.todayUtc.year() / 100 * 100 + integer(chars(dateField, 4, 2));
    s.date = instant(QDate(year, integer(chars(dateField, 2, 2)), integer(chars(dateField, 0, 2))),
                     wholeSecondTime(f[1]));
    if (!s.date) {
        return std::nullopt;
    }
    s.latitude = degreesAndMinutes(f[3], 2, kMaxLatitude, f[4], "N");
    s.longitude = degreesAndMinutes(f[5], 3, kMaxLongitude, f[6], "E");
    s.heading = course(f[8]);
    const std::optional<double> knots = measurement(f[7]);
    if (!s.latitude || !s.longitude || !s.heading || !knots) {
        return voidRMC(p);
    }
    s.velocity = *knots * (p.units == kUnitsFeet ? kKnotsToFeetPerSecond : kKnotsToMetresPerSecond);
    if (!isVehicleSpeed(*s.velocity, p.units)) {
        return voidRMC(p);
    }
    return s;
}

std::optional<NMEASentence> parseMQGGA(const Parse& p) {
    const Fields& f = p.fields;
    NMEASentence s = p.named();
    const double t = number(f[1]);
    const int32_t hours = IntegerMath::IFloor(t / 10000);
    const int32_t minutes = IntegerMath::IFloor(t / 100) % 100;
    const double seconds = t - minutes * 100.0 - hours * 10000.0;
    s.date = instant(p.todayUtc, timeOfDayMsecs(hours, minutes, seconds));
    if (!s.date) {
        return std::nullopt;
    }
    s.dateFromClock = true;
    s.latitude = loggerDegrees(f[2], kMaxLatitude, f[3], "S");
    s.longitude = loggerDegrees(f[4], kMaxLongitude, f[5], "W");
    if (!s.latitude || !s.longitude) {
        return std::nullopt;
    }
    const bool metres = isText(f[10], "M");
    const std::optional<double> altitude = metres ? altitudeMetres(f[9]) : number(f[9]);
    if (!altitude) {
        return std::nullopt;
    }
    s.altitude = metres && p.units == kUnitsFeet ? *altitude * kMetresToFeet : *altitude;
    return s;
}

bool lastEarlierIs(const Parse& p, QByteArrayView key) {
    return !p.earlier.empty() && isText(QByteArrayView(p.earlier.back().key), key);
}

std::optional<NMEASentence> parseMQGGG(const Parse& p) {
    const double lateral = number(p.fields[2]);
    const double longitudinal = number(p.fields[3]);
    const double vertical = number(p.fields[4]);
    if (lastEarlierIs(p, "MQGGA")) {
        NMEASentence& record = p.earlier.back();
        record.key = "MQGGA/MQGGG";
        record.accelLat = lateral;
        record.accelLong = longitudinal;
        record.accelVert = vertical;
    }
    return std::nullopt;
}

// The logger's speed unit letter decides the conversion into the program's units;
// a letter it does not name leaves the number as written.
double loggerSpeed(double speed, QByteArrayView unit, UnitType units) {
    if (isText(unit, "K")) {
        return speed * (units == kUnitsFeet ? kKmhToFeetPerSecond : kKmhToMetresPerSecond);
    }
    if (isText(unit, "N")) {
        return speed * (units == kUnitsFeet ? kKnotsToFeetPerSecond : kKnotsToMetresPerSecond);
    }
    return speed;
}

std::optional<NMEASentence> parseMQVTG(const Parse& p) {
    const Fields& f = p.fields;
    const std::optional<double> bearing = course(f[1]);
    if (!isText(f[2], "T")) {
        return std::nullopt;
    }
    const std::optional<double> written = measurement(f[7]);
    const double speed = written ? loggerSpeed(*written, f[8], p.units) : 0;
    // A record without its speed and course is never a sample.
    if (lastEarlierIs(p, "MQGGA/MQGGG") && bearing && written && isVehicleSpeed(speed, p.units)) {
        NMEASentence& record = p.earlier.back();
        record.key = "MQGGA/MQGGG/MQVTG";
        record.heading = *bearing;
        record.velocity = speed;
    }
    return std::nullopt;
}

std::optional<NMEASentence> parseMQQTM(const Parse& p) {
    const Fields& f = p.fields;
    p.calcLevel = kCalcFromQTM;
    NMEASentence s = p.named();
    const QByteArrayView time = f[2];
    s.date = instant(p.todayUtc, timeOfDayMsecs(integer(chars(time, 0, 2)), integer(chars(time, 2, 2)),
                                                number(chars(time, 4))));
    if (!s.date) {
        return std::nullopt;
    }
    s.dateFromClock = true;
    // Positions in ten-thousandths of a minute of arc, signed; accelerations in 1/1024 g.
    s.latitude = number(f[3]) / 600000;
    s.longitude = number(f[4]) / 600000;
    s.accelLong = number(f[8]) / 1024;
    s.accelLat = number(f[9]) / 1024;
    s.accelVert = number(f[10]) / 1024;
    return s;
}

struct Dispatch {
    QByteArrayView name;
    SentenceParser parser;
    // For a sentence that gives no speed and course and changes nothing else: the most
    // fields its parser may read. With at least that many it cannot raise, so a caller
    // that wants only motion sentences need not have it parsed. 0: always parsed.
    qsizetype fieldsReadWithoutMotion;
};

constexpr Dispatch kDispatch[] = {
    {"GPGGA", ParseGPGGA, 12},
    {"GPGSA", parseGPGSA, 17},
    {"GPGSV", parseGPGSV, 3},
    {"GPRMC", parseGPRMC, 0},
    // MQQTM sets the speed source; the logger's record sentences build or extend a record.
    {"MQQTM", parseMQQTM, 0},
    {"MQGGA", parseMQGGA, 0},
    {"MQGGG", parseMQGGG, 0},
    {"MQVTG", parseMQVTG, 0},
};

// The entry of a sentence name, whatever its letter case; null for one not read. Every
// name read has five letters, so one folded copy serves all the comparisons.
const Dispatch* entryFor(QByteArrayView name) {
    constexpr qsizetype kNameLength = 5;
    if (name.size() != kNameLength) {
        return nullptr;
    }
    char upper[kNameLength];
    for (qsizetype i = 0; i < kNameLength; ++i) {
        upper[i] = name[i] >= 'a' && name[i] <= 'z' ? char(name[i] - 'a' + 'A') : name[i];
    }
    for (const Dispatch& entry : kDispatch) {
        if (std::memcmp(upper, entry.name.data(), kNameLength) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

// True when the comma-separated body has at least `count` fields (its name included).
bool hasFields(QByteArrayView body, qsizetype count) {
    qsizetype fields = 1;
    for (const char c : body) {
        fields += c == ',';
        if (fields >= count) {
            return true;
        }
    }
    return fields >= count;
}

// The exclusive or of the bytes, eight at a time.
unsigned char checksum(QByteArrayView body) {
    const char* data = body.data();
    const qsizetype size = body.size();
    uint64_t words = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        words ^= word;
    }
    words ^= words >> 32;
    words ^= words >> 16;
    words ^= words >> 8;
    auto sum = static_cast<unsigned char>(words);
    for (; i < size; ++i) {
        sum ^= static_cast<unsigned char>(data[i]);
    }
    return sum;
}

} // namespace

std::optional<QByteArrayView> FramedBody(QByteArrayView line) {
    const auto* dollar = line.isEmpty()
                             ? nullptr
                             : static_cast<const char*>(std::memchr(line.data(), '$', size_t(line.size())));
    if (!dollar) {
        return std::nullopt;
    }
    const QByteArrayView sentence = line.sliced(dollar - line.data());
    const qsizetype length = sentence.size();
    QByteArrayView body;
    if (length >= 4 && sentence[length - 3] == '*') {
        const int high = hexDigit(sentence[length - 2]);
        const int low = hexDigit(sentence[length - 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        body = sentence.sliced(1, length - 4);
        if (checksum(body) != high * 16 + low) {
            return std::nullopt;
        }
    } else if (length >= 2 && sentence[length - 1] == '*') {
        body = sentence.sliced(1, length - 2);
    } else {
        return std::nullopt;
    }
    if (body.isEmpty()) {
        return std::nullopt;
    }
    return body;
}

std::optional<NMEASentence> ParseLine(QByteArrayView line, UnitType units, std::vector<NMEASentence>& earlier,
                                      CalcLevelType& calcLevel, QDate todayUtc, Wanted wanted) {
    const std::optional<QByteArrayView> body = FramedBody(line);
    if (!body || !std::memchr(body->data(), ',', size_t(body->size()))) {
        return std::nullopt;
    }
    // The body holds a comma: the name is the text before the first one.
    const auto* firstComma = static_cast<const char*>(std::memchr(body->data(), ',', size_t(body->size())));
    const Dispatch* entry = entryFor(body->first(firstComma - body->data()));
    if (!entry) {
        return std::nullopt;
    }
    if (wanted == Wanted::kMotionSentences && entry->fieldsReadWithoutMotion > 0 &&
        hasFields(*body, entry->fieldsReadWithoutMotion)) {
        return std::nullopt;
    }
    const Fields fields(*body);
    return entry->parser(Parse{fields, units, earlier, calcLevel, todayUtc});
}

double DistAndHeadingBetweenPoints(double lat1, double lon1, double lat2, double lon2, UnitType units,
                                   double& heading) {
    const double phi1 = lat1 * kDegreesToRadians;
    const double lambda1 = lon1 * kDegreesToRadians;
    const double phi2 = lat2 * kDegreesToRadians;
    const double lambda2 = lon2 * kDegreesToRadians;
    const double radius = units == kUnitsFeet ? 20902230.971045 : units == kUnitsMetres ? 6371000.0 : 0.0;
    const double deltaLambda = lambda2 - lambda1;
    heading =
        std::atan2(std::sin(deltaLambda) * std::cos(phi2),
                   std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(deltaLambda));
    // Rounding can carry the cosine of a zero angle just past 1.
    const double cosine =
        std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(deltaLambda);
    return std::acos(std::clamp(cosine, -1.0, 1.0)) * radius;
}

} // namespace NMEAParser
