#pragma once

#include "platform/RuntimeException.h"

#include <memory>
#include <type_traits>
#include <utility>

// A callable reference with an identity, so that the one who installed it can
// take it out again with a delegate made anew: two delegates are equal when they
// call the same method of the same object, the same free function, or carry the
// same identity key. std::function cannot be compared; this can.
//
//   Delegate<void(int)> d(this, &Window::onValue);   // caller keeps the object alive
//   Delegate<void(int)> k(sharedObserver, &Observer::onValue); // delegate keeps it alive
//   Delegate<bool()> f(&freeFunction);
//   auto l = Delegate<void()>::FromCallable(this, [this] { ... }); // identity: this
//
// A default-constructed delegate is nil: calling it raises NilObjectException.
template <typename Signature> class Delegate;

template <typename R, typename... Args> class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // A method of an object whose lifetime the caller guarantees (a widget owned by
    // its parent, say).
    template <typename T, typename C>
    requires std::is_base_of_v<C, T> &&(!std::is_const_v<T>)Delegate(T* object, R (C::*method)(Args...))
        : mTarget(member(static_cast<C*>(object), method, nullptr)) {}
    template <typename T, typename C>
    requires std::is_base_of_v<C, std::remove_const_t<T>> Delegate(T* object, R (C::*method)(Args...) const)
        : mTarget(member(static_cast<const C*>(object), method, nullptr)) {}

    // A method of a shared object, which the delegate keeps alive.
    template <typename T, typename C>
    requires std::is_base_of_v<C, T> &&
        (!std::is_const_v<T>)Delegate(const std::shared_ptr<T>& object, R (C::*method)(Args...))
        : mTarget(member(static_cast<C*>(object.get()), method, object)) {}
    template <typename T, typename C>
    requires std::is_base_of_v<C, std::remove_const_t<T>> Delegate(const std::shared_ptr<T>& object,
                                                                   R (C::*method)(Args...) const)
        : mTarget(member(static_cast<const C*>(object.get()), method, object)) {}

    // A free function or static method; equal to another delegate of the same function.
    Delegate(R (*function)(Args...))
        : mTarget(function ? std::make_shared<FunctionTarget>(function) : nullptr) {}

    // Any callable, equal to every delegate made with the same key (typically the
    // object the lambda works on, or the address of a static).
    template <typename F> static Delegate FromCallable(const void* key, F&& callable) {
        Delegate d;
        d.mTarget = std::make_shared<CallableTarget<std::decay_t<F>>>(key, std::forward<F>(callable));
        return d;
    }

    R operator()(Args... args) const {
        if (!mTarget) {
            throw NilObjectException(QStringLiteral("A nil delegate was called"));
        }
        return mTarget->call(std::forward<Args>(args)...);
    }

    bool IsNull() const { return !mTarget; }
    explicit operator bool() const { return static_cast<bool>(mTarget); }

    // Nil equals nil only.
    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (!a.mTarget || !b.mTarget) {
            return !a.mTarget && !b.mTarget;
        }
        return a.mTarget->sameAs(*b.mTarget);
    }

private:
    struct Target {
        virtual ~Target() = default;
        virtual R call(Args... args) const = 0;
        virtual bool sameAs(const Target& other) const = 0;
    };

    template <typename C, typename Method> struct MemberTarget final : Target {
        MemberTarget(C* object, Method method, std::shared_ptr<const void> keepAlive)
            : object(object), method(method), keepAlive(std::move(keepAlive)) {}
        R call(Args... args) const override { return (object->*method)(std::forward<Args>(args)...); }
        bool sameAs(const Target& other) const override {
            const auto* o = dynamic_cast<const MemberTarget*>(&other);
            return o && o->object == object && o->method == method;
        }
        C* object;
        Method method;
        std::shared_ptr<const void> keepAlive;
    };

    struct FunctionTarget final : Target {
        explicit FunctionTarget(R (*function)(Args...)) : function(function) {}
        R call(Args... args) const override { return function(std::forward<Args>(args)...); }
        bool sameAs(const Target& other) const override {
            const auto* o = dynamic_cast<const FunctionTarget*>(&other);
            return o && o->function == function;
        }
        R (*function)(Args...);
    };

    struct KeyedTarget : Target {
        explicit KeyedTarget(const void* key) : key(key) {}
        bool sameAs(const Target& other) const override {
            const auto* o = dynamic_cast<const KeyedTarget*>(&other);
            return o && o->key == key;
        }
        const void* key;
    };

    template <typename F> struct CallableTarget final : KeyedTarget {
        CallableTarget(const void* key, F callable) : KeyedTarget(key), callable(std::move(callable)) {}
        R call(Args... args) const override { return callable(std::forward<Args>(args)...); }
        mutable F callable;
    };

    template <typename C, typename Method>
    static std::shared_ptr<const Target> member(C* object, Method method,
                                                std::shared_ptr<const void> keepAlive) {
        if (!object || !method) {
            return nullptr;
        }
        return std::make_shared<MemberTarget<C, Method>>(object, method, std::move(keepAlive));
    }

    std::shared_ptr<const Target> mTarget;
};
