#pragma once

#include "core/PrefsSource.h"

#include <mutex>

// Preferences held in one dictionary in memory: the default store before the
// application controller installs its own, and the store that tests install.
// Section look-up is guarded, so worker threads may ask for sections.
class MemoryPrefsSource : public PrefsSource {
public:
    // Starts from prefs when given (shared, not copied), else from empty preferences.
    explicit MemoryPrefsSource(DictionaryPtr prefs = nullptr);

    DictionaryPtr GetPrefsFor(const QString& key) override;
    void SetPrefsFor(const QString& key, const DictionaryPtr& section) override;

    // The whole preferences dictionary.
    DictionaryPtr prefs() const { return mPrefs; }

private:
    std::mutex mLock;
    DictionaryPtr mPrefs;
};
