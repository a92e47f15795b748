#pragma once

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>

// Points the home folder and the XDG base folders at a fresh temporary folder for the
// lifetime of a test, so that Documents, ~/.config and the rest resolve inside it and
// the real home is never touched. The previous environment is put back afterwards.
class TempHome {
public:
    TempHome() {
        for (size_t i = 0; i < kVariables.size(); ++i) {
            mSaved[i] = qgetenv(kVariables[i]);
            mWasSet[i] = qEnvironmentVariableIsSet(kVariables[i]);
        }
        qputenv("HOME", mDir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (mDir.path() + "/.config").toUtf8());
        qputenv("XDG_DATA_HOME", (mDir.path() + "/.local/share").toUtf8());
        qputenv("XDG_CACHE_HOME", (mDir.path() + "/.cache").toUtf8());
    }
    ~TempHome() {
        for (size_t i = 0; i < kVariables.size(); ++i) {
            if (mWasSet[i]) {
                qputenv(kVariables[i], mSaved[i]);
            } else {
                qunsetenv(kVariables[i]);
            }
        }
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    bool isValid() const { return mDir.isValid(); }
    QString path() const { return mDir.path(); }

private:
    static constexpr std::array<const char*, 4> kVariables = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                              "XDG_CACHE_HOME"};
    QTemporaryDir mDir;
    std::array<QByteArray, 4> mSaved;
    std::array<bool, 4> mWasSet{};
};
