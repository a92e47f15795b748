/*
 * Checks how Delegate<int(int)> identifies and calls its target. Delegates built from an object
 * and a member function are equal only when both match, free functions compare by their address,
 * and FromCallable delegates compare by the key pointer alone. It also checks that a shared_ptr
 * target is kept alive by the delegate. Finally it checks that a default or null-object delegate
 * is null and throws when called.
 */
#include "core/Delegate.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Base {
    virtual ~Base() = default;
    virtual int value(int x) { return x + base; }
    int base = 1;
};

struct Observer : Base {
    int value(int x) override { return x + 100; }
    int other(int x) { return -x; }
    int peek(int x) const { return x * 2; }
};

int twice(int x) {
    return 2 * x;
}
int thrice(int x) {
    return 3 * x;
}

using IntDelegate = Delegate<int(int)>;

} // namespace

TEST(Delegate, SameMethodOfSameObjectIsEqual) {
    Observer a;
    Observer b;
    EXPECT_EQ(IntDelegate(&a, &Observer::other), IntDelegate(&a, &Observer::other));
    EXPECT_NE(IntDelegate(&a, &Observer::other), IntDelegate(&b, &Observer::other));
    EXPECT_NE(IntDelegate(&a, &Observer::other), IntDelegate(&a, &Observer::value));
    EXPECT_EQ(IntDelegate(&a, &Observer::peek), IntDelegate(&a, &Observer::peek));
    // The object seen through its base is the same object.
    Base* asBase = &a;
    EXPECT_EQ(IntDelegate(asBase, &Base::value), IntDelegate(&a, &Base::value));
    // Although the delegate is bound through Base::value, the call dispatches to Observer::value:
    // 1 + 100 = 101, not 1 + base = 2.
    EXPECT_EQ(IntDelegate(&a, &Base::value)(1), 101); // virtual dispatch holds
    EXPECT_EQ(IntDelegate(&a, &Observer::peek)(4), 8);
}

TEST(Delegate, SharedObjectIsKeptAliveAndMatchesAPlainPointer) {
    auto observer = std::make_shared<Observer>();
    const std::weak_ptr<Observer> watch = observer;
    const IntDelegate held(observer, &Observer::other);
    EXPECT_EQ(held, IntDelegate(observer.get(), &Observer::other));
    // Dropping the last outside owner leaves watch unexpired, so the delegate holds its own
    // reference.
    observer.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(held(5), -5);
}

TEST(Delegate, FunctionsAndKeyedCallables) {
    EXPECT_EQ(IntDelegate(&twice), IntDelegate(&twice));
    EXPECT_NE(IntDelegate(&twice), IntDelegate(&thrice));
    EXPECT_EQ(IntDelegate(&thrice)(2), 6);

    int key = 0;
    int otherKey = 0;
    const auto a = IntDelegate::FromCallable(&key, [](int x) { return x + 1; });
    const auto b = IntDelegate::FromCallable(&key, [](int x) { return x + 2; });
    // These are equal despite different callables, because only the key takes part in the
    // comparison.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, IntDelegate::FromCallable(&otherKey, [](int x) { return x; }));
    EXPECT_EQ(b(1), 3);
    Observer o;
    // A keyed callable never equals a member delegate, even when the object itself is the key.
    EXPECT_NE(IntDelegate::FromCallable(&o, [](int x) { return x; }), IntDelegate(&o, &Observer::other));
}

TEST(Delegate, NilEqualsOnlyNilAndRefusesToRun) {
    const IntDelegate nil;
    EXPECT_TRUE(nil.IsNull());
    EXPECT_EQ(nil, IntDelegate());
    EXPECT_NE(nil, IntDelegate(&twice));
    EXPECT_THROW(nil(1), NilObjectException);
    Observer* nobody = nullptr;
    EXPECT_TRUE(IntDelegate(nobody, &Observer::other).IsNull());
}
