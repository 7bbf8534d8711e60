#include "game/battle/EnemyRoster.h"

#include "engine/scene/SceneObject.h"
#include "game/zombies/ZombieBehaviour.h"

namespace game {

EnemyRoster::EnemyRoster(size_t reserve) {
    zombies_.reserve(reserve);
    entries_.reserve(reserve);
}

// The pools hang their effects and projectiles under new parents as they hand them out, so in
// a battle the structure stamp moves nearly every frame while the enemies stay the same. A
// child seen before keeps its zombie when that behaviour still lives at the same place in the
// child's components: components are only appended, and a removal before it would have moved
// it, so the components ahead of it are those that held no zombie last time.
const std::vector<ZombieBehaviour*>& EnemyRoster::Of(const engine::SceneObject& enemies,
                                                     uint64_t stamp) {
    if (of_ == &enemies && stamp_ == stamp) {
        return zombies_;
    }
    if (of_ != &enemies) {
        entries_.clear();
    }
    zombies_.clear();
    entries_.resize(enemies.ChildCount());
    for (size_t i = 0; i < enemies.ChildCount(); ++i) {
        const engine::SceneObject& child = *enemies.Child(i);
        Entry& entry = entries_[i];
        if (entry.child != &child || !StillFirst(entry, child)) {
            entry = FirstZombieOf(child);
        }
        if (ZombieBehaviour* zombie = entry.zombie.Get()) {
            zombies_.push_back(zombie);
        }
    }
    of_ = &enemies;
    stamp_ = stamp;
    return zombies_;
}

bool EnemyRoster::StillFirst(const Entry& entry, const engine::SceneObject& child) {
    const ZombieBehaviour* zombie = entry.zombie.Get();
    return zombie != nullptr && entry.index < child.ComponentCount() &&
           child.ComponentAt(entry.index) == zombie && !zombie->IsDestroyRequested();
}

// The component FindComponent<ZombieBehaviour> gives, with its place.
EnemyRoster::Entry EnemyRoster::FirstZombieOf(const engine::SceneObject& child) {
    Entry entry;
    entry.child = &child;
    for (size_t i = 0; i < child.ComponentCount(); ++i) {
        engine::Component* component = child.ComponentAt(i);
        if (component->IsDestroyRequested()) {
            continue;
        }
        if (auto* zombie = dynamic_cast<ZombieBehaviour*>(component)) {
            entry.zombie = zombie;
            entry.index = i;
            break;
        }
    }
    return entry;
}

}  // namespace game
