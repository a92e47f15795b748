#pragma once

#include "core/Delegate.h"
#include "platform/Dictionary.h"
#include "platform/Value.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <vector>

// The process-wide registry of named notifications. An observer registers a handler
// with user data of its own under a name; a poster posts the name with an
// information dictionary, and every handler registered under that name is called
// at once, on the posting thread, oldest registration first, before Post returns.
// The poster never needs to know who follows.
class NotificationCenter {
public:
    // Receives the name as posted, the user data of its own registration and the
    // poster's information dictionary (which belongs to the poster: read, don't change).
    using Handler =
        Delegate<void(const QString& name, const Value& userData, const DictionaryPtr& information)>;

    // Posted by a track map after its rename command moved the session file.
    static inline const QString kFileMovedNotification = QStringLiteral("FileMovedNotification");
    // Information keys: the "file:" URL texts before and after the move, and the map.
    static inline const QString kFileMovedOldFileURL = QStringLiteral("FileMovedOldFileURL");
    static inline const QString kFileMovedNewFileURL = QStringLiteral("FileMovedNewFileURL");
    static inline const QString kFileMovedMap = QStringLiteral("FileMovedMap");

    // The one centre every observer and poster uses; it lives until the program ends.
    static NotificationCenter& Common();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Appends a registration: adding a handler twice registers it twice. A nil
    // handler raises NilObjectException.
    void Add(const Handler& handler, const QString& name, const Value& userData = {});
    // Takes out the oldest registration of the name whose handler equals the given
    // one (user data is not compared); nothing when none matches.
    void Remove(const Handler& handler, const QString& name);
    // Calls the handler of every registration of the name as they stood when the
    // post began: one added or removed by a handler counts from the next post on.
    // An exception from a handler leaves Post at once and reaches the poster; the
    // later handlers are not called in this post.
    void Post(const QString& name, const DictionaryPtr& information = nullptr);

private:
    struct Registration {
        Handler handler;
        Value userData;
    };

    // Guards the table only; it is never held while handlers run, so they may add,
    // remove and post themselves.
    std::mutex mLock;
    // Names are compared exactly, letter case included.
    QHash<QString, std::vector<Registration>> handlers;
};
