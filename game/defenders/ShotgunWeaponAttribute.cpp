/*
 * Judges each contact of a shotgun projectile by its distance from the launch position. Falloff
 * turns that distance into one number, which DamageFactor and PushDistance both take, so damage
 * and push weaken together. HitContactHandler applies the damage factor, rolls for critical and
 * knock, pushes the zombie and places the hit effect.
 */
#include "game/defenders/ShotgunWeaponAttribute.h"

#include <algorithm>

#include "engine/data/FieldList.h"
#include "game/actor/ZombieAttribute.h"
#include "game/defenders/ProjectileBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"

namespace game {

namespace {

// The push weight of a zombie size; 0 for a size that is not pushed.
float PushWeight(GameConstants::ZOMBIE_SIZE size) {
    switch (size) {
        case GameConstants::ZOMBIE_SIZE::SMALL:
            return ShotgunWeaponAttribute::PUSH_WEIGHT_SMALL;
        case GameConstants::ZOMBIE_SIZE::MEDIUM:
            return ShotgunWeaponAttribute::PUSH_WEIGHT_MEDIUM;
        case GameConstants::ZOMBIE_SIZE::LARGE:
            return ShotgunWeaponAttribute::PUSH_WEIGHT_LARGE;
    }
    return 0.0f;
}

}  // namespace

void ShotgunWeaponAttribute::DescribeFields(engine::FieldList<ShotgunWeaponAttribute>& f) {
    f.Inherit<WeaponAttribute>();
}

// Uncapped, the falloff would turn the damage negative past attackRange + (attackRange - 4)
// / 0.7 (a heal) and the push into a pull, and a range of exactly 4 would divide by zero.
float ShotgunWeaponAttribute::Falloff(float distance) const {
    // The negated comparison also sends a NaN distance into this branch.
    if (!(distance > FULL_DAMAGE_DISTANCE)) {
        return 0.0f;
    }
    const float span = attackRange - FALLOFF_START;
    if (!(span > 0.0f)) {
        return FALLOFF_LIMIT;
    }
    // With attackRange 14, a target 9 units away gives (9 - 4) / 10 = 0.5, which leaves 0.65 of
    // the damage.
    return std::clamp((distance - FALLOFF_START) / span, 0.0f, FALLOFF_LIMIT);
}

float ShotgunWeaponAttribute::DamageFactor(float falloff) {
    return std::max(1.0f - FALLOFF_DAMAGE * falloff, 0.0f);
}

float ShotgunWeaponAttribute::PushDistance(int32_t entry, float falloff, float weight) {
    // An entry of 50 at falloff 0.5 with weight 33 gives (50 - 16.5) / 100 = 0.335 units.
    return std::max(static_cast<float>(entry) - falloff * weight, 0.0f) / 100.0f;
}

void ShotgunWeaponAttribute::HitContactHandler(ActorDamageEventData& evt) {
    auto* projectile = evt.Data().AsComponent<ProjectileBehaviour>();
    ActorBehaviour* target = evt.Target();
    if (projectile == nullptr || target == nullptr) {
        return;
    }
    const engine::Vec3 origin = projectile->AttachedData().position;
    const float falloff = Falloff((target->Owner()->WorldPosition() - origin).Length());
    // Scaled before the roll, so a critical hit doubles the damage already reduced by distance.
    evt.SetDamage(evt.Damage() * DamageFactor(falloff));
    if (RollCriticalAndKnock(evt, false)) {
        ApplyKnockDown(*target, evt.DamageType().IsCritical());
        // Needs no null check: RollCriticalAndKnock returns true only for a target that has a
        // ZombieAttribute.
        const auto* zombie = target->GetAttribute<ZombieAttribute>();
        const int32_t entry = KnockDistanceFor(*zombie);
        const float weight = PushWeight(zombie->zombieSize);
        if (entry > 0 && weight > 0.0f) {
            PushAway(*target, projectile->Owner()->WorldPosition(),
                     PushDistance(entry, falloff, weight));
        }
    }
    if (SpecialEffectBehaviour* sfx = TakeEffect(effectHit, target->Owner()->WorldPosition(), 0)) {
        sfx->SetFlyHeight(projectile->FlyHeight());
    }
}

}  // namespace game
