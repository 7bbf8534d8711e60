#pragma once

#include <string>

#include "engine/log/Log.h"
#include "engine/object/Ref.h"
#include "engine/scene/World.h"
#include "game/core/BehaviourBase.h"
#include "game/core/StringUtils.h"

namespace game {

// A scene-wide single instance of a manager behaviour, found lazily. T is the concrete
// subclass. The instance is held weakly: once it is destroyed (for instance with the scene
// that held it) the next access searches the loaded scenes again.
template <class T>
class Singleton : public BehaviourBase {
public:
    // The instance, or null with an engine-log error when the loaded scenes hold none.
    // While none is found every access searches again.
    static T* Instance();

protected:
    using BehaviourBase::BehaviourBase;

    // Managers that must win over any other candidate store themselves in Construct.
    static void SetInstance(T* instance) { instance_ = instance; }

private:
    inline static engine::Ref<T> instance_;
};

template <class T>
T* Singleton<T>::Instance() {
    if (T* current = instance_.Get()) {
        return current;
    }
    engine::World* world = engine::World::Current();
    instance_ = world != nullptr ? world->FindFirst<T>() : nullptr;
    if (T* found = instance_.Get()) {
        return found;
    }
    engine::Log::Error("An instance of " + StringUtils::FullTypeName(typeid(T)) +
                       " is needed in the scene, but there is none.");
    return nullptr;
}

}  // namespace game
