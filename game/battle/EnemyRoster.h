#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/object/Ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class ZombieBehaviour;

// The zombies under the enemies' node in child order, for a player who looks at all of them
// every frame. The list is made again only after the world's structure changed (until then no
// zombie can come or go), and even then a child seen before keeps its zombie while that
// behaviour still stands where it was among the child's components.
class EnemyRoster {
public:
    explicit EnemyRoster(size_t reserve);

    // The zombie behaviour of every child of `enemies` that has one (the first, as
    // FindComponent gives it), given the world's current structure stamp.
    const std::vector<ZombieBehaviour*>& Of(const engine::SceneObject& enemies, uint64_t stamp);

private:
    // A child as the roster last saw it: its first zombie behaviour (empty for a child without
    // one) and where that stands among the child's components.
    struct Entry {
        const engine::SceneObject* child = nullptr;
        engine::Ref<ZombieBehaviour> zombie;
        size_t index = 0;
    };
    static bool StillFirst(const Entry& entry, const engine::SceneObject& child);
    static Entry FirstZombieOf(const engine::SceneObject& child);

    std::vector<ZombieBehaviour*> zombies_;
    std::vector<Entry> entries_;
    const engine::SceneObject* of_ = nullptr;
    uint64_t stamp_ = 0;
};

}  // namespace game
