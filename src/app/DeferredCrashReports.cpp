/*
 * Guards the pending-report dictionary with one mutex, so calls from the sender thread and from
 * start-up or quit never interleave; every method leaves the store null rather than empty.
 */
#include "app/DeferredCrashReports.h"

void DeferredCrashReports::DeferredCrashReportAdd(const QString& key, const QString& report) {
    const QMutexLocker lock(&mLock);
    if (!mStore) {
        mStore = Dictionary::Create();
    }
    mStore->SetValue(key, report);
}

void DeferredCrashReports::DeferredCrashReportRemove(const QString& key) {
    const QMutexLocker lock(&mLock);
    if (!mStore) {
        return;
    }
    if (mStore->HasKey(key)) {
        mStore->Remove(key);
    }
    if (mStore->Count() == 0) {
        mStore.reset();
    }
}

DictionaryPtr DeferredCrashReports::Snapshot() const {
    const QMutexLocker lock(&mLock);
    // The copy lets the caller read it outside the lock while the sender keeps changing the store.
    return mStore ? std::make_shared<Dictionary>(*mStore) : nullptr;
}

void DeferredCrashReports::Load(const DictionaryPtr& store) {
    const QMutexLocker lock(&mLock);
    mStore = (store && store->Count() > 0) ? store : nullptr;
}

DictionaryPtr DeferredCrashReports::Take() {
    const QMutexLocker lock(&mLock);
    return std::exchange(mStore, nullptr);
}
