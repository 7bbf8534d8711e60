#include "game/core/BehaviourBase.h"

namespace game {

// Set-up is kept out of the creation step on purpose: a scene's behaviours are created one by
// one, and only once all of them exist may any of them look up its peers. The engine runs
// OnFirstFrame for each behaviour just before its first Tick, which is late enough.

BehaviourBase::BehaviourBase(LevelLoads levelLoads) : levelLoads_(levelLoads) {}

void BehaviourBase::TriggerEnterRedirected(engine::Component*, engine::Component*) {}
void BehaviourBase::TriggerExitRedirected(engine::Component*, engine::Component*) {}
void BehaviourBase::TriggerEnter2DRedirected(engine::Component*, engine::Component*) {}
void BehaviourBase::TriggerExit2DRedirected(engine::Component*, engine::Component*) {}
void BehaviourBase::OnMouseClick() {}
void BehaviourBase::OnLevelFinishedLoading(engine::Scene&, LoadMode) {}

void BehaviourBase::OnCreated() {
    engine::World* world = OwnerWorld();
    if (levelLoads_ != LevelLoads::LISTEN || world == nullptr) {
        return;
    }
    // The engine loads a scene only as the one scene, so every notification is SINGLE.
    levelLoadHandlerId_ = world->AddSceneLoadedHandler(
        [this](engine::Scene& scene) { OnLevelFinishedLoading(scene, LoadMode::SINGLE); });
    onloadRegistered_ = true;
}

void BehaviourBase::OnFirstFrame() {
    Construct();
}

void BehaviourBase::OnDestroyed() {
    if (onloadRegistered_) {
        if (engine::World* world = OwnerWorld()) {
            world->RemoveSceneLoadedHandler(levelLoadHandlerId_);
        }
        onloadRegistered_ = false;
    }
    Destruct();
}

}  // namespace game
