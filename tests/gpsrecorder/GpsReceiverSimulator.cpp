#include "GpsReceiverSimulator.h"

#include <QFile>

#include <cmath>

namespace {

constexpr double kFeetPerKnot = 1.687809857094443;
constexpr double kEarthRadiusFeet = 20902230.971045;
constexpr double kPi = 3.14159265358979323846;

QByteArray degreesMinutes(double value, int degreeDigits) {
    const double a = std::abs(value);
    const int degrees = int(a);
    return QByteArray::number(degrees).rightJustified(degreeDigits, '0') +
           QByteArray::number((a - degrees) * 60, 'f', 6).rightJustified(9, '0');
}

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

QByteArray nmeaSentence(const QByteArray& body) {
    unsigned char sum = 0;
    for (const char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

std::vector<SimulatedFix> generatedDrive(double rate, const std::vector<DrivePhase>& phases) {
    std::vector<SimulatedFix> fixes;
    const double step = 1 / rate;
    double latitude = 47.5;
    double longitude = -122.25;
    double speed = 0;
    double time = 0;
    for (const DrivePhase& phase : phases) {
        const int steps = int(std::lround(phase.seconds * rate));
        for (int i = 0; i < steps; ++i) {
            SimulatedFix fix{time, latitude, longitude, speed, 90, {}};
            const QByteArray lat = degreesMinutes(latitude, 2) + (latitude >= 0 ? ",N" : ",S");
            const QByteArray lon = degreesMinutes(longitude, 3) + (longitude >= 0 ? ",E" : ",W");
            fix.sentences =
                nmeaSentence("GPGGA," + timeOfDay(time) + "," + lat + "," + lon +
                             ",1,08,0.9,120.0,M,-17.0,M,,") +
                "\r\n" +
                nmeaSentence("GPRMC," + timeOfDay(time) + ",A," + lat + "," + lon + "," +
                             QByteArray::number(speed / kFeetPerKnot, 'f', 4) + ",90.0,140826,,") +
                "\r\n" + nmeaSentence("GPGSV,1,1,09,03,03,111,40") + "\r\n";
            fixes.push_back(fix);
            // Eastward: the longitude grows by the distance over the radius of the circle of latitude.
            const double nextSpeed = std::max(0.0, speed + phase.acceleration * step);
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
    for (QByteArray line : file.readAll().split('\n')) {
        line = line.trimmed();
        if (line.isEmpty()) {
            continue;
        }
        if (line.startsWith("$GPGGA") || epochs.isEmpty()) {
            epochs.append(QByteArray());
        }
        epochs.back() += line + "\r\n";
    }
    return epochs;
}
