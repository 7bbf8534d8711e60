#pragma once

#include <cstdint>

#include "engine/object/Ref.h"
#include "engine/scene/World.h"

namespace game {

// A Ref to a component that remembers its target under the World's structure stamp. Nothing
// is destroyed without the stamp moving, so while it stands the target read last is still the
// one the Ref gives, and the Ref's handle, which lies apart from everything else a tick reads,
// need not be read again. For the few links a crowd's ticks follow every frame; it reads the
// same as the Ref in every other way.
template <class T>
class StampedRef {
public:
    StampedRef() = default;
    StampedRef(T* target) { *this = target; }
    StampedRef& operator=(T* target) {
        ref_ = target;
        world_ = target != nullptr ? target->OwnerWorld() : nullptr;
        raw_ = target;
        stamp_ = world_ != nullptr ? world_->StructureStamp() : 0;
        return *this;
    }

    // The target, or null when there is none or it has been destroyed.
    T* Get() const {
        if (world_ == nullptr) {
            return ref_.Get();
        }
        const uint64_t now = world_->StructureStamp();
        if (stamp_ != now) {
            raw_ = ref_.Get();
            stamp_ = now;
        }
        return raw_;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = nullptr; }

private:
    engine::Ref<T> ref_;
    // The World outlives every component in it, and so every holder of one of its components.
    const engine::World* world_ = nullptr;
    mutable T* raw_ = nullptr;
    mutable uint64_t stamp_ = 0;
};

}  // namespace game
