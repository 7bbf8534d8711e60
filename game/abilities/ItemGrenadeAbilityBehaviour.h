#pragma once

#include "engine/anim/KeyframeAnimation.h"
#include "engine/anim/TrackSubscription.h"
#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/core/OneArgEvent.h"

namespace engine {
class AudioSource;
class TrackPlayback;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorDamageEventData;
class UnitBehaviour;

// The hero's grenade, an item with charges thrown at a point on the ground: the grenade shows
// in his hand from the cast, leaves it at his cast animation's "skill_point" cue as a curved
// projectile from the pool, and where it lands it hurts every enemy in a box of
// areaOfEffect x areaOfEffect / 2, at half damage for those as far as halfDamageRadius away
// along the lane or farther.
//
// Expected children of the ability's object: "SoundImpact" and "Voice" (audio sources).
class ItemGrenadeAbilityBehaviour : public ActorAbilityBehaviour {
public:
    // Phase of `transition` while the grenade is in hand.
    static constexpr uint8_t IN_HAND = 1;
    static constexpr const char* SLOT = "item_throw";
    static constexpr const char* ATTACHMENT = "icon_granet";
    // The flight: ground speed, the projectile's own damage (it hits nothing in flight) and
    // the armour share of the explosion.
    static constexpr float FLIGHT_SPEED = 10.0f;
    static constexpr float FLIGHT_DAMAGE = 100.0f;
    static constexpr float EXPLOSION_ARMOR_RATIO = 0.3f;

    ItemGrenadeAbilityBehaviour();

    // Data fields: the ability's, "explosionDamage" and "halfDamageRadius" (neither negative).
    static void DescribeFields(engine::FieldList<ItemGrenadeAbilityBehaviour>& f);

    using ActorAbilityBehaviour::Construct;
    // Needs a unit caster, whose skeleton cues it hears; fills the charges and aims at
    // living enemies on the ground.
    void Construct(ActorBehaviour* owner) override;
    // Takes a charge, starts the cooldown and puts the grenade in hand; refused with no
    // charge left.
    void CastGround(engine::Vec3 location) override;
    // Cut, or a channel over before the throw: the grenade leaves the hand unthrown.
    void FinishCast() override;
    void StopCast() override;
    // A cue of the caster's skeleton: "skill_point" throws the grenade in hand.
    virtual void AnimationEventHandler(engine::TrackPlayback& entry,
                                       const engine::KeyframeAnimation::Cue& event);
    // The landing of the thrown grenade: the explosion. evt.Data() is the projectile.
    void HitContactHandler(ActorDamageEventData& evt);

    float explosionDamage = 0.0f;
    float halfDamageRadius = 0.0f;
    engine::Ref<UnitBehaviour> unit;
    engine::Vec3 targetLocation;
    engine::Ref<engine::AudioSource> sndImpact;
    engine::Ref<engine::AudioSource> sndVoice;

protected:
    void Destruct() override;

private:
    void Throw(UnitBehaviour& thrower);
    void ShowGrenade(bool shown) const;

    engine::TrackSubscription cues_;
    // The landing callback every throw shares, made once.
    OneArgEvent<ActorDamageEventData&> contactEvent_;
};

}  // namespace game
