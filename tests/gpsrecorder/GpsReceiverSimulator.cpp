/*
 * Builds NMEA 0183 text for a simulated GPS receiver, and parses real logs back into the same
 * form. `nmeaSentence` frames a body with its XOR checksum. `simulatedFix` turns a position, speed
 * and heading into GGA, RMC and GSV sentences. `generatedDrive` steps a constant-acceleration
 * model eastward and emits one such fix per step. `logEpochs` and `logFixes` split a recorded log
 * into per-fix text and read each epoch's RMC. `interpolatedFixes` raises a one-per-second fix
 * list to a higher rate. Speeds are carried in ft/s throughout and converted to and from knots
 * only in the RMC speed field.
 */
#include "GpsReceiverSimulator.h"

#include <QFile>

#include <cmath>

namespace {

// One knot is 1852 m per hour, about 1.6878 ft/s. The constant below is Earth's mean radius in
// feet.
constexpr double kFeetPerKnot = 1.687809857094443;
constexpr double kEarthRadiusFeet = 20902230.971045;
constexpr double kPi = 3.14159265358979323846;

// The sign is dropped, because callers add the hemisphere letter. For example, 47.5 with 2 degree
// digits gives "47" + "30.000000" = "4730.000000".
QByteArray degreesMinutes(double value, int degreeDigits) {
    const double a = std::abs(value);
    const int degrees = int(a);
    return QByteArray::number(degrees).rightJustified(degreeDigits, '0') +
           QByteArray::number((a - degrees) * 60, 'f', 6).rightJustified(9, '0');
}

// The clock starts at 12:00:00. For example, 3725.5 s gives "130205.50".
QByteArray timeOfDay(double seconds) {
    const int whole = int(seconds);
    return QStringLiteral("%1%2%3.%4")
        .arg(12 + whole / 3600, 2, 10, QLatin1Char('0'))
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'))
        .arg(int(std::lround((seconds - whole) * 100)) % 100, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

} // namespace

// The checksum XORs every body byte, which excludes the "$" and the "*", and prints it as two
// uppercase hex digits. A body of "A" (0x41) gives "$A*41".
QByteArray nmeaSentence(const QByteArray& body) {
    unsigned char sum = 0;
    for (const char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

SimulatedFix simulatedFix(double time, double latitude, double longitude, double speed, double heading) {
    SimulatedFix fix{time, latitude, longitude, speed, heading, {}};
    const QByteArray lat = degreesMinutes(latitude, 2) + (latitude >= 0 ? ",N" : ",S");
    const QByteArray lon = degreesMinutes(longitude, 3) + (longitude >= 0 ? ",E" : ",W");
    // The GGA fields after the position (fix quality, satellite count, altitude and so on) are
    // fixed. RMC carries status A, the speed in knots to 4 decimals and the heading to 2 decimals.
    fix.sentences =
        nmeaSentence("GPGGA," + timeOfDay(time) + "," + lat + "," + lon + ",1,08,0.9,120.0,M,-17.0,M,,") +
        "\r\n" +
        nmeaSentence("GPRMC," + timeOfDay(time) + ",A," + lat + "," + lon + "," +
                     QByteArray::number(speed / kFeetPerKnot, 'f', 4) + "," +
                     QByteArray::number(heading, 'f', 2) + ",140826,,") +
        "\r\n" + nmeaSentence("GPGSV,1,1,09,03,03,111,40") + "\r\n";
    return fix;
}

std::vector<SimulatedFix> generatedDrive(double rate, const std::vector<DrivePhase>& phases) {
    std::vector<SimulatedFix> fixes;
    const double step = 1 / rate;
    double latitude = 47.5;
    double longitude = -122.25;
    double speed = 0;
    double time = 0;
    for (const DrivePhase& phase : phases) {
        // Each phase gets round(seconds·rate) steps. At 10 fixes per second, a 6 s phase gives 60
        // fixes.
        const int steps = int(std::lround(phase.seconds * rate));
        for (int i = 0; i < steps; ++i) {
            // The fix records the state before the step, so the first fix of a drive is at time 0
            // and speed 0.
            fixes.push_back(simulatedFix(time, latitude, longitude, speed, 90));
            // Eastward: the longitude grows by the distance over the radius of the circle of latitude.
            const double nextSpeed = std::max(0.0, speed + phase.acceleration * step);
            // The distance uses the mean of the old and new speeds. At 10 Hz from standing with 9
            // ft/s², that is (0 + 0.9)/2·0.1 = 0.045 ft.
            const double distance = (speed + nextSpeed) / 2 * step;
            longitude += distance / (kEarthRadiusFeet * std::cos(latitude * kPi / 180)) * 180 / kPi;
            speed = nextSpeed;
            time += step;
        }
    }
    return fixes;
}

std::vector<DrivePhase> standardDrive(double standAfter) {
    return {{2, 0}, {6, 9}, {3, 0}, {6, -9}, {standAfter, 0}};
}

QList<QByteArray> logEpochs(const QString& path) {
    QFile file(path);
    QList<QByteArray> epochs;
    if (!file.open(QIODevice::ReadOnly)) {
        return epochs;
    }
    // Trimming removes the CR of each CR LF line, and blank lines are skipped.
    for (QByteArray line : file.readAll().split('\n')) {
        line = line.trimmed();
        if (line.isEmpty()) {
            continue;
        }
        // Lines before the first GGA form an epoch of their own rather than being dropped.
        if (line.startsWith("$GPGGA") || epochs.isEmpty()) {
            epochs.append(QByteArray());
        }
        // Each kept line is ended with CR LF again, so an epoch reads like a receiver's output.
        epochs.back() += line + "\r\n";
    }
    return epochs;
}

namespace {

// ddmm.mmmm and its hemisphere as decimal degrees.
double degreesOf(const QByteArray& field, int degreeDigits, const QByteArray& hemisphere) {
    // For example, "4730.000000" with 2 degree digits gives 47 + 30/60 = 47.5.
    const double value = field.left(degreeDigits).toDouble() + field.mid(degreeDigits).toDouble() / 60;
    return hemisphere == "S" || hemisphere == "W" ? -value : value;
}

double secondsOfDay(const QByteArray& hhmmss) {
    // "120001.50" gives 12·3600 + 0·60 + 1.5 = 43201.5.
    return hhmmss.left(2).toDouble() * 3600 + hhmmss.mid(2, 2).toDouble() * 60 + hhmmss.mid(4).toDouble();
}

} // namespace

std::vector<SimulatedFix> logFixes(const QString& path) {
    std::vector<SimulatedFix> fixes;
    double firstTime = 0;
    for (const QByteArray& epoch : logEpochs(path)) {
        // Only the first RMC of an epoch is read, and epochs without one give no fix.
        const qsizetype at = epoch.indexOf("$GPRMC,");
        if (at < 0) {
            continue;
        }
        // The checksum after "*" is cut off and not verified.
        const QByteArray sentence = epoch.mid(at, epoch.indexOf('*', at) - at);
        const QList<QByteArray> f = sentence.split(',');
        // Fewer than 9 fields, or any status other than A, skips the epoch.
        if (f.size() < 9 || f[2] != "A") {
            continue;
        }
        const double time = secondsOfDay(f[1]);
        if (fixes.empty()) {
            firstTime = time;
        }
        // The fix keeps the epoch's original text as its sentences, rather than text made by
        // simulatedFix.
        fixes.push_back({time - firstTime, degreesOf(f[3], 2, f[4]), degreesOf(f[5], 3, f[6]),
                         f[7].toDouble() * kFeetPerKnot, f[8].toDouble(), epoch});
    }
    return fixes;
}

std::vector<SimulatedFix> interpolatedFixes(const std::vector<SimulatedFix>& fixes, int rate) {
    std::vector<SimulatedFix> result;
    const auto between = [](double a, double b, double part) { return a + (b - a) * part; };
    // Fewer than two fixes give an empty result. Each pair emits `rate` fixes starting at `from`,
    // so the last input fix itself is never emitted.
    for (size_t i = 0; i + 1 < fixes.size(); ++i) {
        const SimulatedFix& from = fixes[i];
        const SimulatedFix& to = fixes[i + 1];
        // The heading turns the short way round.
        const double turn = std::remainder(to.heading - from.heading, 360.0);
        for (int k = 0; k < rate; ++k) {
            const double part = double(k) / rate;
            // Sentences are regenerated by simulatedFix, so the text of a real log's epochs is not
            // carried over.
            result.push_back(
                simulatedFix(between(from.time, to.time, part), between(from.latitude, to.latitude, part),
                             between(from.longitude, to.longitude, part), between(from.speed, to.speed, part),
                             std::fmod(from.heading + turn * part + 360, 360.0)));
        }
    }
    return result;
}
