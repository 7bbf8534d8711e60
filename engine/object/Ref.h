#pragma once

#include <memory>
#include <type_traits>

#include "engine/object/Object.h"

namespace engine {

// A weak handle to a scene object or component. It reads empty once its target is destroyed,
// so it may be kept across frames where a raw pointer may not. Copying never allocates.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target != nullptr) {
            handle_ = static_cast<const Object*>(target)->handle_;
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or null when there is none or it has been destroyed.
    T* Get() const {
        if (!handle_ || handle_->target == nullptr) {
            return nullptr;
        }
        return static_cast<T*>(handle_->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the target exists and no destruction was requested for it.
    bool IsAlive() const {
        T* t = Get();
        return t != nullptr && !static_cast<const Object*>(t)->IsDestroyRequested();
    }
    void Reset() { handle_.reset(); }
    // Where the handle a Get reads lives (null for an empty Ref), for walks over many Refs
    // that ask memory for it ahead; never read through.
    const void* HandleAddress() const { return handle_.get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<Object::Handle> handle_;
};

}  // namespace engine
