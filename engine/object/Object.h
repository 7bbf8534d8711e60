#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref can point at (scene objects and components). Each object owns a
// small shared handle that reads null once the object is destroyed, so weak references never
// dangle.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once destruction was requested; the object still exists until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

private:
    template <class T>
    friend class Ref;
    friend class World;

    struct Handle {
        Object* target;
    };
    std::shared_ptr<Handle> handle_;
    bool destroyRequested_ = false;
};

}  // namespace engine
