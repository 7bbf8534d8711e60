#pragma once

#include "game/defenders/WeaponAttribute.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The shotgun: a blast as wide as the weapon's attack width whose damage and push fall off
// with the distance from the muzzle. Up to FULL_DAMAGE_DISTANCE the blast hits in full; beyond
// it the falloff e = (distance - 4) / (attackRange - 4) takes 0.7 * e of the damage and
// e * (a weight per zombie size) hundredths of the push. Damage and push never go below 0, so
// a stray pellet far past the weapon's reach does nothing rather than heal or pull; a weapon
// with attackRange 4 or less has no room to fall off in and does nothing past 5 units.
// Critical hits make no sound of their own; the hit effect stands where the pellet struck.
class ShotgunWeaponAttribute : public WeaponAttribute {
public:
    static constexpr float FULL_DAMAGE_DISTANCE = 5.0f;
    static constexpr float FALLOFF_START = 4.0f;
    static constexpr float FALLOFF_DAMAGE = 0.7f;
    // The falloff at which the damage reaches 0.
    static constexpr float FALLOFF_LIMIT = 1.0f / FALLOFF_DAMAGE;
    // Hundredths of a unit of push lost per unit of falloff, by zombie size.
    static constexpr float PUSH_WEIGHT_SMALL = 33.0f;
    static constexpr float PUSH_WEIGHT_MEDIUM = 15.0f;
    static constexpr float PUSH_WEIGHT_LARGE = 8.0f;

    // Data fields: the weapon's.
    static void DescribeFields(engine::FieldList<ShotgunWeaponAttribute>& f);

    float HitBoxWidth() const override { return attackWidth; }
    float CheckBoxWidth() const override { return attackWidth; }
    void HitContactHandler(ActorDamageEventData& evt) override;

    // The falloff e at `distance` from the muzzle (0 up to FULL_DAMAGE_DISTANCE), within
    // 0..FALLOFF_LIMIT.
    float Falloff(float distance) const;
    // The damage factor at a falloff: 1 - 0.7 e, never below 0.
    static float DamageFactor(float falloff);
    // The push in units of a knock-back entry at a falloff for a zombie size weight; never
    // below 0.
    static float PushDistance(int32_t entry, float falloff, float weight);
};

}  // namespace game
