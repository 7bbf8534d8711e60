/*
 * Runs a unit's two state slots, its skeleton animations and the crowd control that limits it. The
 * state slot holds what the body does and plays on the main track; stateAlt holds the attack and
 * plays on the side track, so a unit can attack while it moves. Construct comes first, since the
 * other methods reach the attribute record and the skeleton through the handles it sets. Tick then
 * calls the update step of each slot, and buffs move the counters that CanAct, CanAttack and
 * CanMove read.
 */
#include "game/actor/UnitBehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/TrackNotice.h"
#include "engine/anim/TrackPlayback.h"
#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/SpriteDrawable.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/ActorBuffBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/actor/UnitAttribute.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/EventValue.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/Helpers.h"
#include "game/core/SceneObjectExtensions.h"

namespace game {

namespace {

// A knock-down is counted as a stun: both ids move the same four counters.
bool IsStunLike(std::string_view id) {
    return id == UnitBehaviour::STUN_ID || id == UnitBehaviour::KNOCK_DOWN_ID;
}

// Counters pair every decrement with an earlier increment; one that would wrap below zero
// would leave the unit stunned for good, so it stops at zero.
void Lower(uint8_t& counter) {
    if (counter > 0) {
        --counter;
    }
}

// Stops at 255; the next effect would otherwise wrap the counter to 0 and free the unit while
// effects are still on it.
void Raise(uint8_t& counter) {
    if (counter < std::numeric_limits<uint8_t>::max()) {
        ++counter;
    }
}

}  // namespace

void UnitBehaviour::DescribeFields(engine::FieldList<UnitBehaviour>& f) {
    f.Inherit<ActorBehaviour>()
        .Add("animIdle", &UnitBehaviour::animIdle)
        .Add("animStunned", &UnitBehaviour::animStunned)
        .Add("animDeath", &UnitBehaviour::animDeath)
        .Add("animMove", &UnitBehaviour::animMove)
        .Add("animAttack", &UnitBehaviour::animAttack);
}

// --- Accessors ----------------------------------------------------------------------------

engine::SkeletonAnimator* UnitBehaviour::SkeletonAnimator() const {
    return skeletonAnimator.Get();
}

UnitAttribute* UnitBehaviour::Attribute() const {
    return _attribute.Get();
}

ActorAbilityBehaviour* UnitBehaviour::CastingAbility() const {
    return castingAbility.Get();
}

// Null without an animator, which the track helpers take as nothing to play.
engine::AnimationTracks* UnitBehaviour::Tracks() const {
    const engine::SkeletonAnimator* animator = skeletonAnimator.Get();
    return animator != nullptr ? animator->Tracks() : nullptr;
}

// --- Overrides of the actor base ----------------------------------------------------------

void UnitBehaviour::SetDepth(int32_t value) {
    // Kept even when there is no mesh or shadow, so Depth still answers the last value set.
    depth = value;
    if (engine::MeshDrawable* mesh = skeletonMesh.Get()) {
        mesh->SetSortingOrder(value);
    }
    if (engine::SpriteDrawable* shadow = sprShadow.Get()) {
        // The shadow sorts just behind its unit; the lowest depth has nothing below it.
        const bool lowest = value == std::numeric_limits<int32_t>::min();
        shadow->SetSortingOrder(lowest ? value : value - 1);
    }
}

int32_t UnitBehaviour::Depth() const {
    return depth;
}

bool UnitBehaviour::IsAlive() const {
    // Life is read from the hit points, not from the state: a unit at zero is dead even before Die
    // has run, and one without a record counts as dead.
    const UnitAttribute* record = _attribute.Get();
    return record != nullptr && record->hitPoint > 0.0f;
}

bool UnitBehaviour::BlockPathing() const {
    return IsAlive();
}

// CanAttack and CanMove build on this and each add one counter, so a stun or death blocks both,
// while a root alone still allows attacks.
bool UnitBehaviour::CanAct() const {
    return isStunned > 0 ? false : IsAlive();
}

bool UnitBehaviour::CanAttack() const {
    return isDisarmed > 0 ? false : CanAct();
}

bool UnitBehaviour::CanMove() const {
    return isRooted > 0 ? false : CanAct();
}

// Height is the skeleton node's local y. Lifting the unit moves the skeleton and its children and
// leaves the owner object, its ground point, where it is.
float UnitBehaviour::FlyHeight() const {
    const engine::SceneObject* node = skeletonNode_.Get();
    return node != nullptr ? node->LocalPosition().y : 0.0f;
}

void UnitBehaviour::SetFlyHeight(float value) {
    if (engine::SceneObject* node = skeletonNode_.Get()) {
        engine::Vec3 position = node->LocalPosition();
        position.y = value;
        node->SetLocalPosition(position);
    }
}

float UnitBehaviour::HealthPercent() const {
    const UnitAttribute* record = _attribute.Get();
    // A maximum of zero, as before the first Calculate, gives 0 instead of a division by zero.
    if (record == nullptr || record->dataHitpoint.maxValue <= 0.0f) {
        return 0.0f;
    }
    return record->hitPoint / record->dataHitpoint.maxValue;
}

float UnitBehaviour::BodyScale() const {
    const engine::SceneObject* node = skeletonNode_.Get();
    // SetBodyScale writes one value to all three axes, so x stands for them all.
    return node != nullptr ? node->LocalScale().x : 1.0f;
}

void UnitBehaviour::SetBodyScale(float value) {
    if (engine::SceneObject* node = skeletonNode_.Get()) {
        node->SetLocalScale({value, value, value});
    }
}

void UnitBehaviour::DispatchReady() {
    // Done before the base call, so whatever that sets off finds the abilities already constructed
    // with this unit.
    ConstructAbilities();
    ActorBehaviour::DispatchReady();
}

void UnitBehaviour::ConstructAbilities() {
    const engine::SceneObject* abilities = Owner()->FindChild("Abilities");
    if (abilities == nullptr) {
        return;
    }
    // Only direct children are looked at, and a child without an ability component is passed over.
    for (size_t i = 0; i < abilities->ChildCount(); ++i) {
        if (auto* ability = abilities->Child(i)->FindComponent<ActorAbilityBehaviour>()) {
            ability->Construct(this);
        }
    }
}

void UnitBehaviour::Attack() {
    SetAltState(STATE::ATTACK);
}

void UnitBehaviour::AttackStop() {
    SetAltState(STATE::IDLE);
}

void UnitBehaviour::MoveToward(float angle) {
    MoveToward(engine::Vec3(Helpers::AngleToVector2(angle)));
}

// Gives a speed, not a ratio: a record speed of 2 with totalMovespeedFactor 0.5 makes 1 outside a
// crowd. Without a record it is 0, and the unit stays in place.
float UnitBehaviour::MoveSpeedFactor() const {
    const UnitAttribute* record = _attribute.Get();
    const float speed = record != nullptr ? record->movementSpeed : 0.0f;
    return speed * totalMovespeedFactor * (isInCrowd ? CROWD_SPEED_FACTOR : 1.0f);
}

void UnitBehaviour::MoveToward(const engine::Vec3& direction) {
    // The speed is fixed into the vector here, so a later change of the record or of
    // totalMovespeedFactor shows only at the next MoveToward or crowd change.
    vectMove = direction * MoveSpeedFactor();
    // Returns early on a unit already moving, so a new direction does not restart the move
    // animation.
    SetState(STATE::MOVE);
}

void UnitBehaviour::MoveStop() {
    vectMove = engine::Vec3{};
    SetState(STATE::IDLE);
}

void UnitBehaviour::SetIsInCrowd(bool value) {
    if (value == isInCrowd) {
        return;
    }
    isInCrowd = value;
    if (vectMove != engine::Vec3{}) {
        // The vector still holds the old speed, so it is cut back to its direction first; scaling
        // it as it is would stack the factors. A standing unit has no direction and is skipped.
        vectMove = vectMove.Normalized() * MoveSpeedFactor();
    }
}

// --- Crowd control ------------------------------------------------------------------------
//
// A dead unit still counts the effects (every de-apply pairs with an apply), but it is not
// sent back to idle: that would take it out of its death and removal states for good.

void UnitBehaviour::ApplyBuff(ActorBuffBehaviour* buff) {
    ActorBehaviour::ApplyBuff(buff);
    if (buff == nullptr) {
        return;
    }
    if (IsStunLike(buff->id)) {
        StopCastForCrowdControl();
        // A stun raises isRooted too, so with an immobilize on top the count is 2 and the unit
        // stays rooted until both have ended.
        Raise(isStunned);
        Raise(isDisarmed);
        Raise(isRooted);
        Raise(isSilenced);
        if (IsAlive()) {
            // Re-entered on purpose, so the stunned animation starts even on an idle unit.
            ResetState().Idle();
        }
    } else if (buff->id == IMMOBILIZE_ID) {
        StopCastForCrowdControl();
        Raise(isRooted);
        if (IsAlive()) {
            // No reset here, so a unit already idle keeps its animation running. Idle ends a
            // running attack, but isDisarmed is not raised and CanAttack still allows the next
            // one.
            Idle();
        }
    }
}

// Crowd control sends the unit to idle; a cast it was in would otherwise stay half-run, its
// ability still in its sequence and the unit still holding its target. The cast is stopped
// while the unit can still act, so the ability winds down the way any interruption does.
void UnitBehaviour::StopCastForCrowdControl() {
    if (state != STATE::ABILITY) {
        return;
    }
    if (ActorAbilityBehaviour* ability = castingAbility.Get()) {
        ability->StopCast();
    }
    // Cleared only after StopCast, which runs with the cast's fields still in place. With the
    // handle empty, IsCasting answers false even if the state stays ABILITY.
    castingAbility.Reset();
    castingTransition = 0;
    timeAbilityTransition = 0.0f;
    castTargetActor.Reset();
    castTargetPoint = engine::Vec3{};
}

void UnitBehaviour::DeApplyBuff(ActorBuffBehaviour* buff) {
    if (buff == nullptr) {
        return;
    }
    if (IsStunLike(buff->id)) {
        // Read before lowering, so it marks the step from 1 to 0. Of two stuns the first to end
        // takes the count from 2 to 1, and the unit stays stunned.
        const bool lastStun = isStunned == 1;
        Lower(isStunned);
        Lower(isDisarmed);
        Lower(isRooted);
        Lower(isSilenced);
        if (lastStun && CanAct()) {
            // The unit is normally in IDLE already with the stunned animation; without the reset
            // SetState would return early and leave that playing.
            ResetState().Idle();
        }
    } else if (buff->id == IMMOBILIZE_ID) {
        Lower(isRooted);
    }
}

// Asks the buffs themselves and not the isStunned counter.
bool UnitBehaviour::CarriesStun() const {
    return ActorBuffBehaviour::ActiveOn<StunStatusBehaviour>(this) != nullptr;
}

// --- New virtual operations ---------------------------------------------------------------

uint8_t UnitBehaviour::Level() const {
    const UnitAttribute* record = _attribute.Get();
    return record != nullptr ? record->level : 0;
}

void UnitBehaviour::SetLevel(uint8_t value) {
    if (UnitAttribute* record = _attribute.Get()) {
        record->level = value;
        // Keeps the current hit points: a unit at 50 of 100 whose maximum rises to 120 stays at
        // 50.
        record->Calculate(true);
    }
}

bool UnitBehaviour::IsIdle() const {
    return state == STATE::IDLE;
}
bool UnitBehaviour::IsMoving() const {
    return state == STATE::MOVE;
}
// Reads the second slot, so it can be true together with IsMoving.
bool UnitBehaviour::IsAttacking() const {
    return stateAlt == STATE::ATTACK;
}
bool UnitBehaviour::IsCasting() const {
    return state == STATE::ABILITY && castingAbility.Get() != nullptr;
}
float UnitBehaviour::AttackRange() const {
    return 0.0f;
}
float UnitBehaviour::AttackDamage() const {
    return 0.0f;
}
// With 0 here, TakeReducedDamage takes nothing off a hit beyond rounding it down.
float UnitBehaviour::ArmorReduction() const {
    return 0.0f;
}
engine::Vec3 UnitBehaviour::LaunchOffset() const {
    return Owner()->WorldPosition();
}
engine::Vec3 UnitBehaviour::AbilityLaunchOffset() const {
    return Owner()->WorldPosition();
}

// Plays nothing itself. It makes the next SetState run even for the state just left, and returns
// the unit so that call can be chained.
UnitBehaviour& UnitBehaviour::ResetState() {
    state = STATE::NONE;
    return *this;
}

UnitBehaviour& UnitBehaviour::ResetAltState() {
    stateAlt = STATE::NONE;
    return *this;
}

void UnitBehaviour::TakeDamageHandler(ActorEventData&) {}
void UnitBehaviour::RestoreDamageHandler(ActorEventData&) {}

// Lands one hit on the caller's hitPoint. Handlers of the two reduction events may cancel it,
// which returns false and leaves hitPoint untouched. Reaching zero only stores 0; starting the
// death is left to the caller.
bool UnitBehaviour::TakeReducedDamage(ActorDamageEventData& hit, float& hitPoint) {
    DispatchEvent("DamageBeforeReduction", hit);
    if (hit.Cancelled()) {
        return false;
    }
    if (hit.DamageType().Exclude({DamageType::FLAGS::PERIODIC})) {
        // Damage 33 with reduction 0.25 and armour ratio 0.5 gives 33 * 0.875 = 28.875, rounded
        // down to 28. Periodic damage skips both the armour and the rounding.
        hit.SetDamage(std::floor(hit.Damage() * (1.0f - ArmorReduction() * hit.ArmorRatio())));
    }
    DispatchEvent("DamageAfterReduction", hit);
    if (hit.Cancelled()) {
        return false;
    }
    // The damage is read from the record again, because a handler of the event above may have
    // changed it.
    hitPoint = std::max(hitPoint - hit.Damage(), 0.0f);
    // Sent after both cancel checks, so a cancelled hit is never reported as dealt.
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        // The record must be owned by a shared_ptr, or shared_from_this throws.
        events->DispatchEvent("DealtDamage", {EventValue(hit.shared_from_this())});
    }
    if (ActorBehaviour* attacker = hit.Source()) {
        attacker->DispatchEvent("DealtDamage", hit);
    }
    return true;
}
void UnitBehaviour::AnimationCompleteHandler(engine::TrackPlayback&) {}
void UnitBehaviour::AnimationEventHandler(engine::TrackPlayback&,
                                          const engine::KeyframeAnimation::Cue&) {}
void UnitBehaviour::AttackLaunch() {}

void UnitBehaviour::SetState(STATE nState) {
    if (nState == state) {
        return;
    }
    // Once the hit points are gone, a late Idle or MoveToward cannot take the body out of its
    // death.
    if (!IsAlive() && nState != STATE::DEATH && nState != STATE::REMOVE) {
        return;
    }
    state = nState;
    switch (nState) {
        case STATE::DEATH:
            PlayAnimation(SKELETON_MAIN, animDeath, false);
            break;
        case STATE::MOVE:
            PlayAnimation(SKELETON_MAIN, animMove, true);
            break;
        case STATE::IDLE:
            // The counter picks the animation, so buffs must change isStunned before they call
            // Idle.
            PlayAnimation(SKELETON_MAIN, isStunned > 0 ? animStunned : animIdle, true);
            break;
        default:
            break;
    }
}

// Unlike SetState this does not ask whether the unit lives. States other than ATTACK and IDLE are
// stored without touching the side track.
void UnitBehaviour::SetAltState(STATE nState) {
    if (nState == stateAlt) {
        return;
    }
    stateAlt = nState;
    if (nState == STATE::ATTACK) {
        animAttackStarted = true;
        PlayAnimation(SKELETON_SIDE, animAttack, false);
    } else if (nState == STATE::IDLE) {
        // Until an attack has been started the side track is faded at once; after that the fade is
        // queued, so the attack animation is not cut off.
        if (!animAttackStarted) {
            EmptyTrack(SKELETON_SIDE, SIDE_TRACK_MIX);
        } else {
            // A stunned unit drops its arms at once when the attack ends.
            QueueEmptyTrack(SKELETON_SIDE, CarriesStun() ? 0.0f : SIDE_TRACK_MIX);
        }
    }
}

// On a dead unit the first call is refused but the second goes through, so the buff code asks
// IsAlive or CanAct before calling this.
void UnitBehaviour::Idle() {
    SetState(STATE::IDLE);
    SetAltState(STATE::IDLE);
}

void UnitBehaviour::Die() {
    // "Death" is told once per death: a second Die (one more hit on the falling body) would
    // have every listener count the same death twice.
    const bool alreadyDead = state == STATE::DEATH || state == STATE::REMOVE;
    // alreadyDead has to be read before this line, which would make it true on the first death as
    // well.
    SetState(STATE::DEATH);
    SetAltState(STATE::DEATH);
    if (!alreadyDead) {
        OwnerWorld()->CallLater(this, "DispatchDeath", 0.0f, [this] { DispatchDeath(); });
    }
}

// --- Life cycle ---------------------------------------------------------------------------

void UnitBehaviour::Construct() {
    ActorBehaviour::Construct();
    _attribute = Owner()->FindComponent<UnitAttribute>();
    engine::SceneObject* skeleton = Owner()->FindChild("Skeleton");
    skeletonNode_ = skeleton;
    if (skeleton != nullptr) {
        skeletonAnimator =
            SceneObjectExtensions::GetSafeComponent<engine::SkeletonAnimator>(skeleton);
        skeletonMesh = skeleton->FindComponent<engine::MeshDrawable>();
        if (const engine::SceneObject* body = skeleton->FindChild("BoxBody")) {
            cldBody = SceneObjectExtensions::GetCollider2DComponent(body);
        }
    } else {
        // Construction goes on: the unit then has no animations, no body collider and a fly height
        // of 0.
        engine::Log::Error("Unit has no child named Skeleton", OwnerPath());
    }
    if (const engine::SceneObject* contact = Owner()->FindChild("BoxContact")) {
        cldContact = SceneObjectExtensions::GetCollider2DComponent(contact);
    }
    if (const engine::SceneObject* shadow = Owner()->FindChild("Shadow")) {
        sprShadow = shadow->FindComponent<engine::SpriteDrawable>();
    }
    // SetState takes CONSTRUCT only from a living unit, so this relies on the record found above
    // and on its hit points being filled by now.
    SetState(STATE::CONSTRUCT);
    SetAltState(STATE::CONSTRUCT);
    // Needs the animator handle set above; without one nothing is subscribed.
    SubscribeToSkeleton();
    AddEventHandler("TakeDamage", Handler::Bind(this, &UnitBehaviour::TakeDamageHandler));
    AddEventHandler("RestoreDamage", Handler::Bind(this, &UnitBehaviour::RestoreDamageHandler));
    // An object already held is kept, so a second Construct adds no second Buffs child.
    if (!trfBuff) {
        trfBuff = OwnerWorld()->CreateObject("Buffs", Owner());
    }
}

// The handle is the unit's own, so the handler (which holds the unit) cannot outlive it.
void UnitBehaviour::SubscribeToSkeleton() {
    if (engine::SkeletonAnimator* animator = skeletonAnimator.Get()) {
        skeletonSubscription_ = animator->Subscribe(
            [this](const engine::TrackNotice& notice) { OnTrackNotice(notice); });
    }
}

// Notices without a playback entry, and cue notices without a cue, are dropped because the
// handlers take references. Kinds other than COMPLETE and CUE are ignored.
void UnitBehaviour::OnTrackNotice(const engine::TrackNotice& notice) {
    if (notice.entry == nullptr) {
        return;
    }
    if (notice.kind == engine::TrackNotice::Kind::COMPLETE) {
        AnimationCompleteHandler(*notice.entry);
    } else if (notice.kind == engine::TrackNotice::Kind::CUE && notice.cue != nullptr) {
        AnimationEventHandler(*notice.entry, *notice.cue);
    }
}

void UnitBehaviour::Destruct() {
    // Dropped before the base is taken down, so no animation notice reaches a unit that is half
    // destructed.
    skeletonSubscription_.Reset();
    ActorBehaviour::Destruct();
}

void UnitBehaviour::Tick() {
    ActorBehaviour::Tick();
    switch (state) {
        case STATE::CONSTRUCT:
            UpdateConstruct();
            break;
        case STATE::IDLE:
            UpdateIdle();
            break;
        case STATE::MOVE:
            UpdateMove();
            break;
        case STATE::DEATH:
            UpdateDeath();
            break;
        case STATE::REMOVE:
            UpdateRemove();
            break;
        default:
            break;
    }
    // Read after the first switch has run, so a change of stateAlt made there takes effect in the
    // same tick.
    switch (stateAlt) {
        case STATE::ABILITY:
            UpdateAbility();
            break;
        case STATE::ATTACK:
            UpdateAttack();
            break;
        default:
            break;
    }
}

// Of the update steps that Tick calls, only UpdateMove has work to do in this class.
void UnitBehaviour::UpdateConstruct() {}
void UnitBehaviour::UpdateIdle() {}

void UnitBehaviour::UpdateMove() {
    engine::SceneObject* node = Owner();
    // vectMove is a distance per second, so the path does not depend on the frame rate: speed 2
    // over 0.05 seconds moves the unit 0.1.
    node->SetLocalPosition(node->LocalPosition() + vectMove * OwnerWorld()->Time().Delta());
}

void UnitBehaviour::UpdateAttack() {}
void UnitBehaviour::UpdateAbility() {}
void UnitBehaviour::UpdateDeath() {}
void UnitBehaviour::UpdateRemove() {}

// --- Track helpers ------------------------------------------------------------------------

engine::TrackPlayback* UnitBehaviour::PlayAnimation(int track, std::string_view name, bool loop) {
    engine::AnimationTracks* tracks = Tracks();
    // An empty name stands for an animation the unit lacks: the track keeps what it is playing,
    // and the caller must be ready for null.
    if (tracks == nullptr || name.empty()) {
        return nullptr;
    }
    return tracks->Play(track, name, loop);
}

engine::TrackPlayback* UnitBehaviour::QueueAnimation(int track, std::string_view name, bool loop,
                                                     float delay) {
    engine::AnimationTracks* tracks = Tracks();
    if (tracks == nullptr || name.empty()) {
        return nullptr;
    }
    return tracks->Enqueue(track, name, loop, delay);
}

void UnitBehaviour::EmptyTrack(int track, float mix) {
    if (engine::AnimationTracks* tracks = Tracks()) {
        tracks->FadeOut(track, mix);
    }
}

// The fade waits its turn behind what the track already holds, where EmptyTrack does not wait.
void UnitBehaviour::QueueEmptyTrack(int track, float mix) {
    if (engine::AnimationTracks* tracks = Tracks()) {
        tracks->EnqueueFadeOut(track, mix, 0.0f);
    }
}

}  // namespace game
