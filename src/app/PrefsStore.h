#pragma once

#include "core/PrefsSource.h"
#include "platform/Value.h"

#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class PrefsChangeHandler;
class QObject;

// All settings of the program for one run: one dictionary of sections (section key to dictionary), each
// owned by the subsystem that reads it. Sections are handed out live, so a value stored into one is part of
// the preferences at once. Installed as the PrefsSource of the lower layers while it lives.
//
// It also keeps the observers of preference changes and tells them, in registration order, when someone
// announces a change.
class PrefsStore final : public PrefsSource {
public:
    // Starts from prefs (shared, not copied), or from empty preferences for null. `sender` is the object
    // named as the sender of the changes the store itself announces (the strip setters).
    explicit PrefsStore(DictionaryPtr prefs = nullptr, QObject* sender = nullptr);
    ~PrefsStore() override;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    DictionaryPtr prefs() const { return mPrefs; }

    // The section under key. A missing key gives a new empty section stored there when create is set, else
    // null. A key holding something other than a dictionary gives null without create; with create the
    // value is replaced by a new empty section, so one damaged entry cannot break its readers on every start.
    DictionaryPtr GetPrefsFor(const QString& key, bool create);
    // Stores value under key; nil removes the key.
    void SetPrefsFor(const QString& key, const Value& value);

    // PrefsSource: the section, created when missing or damaged; never null.
    DictionaryPtr GetPrefsFor(const QString& key) override { return GetPrefsFor(key, true); }
    void SetPrefsFor(const QString& key, const DictionaryPtr& section) override;

    // The product section "Velmora", created when missing; never null.
    DictionaryPtr GetAppPrefs() { return GetPrefsFor(kProductSection, true); }
    // A value of the "Application" section; nil when the section or the key is missing. Asking creates no
    // section.
    Value GetAppUserPref(const QString& key);
    // Stores value in the "Application" section (created when missing); nil removes the key.
    void SetAppUserPref(const QString& key, const Value& value);

    // The strip-chart channels of the session window and of the start and end editor. Each setter stores
    // the name and announces the change.
    QString GetStripTop() { return stripChannel(QStringLiteral("TopStrip"), QStringLiteral("RPM")); }
    QString GetStripMid() { return stripChannel(QStringLiteral("MidStrip"), QStringLiteral("Cornering")); }
    QString GetStripBot() { return stripChannel(QStringLiteral("BotStrip"), QStringLiteral("Acceleration")); }
    QString GetEditStripTop() {
        return stripChannel(QStringLiteral("EditorTopStrip"), QStringLiteral("RPM"));
    }
    QString GetEditStripMid() {
        return stripChannel(QStringLiteral("EditorMidStrip"), QStringLiteral("Cornering"));
    }
    QString GetEditStripBot() {
        return stripChannel(QStringLiteral("EditorBotStrip"), QStringLiteral("Acceleration"));
    }
    void SetStripTop(const QString& name) { setStripChannel(QStringLiteral("TopStrip"), name); }
    void SetStripMid(const QString& name) { setStripChannel(QStringLiteral("MidStrip"), name); }
    void SetStripBot(const QString& name) { setStripChannel(QStringLiteral("BotStrip"), name); }
    void SetEditStripTop(const QString& name) { setStripChannel(QStringLiteral("EditorTopStrip"), name); }
    void SetEditStripMid(const QString& name) { setStripChannel(QStringLiteral("EditorMidStrip"), name); }
    void SetEditStripBot(const QString& name) { setStripChannel(QStringLiteral("EditorBotStrip"), name); }

    // Reading a value of a kind the program did not store (a hand-edited or damaged file): the value under
    // key when it can be read as text (or as a folder), else the key is removed, so the file is repaired at
    // the next quit, and the caller sees no value and uses its default.
    static std::optional<QString> TextValue(Dictionary& section, const QString& key);
    static FolderItem FolderValue(Dictionary& section, const QString& key);
    // The same for a value of the "Application" section.
    std::optional<QString> AppUserText(const QString& key);

    // Removes the empty sections, nested ones included, before the preferences are written.
    void CleanPrefs();
    // Cleans the nested dictionaries of dictionary and removes those left empty; true when dictionary is
    // empty afterwards.
    static bool CleanDict(Dictionary& dictionary);

    // Registers an observer once (by identity); removing one that is not registered does nothing.
    void PrefsChangeHandlerAdd(PrefsChangeHandler* handler);
    void PrefsChangeHandlerRemove(PrefsChangeHandler* handler);
    // Whether handler would be told now; an observer that outlives its registration is a call into freed
    // memory.
    bool PrefsChangeHandlerRegistered(const PrefsChangeHandler* handler) const;
    // Tells every observer, in registration order, over the live list: one registered during the broadcast
    // is told too, and one that removes itself lets the next one move into its place unannounced. Then runs
    // the after-broadcast step (the controller moves the Read Data shortcut there).
    void PrefsChangeHandlerNotify(QObject* sender);
    void SetAfterBroadcast(std::function<void()> step) { mAfterBroadcast = std::move(step); }

    static inline const QString kProductSection = QStringLiteral("Velmora");
    static inline const QString kApplicationSection = QStringLiteral("Application");

private:
    QString stripChannel(const QString& key, const QString& defaultName);
    void setStripChannel(const QString& key, const QString& name);

    std::recursive_mutex mLock;
    DictionaryPtr mPrefs;
    QObject* mSender;
    PrefsSource* mPreviousSource;
    std::vector<PrefsChangeHandler*> mPrefsChangeHandlers;
    std::function<void()> mAfterBroadcast;
};
