#pragma once

#include "platform/Dictionary.h"

#include <QString>

// Where the lower layers find the program's preferences: one section dictionary per
// key ("Application", "NMEA", "EdelbrockQuikData", ...). The application controller
// installs the store backed by the preferences file at start-up; until then, and in
// tests, an in-memory store answers.
class PrefsSource {
public:
    virtual ~PrefsSource() = default;

    // The live section stored under key, never null: a value stored into it is part of
    // the preferences at once. A missing section, or a key that holds something other
    // than a dictionary, is replaced by a new empty section, which is stored and given.
    virtual DictionaryPtr GetPrefsFor(const QString& key) = 0;
    // Stores section under key as it is (not a copy); null removes the key.
    virtual void SetPrefsFor(const QString& key, const DictionaryPtr& section) = 0;

    // Makes source the process-wide store; null puts the in-memory default back.
    // The caller keeps source alive while it is installed.
    static void install(PrefsSource* source);
    static PrefsSource& instance();
};
