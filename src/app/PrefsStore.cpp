/*
 * Keeps the program's settings dictionary behind a recursive mutex and serves as the installed
 * PrefsSource while it lives, putting the earlier source back when it goes. Section lookups go
 * through GetPrefsFor, and the Application-section and strip-channel helpers build on it. Text and
 * folder readers prune wrongly typed entries, CleanPrefs prunes empty sections, and change
 * announcements walk the observer list by position.
 */
#include "app/PrefsStore.h"

#include "data/PrefsChangeHandler.h"
#include "platform/Dictionary.h"

#include <algorithm>

// A null prefs becomes a new empty dictionary, so mPrefs is never null; the source installed
// before this one is kept for the destructor.
PrefsStore::PrefsStore(DictionaryPtr prefs, QObject* sender)
    : mPrefs(prefs ? std::move(prefs) : Dictionary::Create()), mSender(sender),
      mPreviousSource(&PrefsSource::instance()) {
    PrefsSource::install(this);
}

PrefsStore::~PrefsStore() {
    // Restores only while this store is still the installed one, so a store installed later stays
    // in place.
    if (&PrefsSource::instance() == this) {
        PrefsSource::install(mPreviousSource);
    }
}

DictionaryPtr PrefsStore::GetPrefsFor(const QString& key, bool create) {
    // Recursive because AppUserText holds the lock while it calls here.
    std::lock_guard lock(mLock);
    if (mPrefs->HasKey(key)) {
        // A key holding something other than a dictionary falls through: it gives null, or with
        // create it is overwritten.
        if (DictionaryPtr section = mPrefs->Value(key).toDictionary()) {
            return section;
        }
    }
    if (!create) {
        return nullptr;
    }
    DictionaryPtr section = Dictionary::Create();
    mPrefs->SetValue(key, section);
    return section;
}

void PrefsStore::SetPrefsFor(const QString& key, const Value& value) {
    std::lock_guard lock(mLock);
    if (!value.isNil()) {
        mPrefs->SetValue(key, value);
    } else if (mPrefs->HasKey(key)) {
        mPrefs->Remove(key);
    }
}

void PrefsStore::SetPrefsFor(const QString& key, const DictionaryPtr& section) {
    SetPrefsFor(key, Value(section));
}

Value PrefsStore::GetAppUserPref(const QString& key) {
    const DictionaryPtr section = GetPrefsFor(kApplicationSection, false);
    return section ? section->Lookup(key) : Value();
}

void PrefsStore::SetAppUserPref(const QString& key, const Value& value) {
    const DictionaryPtr section = GetPrefsFor(kApplicationSection, true);
    if (!value.isNil()) {
        section->SetValue(key, value);
    } else if (section->HasKey(key)) {
        section->Remove(key);
    }
}

std::optional<QString> PrefsStore::TextValue(Dictionary& section, const QString& key) {
    const Value value = section.Lookup(key);
    // Nil means no value; the dictionary, folder and other kinds are removed from the section;
    // every remaining kind is read through toString.
    switch (value.kind()) {
    case Value::Kind::Nil:
        return std::nullopt;
    case Value::Kind::Dictionary:
    case Value::Kind::FolderItem:
    case Value::Kind::Other:
        section.Remove(key);
        return std::nullopt;
    default:
        return value.toString();
    }
}

FolderItem PrefsStore::FolderValue(Dictionary& section, const QString& key) {
    const Value value = section.Lookup(key);
    if (!value.isNil() && value.kind() != Value::Kind::FolderItem) {
        section.Remove(key);
    }
    return value.toFolderItem();
}

std::optional<QString> PrefsStore::AppUserText(const QString& key) {
    std::lock_guard lock(mLock);
    const DictionaryPtr section = GetPrefsFor(kApplicationSection, false);
    return section ? TextValue(*section, key) : std::nullopt;
}

QString PrefsStore::stripChannel(const QString& key, const QString& defaultName) {
    // A missing or damaged entry gives the default: with no "TopStrip" key, the top strip reads as
    // "RPM".
    return AppUserText(key).value_or(defaultName);
}

void PrefsStore::setStripChannel(const QString& key, const QString& name) {
    SetAppUserPref(key, name);
    // Announced after storing, so observers that read the preference see the new name.
    PrefsChangeHandlerNotify(mSender);
}

void PrefsStore::CleanPrefs() {
    std::lock_guard lock(mLock);
    CleanDict(*mPrefs);
}

bool PrefsStore::CleanDict(Dictionary& dictionary) {
    QStringList emptyKeys;
    // Nested dictionaries are cleaned first, so {A: {B: {}}} loses B, leaves A empty and loses A
    // too; removals wait for the second loop.
    for (const QString& key : dictionary.Keys()) {
        const DictionaryPtr nested = dictionary.Value(key).toDictionary();
        if (nested && CleanDict(*nested)) {
            emptyKeys.append(key);
        }
    }
    for (const QString& key : emptyKeys) {
        dictionary.Remove(key);
    }
    return dictionary.Count() == 0;
}

void PrefsStore::PrefsChangeHandlerAdd(PrefsChangeHandler* handler) {
    // Null handlers and ones already registered are ignored, so each handler appears at most once.
    if (handler && std::find(mPrefsChangeHandlers.begin(), mPrefsChangeHandlers.end(), handler) ==
                       mPrefsChangeHandlers.end()) {
        mPrefsChangeHandlers.push_back(handler);
    }
}

void PrefsStore::PrefsChangeHandlerRemove(PrefsChangeHandler* handler) {
    const auto found = std::find(mPrefsChangeHandlers.begin(), mPrefsChangeHandlers.end(), handler);
    if (found != mPrefsChangeHandlers.end()) {
        mPrefsChangeHandlers.erase(found);
    }
}

bool PrefsStore::PrefsChangeHandlerRegistered(const PrefsChangeHandler* handler) const {
    return std::find(mPrefsChangeHandlers.begin(), mPrefsChangeHandlers.end(), handler) !=
           mPrefsChangeHandlers.end();
}

void PrefsStore::PrefsChangeHandlerNotify(QObject* sender) {
    // By position over the live list, re-reading its length before each call.
    for (size_t position = 0; position < mPrefsChangeHandlers.size(); ++position) {
        mPrefsChangeHandlers[position]->PrefsStateChanged(sender);
    }
    // Runs once after every observer, and only when a step was set.
    if (mAfterBroadcast) {
        mAfterBroadcast();
    }
}
