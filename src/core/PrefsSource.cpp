/*
 * Keeps an atomic pointer to the installed store; instance() answers with it, or with a
 * function-local in-memory store while none is installed.
 */
#include "core/PrefsSource.h"

#include "core/MemoryPrefsSource.h"

#include <atomic>

namespace {

PrefsSource& defaultSource() {
    static MemoryPrefsSource source;
    return source;
}

std::atomic<PrefsSource*> installedSource{nullptr};

} // namespace

void PrefsSource::install(PrefsSource* source) { installedSource.store(source); }

PrefsSource& PrefsSource::instance() {
    PrefsSource* source = installedSource.load();
    return source ? *source : defaultSource();
}
