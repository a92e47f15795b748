#pragma once

#include "support/TempHome.h"

#include <QProcess>
#include <QTemporaryDir>

// The built Velmora run as its own process over a temporary home and runtime folder, offscreen.
class Launch {
public:
    Launch() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), mRuntime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        mEnvironment = environment;
    }

    QString home() const { return mHome.path(); }
    QString prefsFolder() const { return mHome.path() + QStringLiteral("/.config/Velmora"); }
    QString socketPath() const { return mRuntime.path() + QStringLiteral("/Velmora.socket"); }

    // A new process of the program with these arguments, started.
    std::unique_ptr<QProcess> start(const QStringList& arguments) const {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(mEnvironment);
        process->start(QStringLiteral(VELMORA_EXECUTABLE), arguments);
        process->waitForStarted();
        return process;
    }

private:
    TempHome mHome;
    QTemporaryDir mRuntime;
    QProcessEnvironment mEnvironment;
};
