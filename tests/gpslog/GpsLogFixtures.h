#pragma once

#include "gpslog/UtcClock.h"
#include "platform/FolderItem.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <cmath>

// "$" + body + "*" + the two hexadecimal digits of the body's checksum.
inline QByteArray nmea(const QByteArray& body) {
    unsigned char sum = 0;
    for (char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper();
}

inline UtcClock fixedClock(QDateTime now) {
    return [now] { return now; };
}

// hhmmss.ss of a time of day given in seconds.
inline QByteArray timeText(double secondsOfDay) {
    const long long hundredths = std::llround(secondsOfDay * 100);
    const QTime time = QTime(0, 0).addSecs(int(hundredths / 100));
    return time.toString("HHmmss").toLatin1() + "." +
           QByteArray::number(hundredths % 100).rightJustified(2, '0');
}

// An RMC fix on 14 Aug 2008 at a time of day in seconds, speed in ft/s.
inline QByteArray rmc(double secondsOfDay, double headingDeg, double feetPerSecond, double lat = 48.1173,
                      double lon = 11.5167) {
    auto degreesMinutes = [](double degrees, int width) {
        const double whole = std::floor(std::abs(degrees));
        return QByteArray::number(whole * 100 + (std::abs(degrees) - whole) * 60, 'f', 6)
            .rightJustified(width, '0');
    };
    return nmea("GPRMC," + timeText(secondsOfDay) + ",A," + degreesMinutes(lat, 11) +
                (lat < 0 ? ",S," : ",N,") + degreesMinutes(lon, 12) + (lon < 0 ? ",W," : ",E,") +
                QByteArray::number(feetPerSecond / 1.687809857094443, 'f', 8) + "," +
                QByteArray::number(headingDeg, 'f', 6) + ",140808,,");
}

// A data logger record: position, raw readings (lateral, longitudinal, vertical), course and speed.
inline QByteArray loggerRecord(double secondsOfDay, double latReading, double longReading, double vertReading,
                               double headingDeg = 0, double kmh = 0) {
    const QByteArray time = timeText(secondsOfDay);
    return nmea("MQGGA," + time + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M") + "\r\n" +
           nmea("MQGGG,0," + QByteArray::number(latReading, 'g', 17) + "," +
                QByteArray::number(longReading, 'g', 17) + "," + QByteArray::number(vertReading, 'g', 17)) +
           "\r\n" +
           nmea("MQVTG," + QByteArray::number(headingDeg) + ",T,,,,," + QByteArray::number(kmh) + ",K");
}

// Files written into a folder of their own that goes away with the object.
class LogFolder {
public:
    FolderItem Write(const QString& name, const QByteArray& bytes) const {
        const QString path = mFolder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return FolderItem(path);
    }
    FolderItem Item(const QString& name) const { return FolderItem(mFolder.filePath(name)); }

private:
    QTemporaryDir mFolder;
};
