#pragma once

#include "core/MemoryPrefsSource.h"

// Installs fresh in-memory preferences for the lifetime of a test and puts the
// previous store back afterwards:
//     ScopedPrefs prefs;
//     prefs.section("NMEA")->SetValue("Baud", 4800);
class ScopedPrefs {
public:
    ScopedPrefs() : mPrevious(&PrefsSource::instance()) { PrefsSource::install(&mSource); }
    ~ScopedPrefs() { PrefsSource::install(mPrevious); }
    ScopedPrefs(const ScopedPrefs&) = delete;
    ScopedPrefs& operator=(const ScopedPrefs&) = delete;

    DictionaryPtr section(const QString& key) { return mSource.GetPrefsFor(key); }
    MemoryPrefsSource& source() { return mSource; }

private:
    PrefsSource* mPrevious;
    MemoryPrefsSource mSource;
};
