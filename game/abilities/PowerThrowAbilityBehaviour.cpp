/*
 * Throws a rock at a unit and strikes the area where it lands. CastTarget only arms the throw; the
 * skeleton's cue releases it, and Throw hands the pool launch data built from the positions at
 * that moment. The rock carries this ability's contact callback, which brings control back to
 * HitContactHandler for the damage and the stun. Construct must have found a unit caster, or no
 * cue is listened to and nothing is thrown.
 */
#include "game/abilities/PowerThrowAbilityBehaviour.h"

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/TrackNotice.h"
#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/UnitBehaviour.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/core/AnimationCues.h"
#include "game/core/BezierCurve2D.h"
#include "game/core/Helpers.h"
#include "game/defenders/ProjectileBehaviour.h"
#include "game/defenders/ProjectilePool.h"

namespace game::Enemy02 {

namespace {
// Room set aside for the hit list, so that a landing with up to eight entries need not grow it.
constexpr size_t THROW_RESERVED_HITS = 8;
}  // namespace

// The landing callback list is made once, so that every rock shares it; components are never
// copied, so the binding stays with this ability. The throw lands through the skeleton's cue and
// the rock's contact, so between throws its tick is only the cooldown.
PowerThrowAbilityBehaviour::PowerThrowAbilityBehaviour() {
    RestWhenIdle();
    contactEvent_.AddListener(ProjectileAttribute::ContactHandler::Bind(
        this, &PowerThrowAbilityBehaviour::HitContactHandler));
    listHits.reserve(THROW_RESERVED_HITS);
}
PowerThrowAbilityBehaviour::~PowerThrowAbilityBehaviour() = default;

void PowerThrowAbilityBehaviour::DescribeFields(engine::FieldList<PowerThrowAbilityBehaviour>& f) {
    f.Inherit<ActorAbilityBehaviour>()
        .Add("throwDamage", &PowerThrowAbilityBehaviour::throwDamage)
        .Check([](const PowerThrowAbilityBehaviour& a) {
            // The arc is scaled by the share of the range the target stands at.
            return a.castRange > 0.0f ? "" : "castRange must be more than 0";
        });
}

void PowerThrowAbilityBehaviour::Construct(ActorBehaviour* owner) {
    ActorAbilityBehaviour::Construct(owner);
    auto* thrower = dynamic_cast<UnitBehaviour*>(owner);
    // The base is already constructed here, but `unit` stays unset and no subscription is made.
    if (thrower == nullptr) {
        engine::Log::Error("The power throw needs a unit to cast it", OwnerPath());
        return;
    }
    unit = thrower;
    using F = TargetCategory::FLAGS;
    allowedTargets = TargetCategory{F::GROUND, F::ENEMY, F::ALIVE};
    if (engine::SkeletonAnimator* animator = thrower->SkeletonAnimator()) {
        subscription_ = animator->Subscribe([this](const engine::TrackNotice& notice) {
            if (notice.kind == engine::TrackNotice::Kind::CUE && notice.entry != nullptr &&
                notice.cue != nullptr) {
                AnimationEventHandler(*notice.entry, *notice.cue);
            }
        });
    }
}

void PowerThrowAbilityBehaviour::Destruct() {
    // The callback holds a bare `this`, so it is dropped before the base is torn down and no cue
    // can reach a half-destroyed ability.
    subscription_.Reset();
    ActorAbilityBehaviour::Destruct();
}

void PowerThrowAbilityBehaviour::CastTarget(ActorBehaviour* target) {
    // The cooldown is spent at the cast, even if the target is gone by the cue and no rock flies.
    StartCooldown();
    transition = 1;
    castTarget = target;
}

void PowerThrowAbilityBehaviour::AnimationEventHandler(engine::TrackPlayback&,
                                                       const engine::KeyframeAnimation::Cue& event) {
    // Only an armed cast answers the cue; clearing `transition` below keeps a repeated cue from
    // throwing a second rock.
    if (event.name != AnimationCues::SKILL_POINT || transition != 1) {
        return;
    }
    transition = 0;
    Throw();
}

void PowerThrowAbilityBehaviour::Throw() {
    const ActorBehaviour* target = castTarget.Get();
    ProjectilePool* pool = ProjectilePool::Instance();
    if (target == nullptr || !unit || pool == nullptr) {
        return;
    }
    // The target's position is read now, so the rock follows a move made between cast and cue, but
    // none made after it.
    pool->Launch(MakeBuildData(*target));
}

ProjectileAttribute::BuildData PowerThrowAbilityBehaviour::MakeBuildData(
    const ActorBehaviour& target) const {
    const UnitBehaviour* thrower = unit.Get();
    const engine::Vec3 t = target.Owner()->WorldPosition();
    const engine::Vec3 launch = thrower != nullptr ? thrower->AbilityLaunchOffset() : t;
    const engine::Vec3 c = thrower != nullptr ? thrower->Owner()->WorldPosition() : t;
    // Measured from the hand's x but on the ground line of the caster, so the hand's height does
    // not lengthen the throw or tilt its angle.
    const engine::Vec3 d = t - engine::Vec3{launch.x, c.y, c.z};
    // Share of the range: a target 4 units off with a castRange of 5 gives 0.8, and farther throws
    // arc higher.
    const float r = castRange > 0.0f ? d.Length() / castRange : 0.0f;
    const float h = launch.y - c.y;
    ProjectileAttribute::BuildData data;
    data.type = 1;
    data.profile = static_cast<int32_t>(ProjectilePool::PROFILE::ROCK);
    data.scale = 1.0f;
    data.targetAllowed = TargetCategory::NONE;
    data.onContact = contactEvent_;
    // The heights of the arc: with the hand 1.2 above the ground and a share of 0.8, the points
    // are 1.2, 2.5 and 0, so the rock comes down to the ground.
    data.flyCurve = BezierCurve2D::Create({{0.0f, h}, {0.0f, h + r + ARC_LIFT}, {0.0f, 0.0f}});
    data.owner = const_cast<UnitBehaviour*>(thrower);
    // The ground position stays in y and the hand's height goes into z, matching the curve's first
    // point.
    data.position = {launch.x, c.y, h};
    data.targetPosition = t;
    data.speed = ROCK_SPEED;
    data.angle = Helpers::Vector2ToAngle(d.XY());
    // The rock itself deals nothing; throwDamage is dealt on landing by HitContactHandler.
    data.damage = 0.0f;
    data.armorRatio = 1.0f;
    return data;
}

void PowerThrowAbilityBehaviour::HitContactHandler(ActorDamageEventData& record) {
    const auto* rock = record.Data().AsComponent<ProjectileBehaviour>();
    ActorBehaviour* zombie = Caster();
    if (rock == nullptr || zombie == nullptr) {
        return;
    }
    // The list is a buffer kept from one landing to the next, so the earlier targets are removed
    // first.
    listHits.clear();
    // Centred on the rock and not on `castTarget`, so a target that has walked out of the box is
    // missed.
    ActorHelpers::HitScanBox(listHits, zombie, rock->Owner()->WorldPosition(),
                             {areaOfEffect, areaOfEffect * 0.5f}, allowedTargets);
    // An actor listed twice would otherwise take the damage twice.
    SceneObjectExtensions::KeepFirstOfEach(listHits);
    for (ActorBehaviour* actor : listHits) {
        auto hit = ActorDamageEventData::CreateSkillArea(zombie, actor, throwDamage);
        actor->DispatchEvent("TakeDamage", *hit);
        // Asked after the damage, which may have killed the actor; the dead get no stun.
        if (actor->IsAlive()) {
            StunStatusBehaviour::ApplyOn(actor, STUN_LEVEL);
        }
    }
}

}  // namespace game::Enemy02
