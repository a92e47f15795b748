#pragma once

#include "import/DelimitedText.h"
#include "platform/FolderItem.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Small delimited files for the import tests.
namespace ImportFixtures {

inline DelimitedText Parse(const QByteArray& bytes) {
    return DelimitedText(bytes, ",");
}

// Writes bytes to name inside folder and returns the file.
inline FolderItem Write(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return FolderItem(path);
}

// Rows "t,<values>" at the given rate, the values made for each time.
inline QByteArray Rows(int count, double rate, const std::function<QByteArray(double)>& values) {
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        const double t = i / rate;
        text += QByteArray::number(t, 'f', 4) + ',' + values(t) + '\n';
    }
    return text;
}

// A car circling a skid pad of radius r (ft) at v ft/s, clockwise from north, sampled at 10 Hz: time, speed
// (ft/s), heading (rad), north and east velocity (ft/s). Its lateral g is v^2 / (r * 32.174).
inline QByteArray SkidPad(double v, double r, int rows) {
    return Rows(rows, 10.0, [v, r](double t) {
        const double heading = std::fmod(v / r * t, 2 * M_PI);
        return QByteArray::number(v, 'g', 10) + ',' + QByteArray::number(heading, 'g', 12) + ',' +
               QByteArray::number(v * std::cos(heading), 'g', 12) + ',' +
               QByteArray::number(v * std::sin(heading), 'g', 12);
    });
}

// "0 0.1 0.2" for a failure message.
inline std::string TimesText(const std::vector<double>& times) {
    std::string text;
    for (const double time : times) {
        text += std::to_string(time) + ' ';
    }
    return text;
}

} // namespace ImportFixtures
