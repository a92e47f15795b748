#pragma once

#include "platform/Dictionary.h"
#include "platform/FolderItem.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>

// How the user left each session file ("start", "end", "startAngle", "zoom", "carID", stored by the session
// window), kept in "SessionSettings.prefs" beside the preferences, one entry per file. The file is read once,
// at the first operation, and kept: a user with years of sessions has a file of many megabytes, and reading
// it at every window's open and close froze the program. Each change writes it back when its text changed.
//
// An entry is found by the file key: the Base64 text, in 76-character lines, of the file's persistent
// reference, which is its absolute path as the system's bytes (the UTF-8 text for every name that is UTF-8,
// and the bytes as they are for one that is not).
class SessionSettings {
public:
    using Clock = std::function<QDateTime()>;
    // Shows a runtime error that happened while an entry was read or stored; the caller then goes on.
    using ErrorReporter = std::function<void(const std::exception& error)>;

    // `settingsFile` is where the entries are kept; `now` gives the current time for the sweep.
    SessionSettings(FolderItem settingsFile, ErrorReporter reportError,
                    Clock now = &QDateTime::currentDateTime);

    // The file's entry as a new dictionary; null for a nil or missing file, or a file without an entry.
    DictionaryPtr GetSettingsForSessionFile(const FolderItem& file) const;
    // Stores the entry of the file (which need not exist); null or empty settings remove it.
    void SetSettingsForSessionFile(const FolderItem& file, const DictionaryPtr& settings) const;
    // Moves the entry of a session file that was renamed, given the "file:" URLs of both places.
    void MovedFile(const QString& oldURLPath, const QString& newURLPath) const;
    // After start-up: drops malformed entries, offers to remove the entries of files that are gone (asking
    // again about a declined file only after 30 days), and forgets the refusal for files that are back.
    void SplashScreenClosed() const;

    static QString FileKey(const FolderItem& file);
    // The file a key designates; nil when the key designates none.
    static FolderItem FileOfKey(const QString& key);

private:
    // The entries as read at first use; changed in place and saved by save().
    DictionaryPtr load() const;
    void save(const Dictionary& all) const;
    void store(const FolderItem& file, const DictionaryPtr& settings) const;
    // Runs step, showing a runtime error instead of letting it pass.
    template <class Step> void reportingErrors(Step step) const;
    bool isDueForQuestion(const Dictionary& entry, const QDateTime& now) const;

    FolderItem mSettingsFile;
    ErrorReporter mReportError;
    Clock mNow;
    mutable DictionaryPtr mEntries;
    mutable QByteArray mSavedText; // the file's text as last read or written
};
