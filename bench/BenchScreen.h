#pragma once

// The screen the benchmarks' windows are shown on. Qt's offscreen platform has one 800 x 800 screen, and the
// program fits its windows into the screen, so a benchmark's window would be smaller than a user's and
// quicker to paint. UseUserScreen gives the offscreen platform a 1600 x 1000 screen instead, where a session
// window is shown at kShownWindow as on a user's screen of that size. Call it before the application object
// is made; the processes a benchmark starts inherit it.

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>

#include <string>

namespace BenchScreen {

inline constexpr QSize kShownWindow(1596, 950);

inline void UseUserScreen() {
    static const QTemporaryDir folder; // the platform reads the file whenever an application starts
    const QString path = folder.filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(R"({"screens": [{"name": "user", "x": 0, "y": 0, "width": 1600, "height": 1000}]})");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

// The size of a widget as "<width>x<height>", for a benchmark's label.
inline std::string SizeText(const QSize& size) {
    return std::to_string(size.width()) + 'x' + std::to_string(size.height());
}

} // namespace BenchScreen
