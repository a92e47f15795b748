#include "core/MemoryPrefsSource.h"

MemoryPrefsSource::MemoryPrefsSource(DictionaryPtr prefs) : mPrefs(prefs ? std::move(prefs) : Dictionary::Create()) {}

DictionaryPtr MemoryPrefsSource::GetPrefsFor(const QString& key) {
    const std::lock_guard guard(mLock);
    if (DictionaryPtr section = mPrefs->Lookup(key).toDictionary()) {
        return section;
    }
    // A value that is not a section would otherwise leave its readers without
    // settings for good; an empty section gives them their defaults.
    DictionaryPtr section = Dictionary::Create();
    mPrefs->SetValue(key, section);
    return section;
}

void MemoryPrefsSource::SetPrefsFor(const QString& key, const DictionaryPtr& section) {
    const std::lock_guard guard(mLock);
    if (section) {
        mPrefs->SetValue(key, section);
    } else if (mPrefs->HasKey(key)) {
        mPrefs->Remove(key);
    }
}
