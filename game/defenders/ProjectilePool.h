#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/data/EnumMember.h"
#include "engine/object/Ref.h"
#include "engine/render/ShapeSprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"
#include "game/actor/ProjectileAttribute.h"
#include "game/core/Singleton.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ProjectileBehaviour;

// The scene-wide pool of projectiles, kept across scene changes. It creates the projectiles
// of its two types in advance (type 0 straight, type 1 curved, each from its template), lends
// them out dressed for a profile (flight and impact animation, shadow) and takes them back,
// first in, first out. A pool that runs dry grows by one and says so in the game log.
// Projectiles are never destroyed.
class ProjectilePool : public Singleton<ProjectilePool> {
public:
    // The one table of projectile looks.
    enum class PROFILE : int32_t {
        BULLET_1 = 0,
        BULLET_2 = 1,
        SHOTGUN_1 = 2,
        GRENADE_1 = 3,
        ROCK = 4,
        BEAM_1 = 5,
    };
    struct ProfileLook {
        // False for a profile that keeps the previous use's animations (BEAM_1).
        bool dressed = false;
        const char* animIdle = "";
        // Empty: no impact animation, the projectile returns at once.
        const char* animHit = "";
        bool shadow = true;
    };
    // The look of a profile; an undressed look for values outside the table.
    static ProfileLook LookOf(PROFILE profile);

    static constexpr int32_t TOTAL_TYPE_COUNT = 2;
    // Where a pooled projectile waits, in its container's space.
    static constexpr engine::Vec3 PARKED_POSITION{-100.0f, -100.0f, 0.0f};
    // Seconds between the readiness checks of Initialize.
    static constexpr float READY_CHECK_INTERVAL = 3.0f;

    ProjectilePool();

    // Data fields: "initialNumbers" (per type, 0 or more), "beamSprites" (sprite records; no
    // rule reads them), "templateProjectile" (per type, a template whose root carries a
    // ProjectileBehaviour, a CurveProjectileBehaviour for type 1).
    static void DescribeFields(engine::FieldList<ProjectilePool>& f);

    std::vector<int32_t> initialNumbers;
    std::vector<std::shared_ptr<const engine::ShapeSprite>> beamSprites;
    std::vector<engine::Ref<engine::SceneObject>> templateProjectile;

    // Creates the initial projectiles, then waits until every one of them is ready (checked
    // every READY_CHECK_INTERVAL seconds) and sets Ready. Started by the launcher's start-up.
    engine::Routine Initialize();
    bool Ready() const { return ready_; }

    // A projectile of data.type dressed for data.profile, launched with the data at once when
    // it is ready and otherwise as soon as it becomes ready. Null for a type without a pool
    // or a template that gives no projectile.
    ProjectileBehaviour* Launch(const ProjectileAttribute::BuildData& data);
    // A new projectile of `type`, parked under its container (not in the idle list).
    ProjectileBehaviour* Create(int32_t type);
    // The first idle projectile of `type`, or a new one (logged), dressed for `profile`.
    ProjectileBehaviour* Take(int32_t type, PROFILE profile);
    // Takes a projectile back, in any state: last in the idle list of its type, under its
    // container, inactive. A projectile already waiting is not queued twice.
    void Put(ProjectileBehaviour* proj);
    // Renames the pooled objects "Projectile_<type + 1>_<n>", n counting each container's
    // children from 1.
    void SetID();

    // --- Inspection
    size_t IdleCount(int32_t type) const;
    int32_t AddedCount(int32_t type) const;
    engine::SceneObject* Container(int32_t type) const;

protected:
    void Construct() override;

private:
    static bool ValidType(int32_t type) { return type >= 0 && type < TOTAL_TYPE_COUNT; }
    static int32_t TypeOf(const ProjectileBehaviour& proj);
    ProjectileBehaviour* TakeIdle(int32_t type);
    static void Dress(ProjectileBehaviour& proj, PROFILE profile);
    bool AllReady() const;

    std::array<std::vector<engine::Ref<ProjectileBehaviour>>, TOTAL_TYPE_COUNT> pools_;
    std::array<engine::Ref<engine::SceneObject>, TOTAL_TYPE_COUNT> poolContainers_;
    std::array<int32_t, TOTAL_TYPE_COUNT> addedCounter_{};
    bool ready_ = false;
};

constexpr std::array<engine::EnumMember<ProjectilePool::PROFILE>, 6> EnumMembers(
    ProjectilePool::PROFILE) {
    using E = ProjectilePool::PROFILE;
    return {{{"BULLET_1", E::BULLET_1},
             {"BULLET_2", E::BULLET_2},
             {"SHOTGUN_1", E::SHOTGUN_1},
             {"GRENADE_1", E::GRENADE_1},
             {"ROCK", E::ROCK},
             {"BEAM_1", E::BEAM_1}}};
}

}  // namespace game
