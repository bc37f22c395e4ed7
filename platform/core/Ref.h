// Ref<T>: a weak handle to a scene object or component. Reads empty once its target is destroyed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "platform/core/Handle.h"

namespace platform {

class Component;
class SceneObject;

namespace detail {
// Declared here so that a Ref to a component type can be named while that type is only forward
// declared; the casts in the pointer constructor and get() need it complete.
Handle handleOf(const Component* c);
Handle handleOf(const SceneObject* o);
}  // namespace detail

template <class T>
class Ref {
    static constexpr bool kIsObject = std::is_same_v<std::remove_const_t<T>, SceneObject>;
    using Base = std::conditional_t<kIsObject, SceneObject, Component>;

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) handle_ = detail::handleOf(static_cast<const Base*>(target));
    }
    Ref(T& target) : Ref(&target) {}
    // Goes through get(), so converting a Ref whose target is gone gives one that was never set.
    template <class U>
        requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        // The table returns a void*, which is taken as Base first: a T may start at another
        // address than its Component part.
        void* p = HandleTable::resolve(handle_);
        return p ? static_cast<T*>(static_cast<Base*>(p)) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    // Compares handles without resolving them, so two Refs to the same destroyed target are still
    // equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
    Handle handle() const { return handle_; }

private:
    T& deref() const {
        T* p = get();
        if (!p) {
            std::fputs("Ref: dereferenced an empty reference (its target was destroyed or never set)\n",
                       stderr);
            std::abort();
        }
        return *p;
    }
    Handle handle_;
};

}  // namespace platform
