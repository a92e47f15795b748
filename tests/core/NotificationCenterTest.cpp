/*
 * Tests NotificationCenter, which calls the handlers registered under a notification name when
 * that name is posted. Observer logs each call as its tag and the registration's user data, and
 * remembers the name and information it received. It can also run duringCall to change the centre
 * mid-post. The fixture posts through postAndTakeLog, which clears the shared log first. The tests
 * cover call order, removal by an equal delegate, changes made during a post, a throwing handler,
 * and concurrent use from two threads.
 */
#include "core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

const QString kName = QStringLiteral("FileMovedNotification");

// Records every call as "<observer>:<user data>", and runs an optional action
// inside the call to change the centre during a post.
struct Observer {
    Observer(QString tag, QStringList& log) : tag(std::move(tag)), log(log) {}

    void onNote(const QString& name, const Value& userData, const DictionaryPtr& information) {
        log.append(tag + ":" + userData.toString());
        lastName = name;
        lastInformation = information;
        if (duringCall) {
            duringCall();
        }
    }

    // Each call builds a new delegate, but delegates of the same object and method compare equal,
    // so the result serves for both Add and Remove.
    NotificationCenter::Handler handler() { return NotificationCenter::Handler(this, &Observer::onNote); }

    QString tag;
    QStringList& log;
    QString lastName;
    DictionaryPtr lastInformation;
    std::function<void()> duringCall;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    QStringList postAndTakeLog(const QString& name = kName, const DictionaryPtr& information = nullptr) {
        log.clear();
        centre.Post(name, information);
        return log;
    }

    NotificationCenter centre;
    // log is declared before the observers, which keep a reference to it and are built in
    // declaration order.
    QStringList log;
    Observer a{"A", log};
    Observer b{"B", log};
    Observer c{"C", log};
};

} // namespace

TEST_F(NotificationCenterTest, CallsRegistrationsOldestFirstWithTheirOwnUserData) {
    centre.Add(a.handler(), kName, 1);
    centre.Add(b.handler(), kName);
    centre.Add(a.handler(), kName, 2);
    centre.Add(c.handler(), kName, "c");
    // Names are matched case-sensitively, so this registration is never called for kName.
    centre.Add(c.handler(), QStringLiteral("fileMovedNotification"));

    const DictionaryPtr information = Dictionary::Create();
    information->SetValue(NotificationCenter::kFileMovedNewFileURL, "file:///tmp/new.grr");
    EXPECT_EQ(postAndTakeLog(kName, information), QStringList({"A:1", "B:", "A:2", "C:c"}));
    EXPECT_EQ(a.lastName, kName);
    EXPECT_EQ(a.lastInformation, information);

    // A fresh delegate of the same method and object removes the older of the two.
    centre.Remove(NotificationCenter::Handler(&a, &Observer::onNote), kName);
    // A was registered twice; removal took the first, with user data 1, and kept the one with 2.
    EXPECT_EQ(postAndTakeLog(), QStringList({"B:", "A:2", "C:c"}));
}

TEST_F(NotificationCenterTest, RemovalsThatMatchNothingChangeNothing) {
    EXPECT_TRUE(postAndTakeLog().isEmpty());
    centre.Add(a.handler(), kName);
    centre.Add(b.handler(), QStringLiteral("Other"));
    // b is registered under another name and c not at all, so these removals leave A alone.
    centre.Remove(b.handler(), kName);
    centre.Remove(c.handler(), kName);
    centre.Remove(a.handler(), QStringLiteral("Unknown"));
    EXPECT_EQ(postAndTakeLog(), QStringList({"A:"}));

    centre.Remove(a.handler(), kName);
    EXPECT_TRUE(postAndTakeLog().isEmpty());
    EXPECT_THROW(centre.Add(NotificationCenter::Handler(), kName), NilObjectException);
}

TEST_F(NotificationCenterTest, ChangesDuringAPostCountFromTheNextPost) {
    a.duringCall = [&] {
        centre.Remove(b.handler(), kName);
        centre.Add(c.handler(), kName);
        a.duringCall = nullptr;
    };
    centre.Add(a.handler(), kName);
    centre.Add(b.handler(), kName);
    EXPECT_EQ(postAndTakeLog(), QStringList({"A:", "B:"}));
    // The post already under way still called B and not C; from the second post on, B is gone and
    // C is called.
    EXPECT_EQ(postAndTakeLog(), QStringList({"A:", "C:"}));
}

TEST_F(NotificationCenterTest, AFailingHandlerStopsThePostButKeepsTheRegistrations) {
    b.duringCall = [] { throw std::runtime_error("observer failed"); };
    centre.Add(a.handler(), kName);
    centre.Add(b.handler(), kName);
    centre.Add(c.handler(), kName);
    log.clear();
    EXPECT_THROW(centre.Post(kName, nullptr), std::runtime_error);
    // C is never reached once B throws, yet all three registrations still stand on the next post.
    EXPECT_EQ(log, QStringList({"A:", "B:"}));

    b.duringCall = nullptr;
    EXPECT_EQ(postAndTakeLog(), QStringList({"A:", "B:", "C:"}));
}

TEST_F(NotificationCenterTest, ThreadsMayAddRemoveAndPostTogether) {
    std::atomic<int> calls = 0;
    int key = 0;
    const auto counter = NotificationCenter::Handler::FromCallable(
        &key, [&](const QString&, const Value&, const DictionaryPtr&) { ++calls; });
    centre.Add(counter, kName);
    std::thread changer([&] {
        for (int i = 0; i < 2000; ++i) {
            centre.Add(a.handler(), QStringLiteral("Other"));
            centre.Remove(a.handler(), QStringLiteral("Other"));
        }
    });
    for (int i = 0; i < 2000; ++i) {
        centre.Post(kName);
    }
    changer.join();
    // Every post reaches the counter exactly once while the other thread keeps changing
    // registrations under a different name.
    EXPECT_EQ(calls, 2000);
    EXPECT_EQ(&NotificationCenter::Common(), &NotificationCenter::Common());
}
