/*
 * Keeps, per notification name, a list of handler registrations in order of adding, and calls them
 * on Post. Add and Remove change a list under mLock, while Post copies the name's list under the
 * lock and calls the copy after releasing it, so handlers run unlocked.
 */
#include "core/NotificationCenter.h"

#include "platform/RuntimeException.h"

#include <algorithm>

NotificationCenter& NotificationCenter::Common() {
    static NotificationCenter common;
    return common;
}

void NotificationCenter::Add(const Handler& handler, const QString& name, const Value& userData) {
    if (handler.IsNull()) {
        throw NilObjectException(QStringLiteral("A nil handler cannot observe \"%1\"").arg(name));
    }
    const std::lock_guard lock(mLock);
    handlers[name].push_back({handler, userData});
}

void NotificationCenter::Remove(const Handler& handler, const QString& name) {
    const std::lock_guard lock(mLock);
    const auto registrations = handlers.find(name);
    if (registrations == handlers.end()) {
        return;
    }
    // Only the first match in order of adding goes, so a handler added twice needs two removes.
    const auto oldest = std::find_if(registrations->begin(), registrations->end(),
                                     [&](const Registration& r) { return r.handler == handler; });
    if (oldest != registrations->end()) {
        registrations->erase(oldest);
    }
}

void NotificationCenter::Post(const QString& name, const DictionaryPtr& information) {
    std::vector<Registration> snapshot;
    {
        const std::lock_guard lock(mLock);
        const auto registrations = handlers.constFind(name);
        if (registrations == handlers.constEnd()) {
            return;
        }
        // The copy lets handlers change the table while the loop below runs.
        snapshot = *registrations;
    }
    for (const Registration& registration : snapshot) {
        registration.handler(name, registration.userData, information);
    }
}
