#pragma once

#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "game/actor/ActorAttribute.h"
#include "game/actor/TargetCategory.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/BezierCurve2D.h"
#include "game/core/EventHandler.h"
#include "game/core/OneArgEvent.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorBehaviour;

// A projectile's attribute record: its remaining flight time and the launch data of the
// current flight.
class ProjectileAttribute : public ActorAttribute {
public:
    // Called with each hit's damage record before the hit is dispatched.
    using ContactHandler = EventHandler<ActorDamageEventData&>;

    // The launch data of one flight, filled by the launcher (hero weapon, grenade, rock
    // throw). x and y of a point are its ground point, z its height above it.
    struct BuildData {
        // Pool type: 0 straight, 1 curved.
        uint8_t type = 0;
        // The projectile pool's look; 0 is the first bullet.
        int32_t profile = 0;
        // Flight time in seconds of a straight projectile.
        float timeLife = 2.0f;
        // Uniform scale of the projectile's skeleton; every launcher sets it.
        float scale = 0.0f;
        // Height of the contact box across the lane.
        float hitBoxWidth = 0.3f;
        // The shooter: damage is credited to it and its owner id is copied.
        engine::Ref<ActorBehaviour> owner;
        engine::Vec3 position;
        // The aim point of a curved projectile.
        engine::Vec3 targetPosition;
        float speed = 0.0f;
        // Direction in radians.
        float angle = 0.0f;
        // Who the projectile may hit; NONE hits nothing.
        TargetCategory targetAllowed;
        float damage = 0.0f;
        // Copied into each hit's damage record.
        float armorRatio = 1.0f;
        // Carried, never read.
        float impactScale = 0.0f;
        // Called with each hit's damage record, and once on landing by curved projectiles.
        OneArgEvent<ActorDamageEventData&> onContact;
        // Hit only targets whose height span holds the projectile's height.
        bool checkZ = true;
        // Keep flying after a hit.
        bool piercing = false;
        // Height profile of a curved projectile.
        BezierCurve2D flyCurve;
    };

    ProjectileAttribute() = default;

    // Data fields: the actor record's. The flight time and launch data come with each launch.
    static void DescribeFields(engine::FieldList<ProjectileAttribute>& f);

    // Remaining flight time in seconds.
    float timeLife = 2.0f;
    BuildData buildData;
};

}  // namespace game
