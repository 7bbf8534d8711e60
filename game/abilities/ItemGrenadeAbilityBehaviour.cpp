/*
 * Carries a grenade from the hand to its explosion in steps driven by events. CastGround stores
 * the target point and sets transition to IN_HAND; the skeleton cue that Construct subscribed to
 * then leads to Throw, which launches a pooled projectile. The projectile reports its landing
 * through contactEvent_, and HitContactHandler deals the damage. While transition is IN_HAND the
 * throw is still to come, so ending the cast then only empties the hand.
 */
#include "game/abilities/ItemGrenadeAbilityBehaviour.h"

#include <cmath>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/anim/TrackNotice.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/ProjectileAttribute.h"
#include "game/actor/UnitBehaviour.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/AnimationCues.h"
#include "game/core/BezierCurve2D.h"
#include "game/core/Helpers.h"
#include "game/defenders/ProjectilePool.h"

namespace game {

namespace {

engine::AudioSource* ChildSound(const engine::SceneObject& object, const char* name) {
    // A missing child gives null rather than an error, so the sounds are optional.
    const engine::SceneObject* child = object.FindChild(name);
    return child != nullptr ? child->FindComponent<engine::AudioSource>() : nullptr;
}

}  // namespace

ItemGrenadeAbilityBehaviour::ItemGrenadeAbilityBehaviour() {
    // Bound before any throw, since Throw puts this event into the data of each projectile.
    contactEvent_.AddListener(ProjectileAttribute::ContactHandler::Bind(
        this, &ItemGrenadeAbilityBehaviour::HitContactHandler));
}

void ItemGrenadeAbilityBehaviour::DescribeFields(
    engine::FieldList<ItemGrenadeAbilityBehaviour>& f) {
    using G = ItemGrenadeAbilityBehaviour;
    f.Inherit<ActorAbilityBehaviour>()
        .Add("explosionDamage", &G::explosionDamage)
        .Add("halfDamageRadius", &G::halfDamageRadius)
        .Check([](const G& g) {
            const bool negative = g.explosionDamage < 0.0f || g.halfDamageRadius < 0.0f;
            return negative ? "explosionDamage and halfDamageRadius must not be negative" : "";
        });
}

void ItemGrenadeAbilityBehaviour::Construct(ActorBehaviour* owner) {
    ActorAbilityBehaviour::Construct(owner);
    unit = dynamic_cast<UnitBehaviour*>(owner);
    allowedTargets = TargetCategory{TargetCategory::FLAGS::GROUND, TargetCategory::FLAGS::ENEMY,
                                    TargetCategory::FLAGS::ALIVE};
    currentCharges = maximumCharges;
    listHits.clear();
    listHits.reserve(ActorHelpers::RESULT_CAPACITY);
    sndImpact = ChildSound(*Owner(), "SoundImpact");
    sndVoice = ChildSound(*Owner(), "Voice");
    engine::SkeletonAnimator* animator =
        unit.Get() != nullptr ? unit.Get()->SkeletonAnimator() : nullptr;
    // Without the animator there is no cue to listen for, and the cue is what starts the throw.
    // Charges, targets and sounds are already set by then.
    if (animator == nullptr) {
        engine::Log::Error("The grenade needs a unit with a skeleton as its caster", OwnerPath());
        return;
    }
    cues_ = animator->Subscribe([this](const engine::TrackNotice& notice) {
        if (notice.kind == engine::TrackNotice::Kind::CUE && notice.entry != nullptr &&
            notice.cue != nullptr) {
            AnimationEventHandler(*notice.entry, *notice.cue);
        }
    });
}

void ItemGrenadeAbilityBehaviour::CastGround(engine::Vec3 location) {
    if (!CanBeUsed()) {
        return;
    }
    StartCooldown();
    // With maximumCharges at 0 the charges are not counted, and currentCharges must not be taken
    // below 0.
    if (maximumCharges > 0) {
        --currentCharges;
    }
    ShowGrenade(true);
    targetLocation = location;
    transition = IN_HAND;
    PlaySound(soundFx.Get());
    PlaySound(sndVoice.Get());
}

void ItemGrenadeAbilityBehaviour::FinishCast() {
    // After the throw transition is 0 and the slot is left as it is; only an unthrown grenade has
    // to be hidden.
    if (transition == IN_HAND) {
        ShowGrenade(false);
    }
    ActorAbilityBehaviour::FinishCast();
}

void ItemGrenadeAbilityBehaviour::StopCast() {
    if (transition == IN_HAND) {
        ShowGrenade(false);
    }
    ActorAbilityBehaviour::StopCast();
}

void ItemGrenadeAbilityBehaviour::AnimationEventHandler(
    engine::TrackPlayback&, const engine::KeyframeAnimation::Cue& event) {
    UnitBehaviour* thrower = unit.Get();
    // The skeleton also plays animations that are not this cast, so a matching cue counts only
    // while the grenade is in hand.
    if (event.name != AnimationCues::SKILL_POINT || transition != IN_HAND || thrower == nullptr) {
        return;
    }
    // Cleared before the throw, so a second cue in the same animation cannot launch another
    // grenade.
    transition = 0;
    ShowGrenade(false);
    Throw(*thrower);
}

// The arc rises higher the farther the throw, relative to the cast range, and starts at the
// height of the hand.
void ItemGrenadeAbilityBehaviour::Throw(UnitBehaviour& thrower) {
    ProjectilePool* pool = ProjectilePool::Instance();
    if (pool == nullptr) {
        return;
    }
    const engine::Vec3 hand = thrower.AbilityLaunchOffset();
    const engine::Vec3 ground = thrower.Owner()->WorldPosition();
    // Measured along the ground: from below the hand in x, but from the thrower's own y and z, so
    // the hand's height does not lengthen the throw.
    const engine::Vec3 toTarget = targetLocation - engine::Vec3{hand.x, ground.y, ground.z};
    // A cast range of 0 would divide by zero; such a throw gets the lowest arc.
    const float reach = castRange > 0.0f ? toTarget.Length() / castRange : 0.0f;
    const float height = hand.y - ground.y;

    ProjectileAttribute::BuildData data;
    data.type = 1;
    data.profile = static_cast<int32_t>(ProjectilePool::PROFILE::GRENADE_1);
    data.scale = 1.0f;
    data.targetAllowed = TargetCategory::NONE;
    data.onContact = contactEvent_;
    // The middle control point sets the arc. With the hand 1.5 above the ground and a range of 8,
    // a throw of 4 has reach 0.5 and puts it at 1.5 + 2 x 0.5 + 1 = 3.5; a full throw puts it at
    // 4.5. The curve ends at height 0, on the ground.
    data.flyCurve =
        BezierCurve2D::Create({{0.0f, height}, {0.0f, height + 2.0f * reach + 1.0f}, {0.0f, 0.0f}});
    data.owner = &thrower;
    // The height travels in z here, while y stays the place on the ground.
    data.position = {hand.x, ground.y, height};
    data.targetPosition = targetLocation;
    data.speed = FLIGHT_SPEED;
    data.angle = Helpers::Vector2ToAngle({toTarget.x, toTarget.y});
    data.damage = FLIGHT_DAMAGE;
    data.armorRatio = 1.0f;
    pool->Launch(data);
}

void ItemGrenadeAbilityBehaviour::HitContactHandler(ActorDamageEventData& evt) {
    const auto* grenade = evt.Data().AsComponent<engine::Component>();
    ActorBehaviour* thrower = caster.Get();
    if (grenade == nullptr || thrower == nullptr) {
        return;
    }
    PlaySound(sndImpact.Get());
    const engine::Vec3 at = grenade->Owner()->WorldPosition();
    listHits.clear();
    ActorHelpers::HitScanBox(listHits, thrower, at, {areaOfEffect, areaOfEffect * 0.5f},
                             allowedTargets);
    for (ActorBehaviour* actor : listHits) {
        // Only the distance in x counts, so an actor straight above or below the landing point in
        // y takes full damage.
        const float off = std::fabs(actor->Owner()->WorldPosition().x - at.x);
        // The radius itself already halves: with damage 200 and radius 1.5, an actor 1.4 away
        // takes 200 and one 1.5 away takes 100. A radius of 0 halves it for everyone.
        const float damage = off >= halfDamageRadius ? explosionDamage * 0.5f : explosionDamage;
        const auto blast = ActorDamageEventData::CreateSkillArea(thrower, actor, damage);
        blast->SetArmorRatio(EXPLOSION_ARMOR_RATIO);
        actor->DispatchEvent("TakeDamage", *blast);
    }
}

void ItemGrenadeAbilityBehaviour::ShowGrenade(bool shown) const {
    const UnitBehaviour* thrower = unit.Get();
    engine::SkeletonAnimator* animator = thrower != nullptr ? thrower->SkeletonAnimator() : nullptr;
    if (engine::SkeletonPose* pose = animator != nullptr ? animator->Pose() : nullptr) {
        pose->ShowAttachment(SLOT, shown ? ATTACHMENT : "");
    }
}

void ItemGrenadeAbilityBehaviour::Destruct() {
    // The subscription's callback holds a bare pointer to this object, so it is dropped before the
    // base takes the rest down.
    cues_.Reset();
    ActorAbilityBehaviour::Destruct();
}

}  // namespace game
