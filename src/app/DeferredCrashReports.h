#pragma once

#include "platform/Dictionary.h"

#include <QMutex>

// The error reports waiting to be sent: report key (the date and time the report was queued) to report
// text. The store is absent (null) whenever it holds no report. The report sender adds each report before
// sending it and removes it once the report service has answered, from its own thread; what is left at quit
// is saved and offered again at the next start.
class DeferredCrashReports {
public:
    // Stores report under key, replacing a report of the same key; creates the store when absent.
    void DeferredCrashReportAdd(const QString& key, const QString& report);
    // Removes the report of that key, if stored; the store goes when it is then empty.
    void DeferredCrashReportRemove(const QString& key);

    // A copy of the store, or null when it is absent.
    DictionaryPtr Snapshot() const;
    // Replaces the store (the reports loaded at start); an empty or null dictionary makes it absent.
    void Load(const DictionaryPtr& store);
    // Hands the store over and leaves it absent.
    DictionaryPtr Take();

private:
    mutable QMutex mLock;
    DictionaryPtr mStore;
};
