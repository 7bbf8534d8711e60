#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "game/actor/TargetCategory.h"

namespace engine {
class Collider;
}

namespace game {

class ActorBehaviour;
class ActorSet;

// The combat and movement questions about who occupies a place, answered with the 2D physics
// of the current World: which actors a swing, an area or a projectile touches, which actor a
// sweep meets first, whether the way between two actors is clear, and whether a collider would
// be blocked at another spot. Every query maps the colliders it finds to their actors (the
// nearest actor up the node's parents), filters them with a TargetCategory as seen from the
// caster, and appends to a list the caller owns; nothing removes duplicates. A caller that
// knows actors the category turns away may name them (`turnedAway`): the answer is the same,
// reached without reading those actors.
//
// All queries work in the ground plane: the z of every point is dropped. The queries of one
// World share two result buffers of RESULT_CAPACITY entries and a pool of checker colliders
// behind one lock (its ActorQueryState), and allocate nothing. Colliders beyond the capacity
// of one query are not considered. The class also answers from the World's alliance matrix
// and holds the percent roll of the hit rules.
class ActorHelpers {
public:
    using ActorList = std::vector<ActorBehaviour*>;
    using ColliderList = std::vector<engine::Collider*>;

    static constexpr size_t RESULT_CAPACITY = 50;
    static constexpr int CHECKERS_PER_KIND = 5;
    // Colliders on this layer block paths and lines outright.
    static constexpr int OBSTACLE_LAYER = 9;

    // Creates the current World's checker pool (kept across scene loads) and the alliance of
    // "player-1" and "neutral". A repeated call keeps the pool while it exists and rebuilds it
    // once it is gone; queries that need a checker do the same. Each World starts with no
    // pool and no alliances.
    static void Init();

    // --- Alliances
    // True when the ordered pair is entered as allied in the current World; an owner is never
    // allied with itself through the matrix.
    static bool IsAllied(std::string_view playerA, std::string_view playerB);
    // Enters one direction of a pair in the current World.
    static void SetAllied(std::string_view playerA, std::string_view playerB, bool allied);

    // --- The roll of percent chances: uniform in 0..99.
    static uint8_t NextRandomNumber();

    // --- Checker pool
    // A pooled copy of `cld`'s shape (box, circle, capsule or polygon) placed at `position`
    // with node scale `scale` and z rotation `rotation` in degrees; null for another kind.
    // The checker stays inactive: the collider query reads it where it stands, and an
    // inactive checker never shows up in other queries or in trigger contacts.
    static engine::Collider* TakeChecker(const engine::Collider* cld, const engine::Vec3& position,
                                         const engine::Vec3& scale, float rotation);
    // Returns a checker to the end of its kind's pool (first in, first out).
    static void PutChecker(engine::Collider* checker);

    // --- Queries
    // The actor a found collider stands for: the nearest actor up its node's parents, kept on
    // the collider for as long as the World's structure stamp stays; null when there is none.
    static ActorBehaviour* ActorOf(const engine::Collider* collider);
    // True when a circle of radius `size` swept from the caster to the target meets no
    // obstacle and no other actor that blocks pathing and passes `targets`.
    static bool CheckClearActor(const ActorBehaviour* caster, const ActorBehaviour* target,
                                float size, TargetCategory targets);
    // The actors overlapping an axis-aligned box of `size` centred on `point`.
    static void HitScanBox(ActorList& listHits, const ActorBehaviour* caster,
                           const engine::Vec3& point, engine::Vec2 size, TargetCategory targets);
    // The actors overlapping a circle centred on `point`.
    static void HitScanCircle(ActorList& listHits, const ActorBehaviour* caster,
                              const engine::Vec3& point, float radius, TargetCategory targets,
                              const ActorSet* turnedAway = nullptr);
    // The actors a circle swept from `src` to `dest` meets, nearest first.
    static void HitScanCircleRay(ActorList& listHits, const ActorBehaviour* caster,
                                 const engine::Vec3& src, const engine::Vec3& dest, float radius,
                                 TargetCategory targets);
    // The nearest of them, or null.
    static ActorBehaviour* HitFirstScanCircleRay(const ActorBehaviour* caster,
                                                 const engine::Vec3& src, const engine::Vec3& dest,
                                                 float radius, TargetCategory targets);
    // The actors touching `collider` where it stands (triggers included, layer "Actor").
    static void HitScanCollider(ActorList& listHits, const ActorBehaviour* caster,
                                const engine::Collider* collider, TargetCategory targets,
                                const ActorSet* turnedAway = nullptr);
    static ActorBehaviour* HitFirstScanCollider(const ActorBehaviour* caster,
                                                const engine::Collider* collider,
                                                TargetCategory targets,
                                                const ActorSet* turnedAway = nullptr);
    // The colliders that would block `collider` if it stood at `position` turned by
    // `rotation` degrees: every obstacle, and, unless `targets` is NONE, the colliders of
    // actors that block pathing and pass `targets`. A non-empty result means blocked.
    static void PathScanCollider(ColliderList& hits, const ActorBehaviour* caster,
                                 const engine::Collider* collider, const engine::Vec3& position,
                                 float rotation, TargetCategory targets);
};

}  // namespace game
