/*
 * Turns orders into a zombie's movement, swings, casts and death. Two states run side by side: the
 * main one drives the body's animation track, the alternate one the side track, where swings play.
 * Commands only set states and timers; the update steps count the timers down, and notices from
 * the skeleton do the rest, landing the blow at the attack cue and moving a finished death on to
 * removal. Damage arrives as events and lowers the hit points in the attribute record, which many
 * methods here read and treat as possibly absent. After removal starts, the body fades and its
 * scene object is destroyed.
 */
#include "game/zombies/ZombieBehaviour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/anim/TrackPlayback.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/FieldList.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/UnitAttribute.h"
#include "game/actor/ZombieAttribute.h"
#include "game/audio/SoundManager.h"
#include "game/core/ActorAbilityEventData.h"
#include "game/core/ActorAttackEventData.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/AnimationCues.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/SceneObjectExtensions.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"

namespace game {

namespace {

using engine::Vec3;

// Reserved for the melee scan: more bodies than this in one box are rare.
constexpr size_t SWING_RESERVED_HITS = 8;
// Mix of the side track back to nothing.
constexpr float SIDE_MIX = UnitBehaviour::SIDE_TRACK_MIX;
// A flinch holds the main track this long before the idle takes over again.
constexpr float FLINCH_IDLE_DELAY = 0.2f;

bool IsBasicAttack(DamageType type) {
    return type.Include({DamageType::FLAGS::BASIC, DamageType::FLAGS::ATTACK});
}

// Without a world the step is 0, so timers and the fade stand still instead of failing.
float DeltaOf(const engine::World* world) {
    return world != nullptr ? world->Time().Delta() : 0.0f;
}

}  // namespace

ZombieBehaviour::ZombieBehaviour() {
    listHits.reserve(SWING_RESERVED_HITS);
}
ZombieBehaviour::~ZombieBehaviour() = default;

void ZombieBehaviour::DescribeFields(engine::FieldList<ZombieBehaviour>& f) {
    f.Inherit<UnitBehaviour>();
}

// --- Accessors ----------------------------------------------------------------------------

ZombieAttribute* ZombieBehaviour::ZombieRecord() const {
    return _zombieAttribute.Get();
}

engine::Collider* ZombieBehaviour::BoxMelee() const {
    return cldMelee.Get();
}

// Each branch starts from the total of the pieces below it, so the curve has no jumps: armour 20
// gives 0.2, 60 gives 0.2 + 0.0025 x 40 = 0.3, 120 gives 0.45 and 220 gives 0.45 + 0.001 x 100 =
// 0.55. Change one slope and the later bases must change too. Only the upper end is capped, so
// negative armour gives a negative reduction.
float ZombieBehaviour::ArmorReductionOf(float armor) {
    float reduction = 0.0f;
    if (armor <= 20.0f) {
        reduction = 0.01f * armor;
    } else if (const float b = armor - 20.0f; b <= 100.0f) {
        reduction = 0.2f + 0.0025f * b;
    } else if (const float c = b - 100.0f; c <= 300.0f) {
        reduction = 0.45f + 0.001f * c;
    } else {
        reduction = MAX_ARMOR_REDUCTION;
    }
    return std::min(reduction, MAX_ARMOR_REDUCTION);
}

float ZombieBehaviour::AttackRange() const {
    const ZombieAttribute* record = _zombieAttribute.Get();
    return record != nullptr ? record->attackRange : 0.0f;
}

float ZombieBehaviour::AttackDamage() const {
    const ZombieAttribute* record = _zombieAttribute.Get();
    if (record == nullptr) {
        return 0.0f;
    }
    // Level 4 with attack power 10 and ratio 1.2 gives 6 + 12 = 18.
    return static_cast<float>(record->level) * 1.5f + record->attackPower * record->attackRatio;
}

float ZombieBehaviour::ArmorReduction() const {
    const ZombieAttribute* record = _zombieAttribute.Get();
    return record != nullptr ? ArmorReductionOf(record->armor) : 0.0f;
}

engine::Vec3 ZombieBehaviour::BoneWorld(int index) const {
    const engine::SkeletonAnimator* animator = skeletonAnimator.Get();
    engine::SkeletonPose* pose = animator != nullptr ? animator->Pose() : nullptr;
    // The index is -1 until Construct finds the bone, so this test also covers a skeleton without
    // it, and calls made before set-up.
    if (pose == nullptr || index < 0 || index >= pose->BoneCount()) {
        return UnitBehaviour::LaunchOffset();
    }
    const engine::Vec2 p = pose->BoneAt(index).WorldPosition();
    // Bones live in the plane, so the depth comes from the zombie's own node.
    return {p.x, p.y, Owner()->WorldPosition().z};
}

engine::Vec3 ZombieBehaviour::LaunchOffset() const {
    return BoneWorld(boneLaunchOffset);
}

engine::Vec3 ZombieBehaviour::AbilityLaunchOffset() const {
    return BoneWorld(boneLaunchOffset);
}

// Relies on the order of the STATE values: whatever sorts before IDLE cannot act. A cast is
// recognised by stateAlt, which SetState sets to ABILITY together with the main state once an
// ability is there to cast.
bool ZombieBehaviour::CanAct() const {
    if (isStunned > 0 || !IsAlive()) {
        return false;
    }
    return state >= STATE::IDLE && stateAlt != STATE::ABILITY && state != STATE::DEATH &&
           state != STATE::REMOVE;
}

// --- Set-up -------------------------------------------------------------------------------

void ZombieBehaviour::Construct() {
    UnitBehaviour::Construct();
    // Fetched before anything else here. A zombie without a record is still built, after an error
    // in the log, which is why the accessors test for it and fall back to neutral values.
    _zombieAttribute = Owner()->FindComponent<ZombieAttribute>();
    if (ZombieAttribute* record = _zombieAttribute.Get()) {
        record->Build();
    } else {
        engine::Log::Error("Zombie has no ZombieAttribute", OwnerPath());
    }
    if (const engine::SceneObject* box = Owner()->FindChild("BoxMelee")) {
        cldMelee = SceneObjectExtensions::GetCollider2DComponent(box);
    }
    if (const engine::SkeletonAnimator* animator = skeletonAnimator.Get()) {
        if (const engine::SkeletonPose* pose = animator->Pose()) {
            boneLaunchOffset = pose->Model().BoneIndex(LAUNCH_BONE);
        }
    }
    if (const engine::SceneObject* idle = Owner()->Find("Sounds/Idle")) {
        sndIdle = idle->FindComponent<engine::AudioSource>();
    }
    if (const engine::SceneObject* death = Owner()->Find("Sounds/Death")) {
        sndDeath = death->FindComponent<engine::AudioSource>();
    }
    FindHitSounds("Sounds/Hit", sndHits);
    FindHitSounds("Sounds/HitWall", sndHitsWall);
    // Readiness is announced by a queued call with no delay rather than from inside Construct.
    OwnerWorld()->CallLater(this, "DispatchReady", 0.0f, [this] { DispatchReady(); });
}

void ZombieBehaviour::FindHitSounds(std::string_view prefix,
                                    std::vector<engine::Ref<engine::AudioSource>>& out) {
    out.clear();
    std::string path(prefix);
    for (int i = 1; i <= MAX_HIT_SOUNDS; ++i) {
        // Cuts the last number off again, so the same string serves for each path: "Sounds/Hit1",
        // then "Sounds/Hit2".
        path.resize(prefix.size());
        path += std::to_string(i);
        const engine::SceneObject* child = Owner()->Find(path);
        auto* source = child != nullptr ? child->FindComponent<engine::AudioSource>() : nullptr;
        if (source == nullptr) {
            break;
        }
        out.emplace_back(source);
    }
}

void ZombieBehaviour::RefreshStatus() {
    if (ZombieAttribute* record = _zombieAttribute.Get()) {
        record->Calculate(true);
        // Must follow Calculate, so that the zombie is filled to the maximum as it stands after
        // the recalculation.
        record->hitPoint = record->dataHitpoint.maxValue;
    }
}

// --- Sounds and effects -------------------------------------------------------------------

void ZombieBehaviour::PlayGrrSound() {
    if (timeNextGrrSound > 0.0f) {
        return;
    }
    // The cooldown starts before the sound manager is looked up, so it also runs when there is
    // none to play the growl.
    timeNextGrrSound = GRR_SOUND_COOLDOWN;
    if (SoundManager* sounds = SoundManager::Instance()) {
        sounds->PlaySound(sndIdle.Get());
    }
}

void ZombieBehaviour::PlayRandom(const std::vector<engine::Ref<engine::AudioSource>>& sounds) const {
    // An empty list has to leave here, since the draw below would have no valid index to return.
    if (sounds.empty()) {
        return;
    }
    const auto i = OwnerWorld()->Rng().Range(0, static_cast<int32_t>(sounds.size()));
    if (SoundManager* manager = SoundManager::Instance()) {
        manager->PlaySound(sounds[static_cast<size_t>(i)].Get());
    }
}

void ZombieBehaviour::TakeStrikeEffect(int32_t profile) {
    // Profile 0 in the record stands for no effect.
    if (profile == 0) {
        return;
    }
    SpecialEffectPool* pool = SpecialEffectPool::Instance();
    SpecialEffectBehaviour* sfx =
        pool != nullptr ? pool->Take(static_cast<SpecialEffectPool::PROFILE>(profile),
                                     Owner()->WorldPosition(), 0)
                        : nullptr;
    if (sfx != nullptr) {
        sfx->MoveTo(this, LAUNCH_BONE, true);
    }
}

float ZombieBehaviour::BloodScale() const {
    const ZombieAttribute* record = _zombieAttribute.Get();
    if (record == nullptr) {
        return 1.0f;
    }
    switch (record->zombieSize) {
        case GameConstants::ZOMBIE_SIZE::MEDIUM:
            return BLOOD_SCALE_MEDIUM;
        case GameConstants::ZOMBIE_SIZE::LARGE:
            return BLOOD_SCALE_LARGE;
        default:
            return 1.0f;
    }
}

void ZombieBehaviour::TakeBloodBlob(int32_t profile, const engine::Vec3& position) {
    SpecialEffectPool* pool = SpecialEffectPool::Instance();
    SpecialEffectBehaviour* sfx =
        pool != nullptr
            ? pool->Take(static_cast<SpecialEffectPool::PROFILE>(profile), position, 0)
            : nullptr;
    if (sfx != nullptr) {
        sfx->SetScale(BloodScale());
    }
}

// --- Commands -----------------------------------------------------------------------------

void ZombieBehaviour::TurnToward(float dx) {
    engine::SceneObject* skeleton = Owner()->FindChild("Skeleton");
    const bool right = dx > 0.0f;
    facing = right ? GameConstants::ACTOR_FACING::RIGHT : GameConstants::ACTOR_FACING::LEFT;
    if (skeleton != nullptr) {
        engine::Vec3 scale = skeleton->LocalScale();
        // Taking the absolute value first makes repeated turns harmless and keeps the skeleton's
        // size: a scale of 1.5 becomes -1.5 facing right, stays -1.5 on a second right turn, and
        // returns to 1.5 facing left. The unmirrored skeleton therefore faces left.
        scale.x = right ? -std::fabs(scale.x) : std::fabs(scale.x);
        skeleton->SetLocalScale(scale);
    }
}

// The main state goes first: leaving ABILITY sets stateAlt to IDLE, which would wipe out an attack
// set before it. While a swing is already on, SetAltState ignores the repeated ATTACK, so calling
// this every frame neither restarts the animation nor resets the timer.
void ZombieBehaviour::Attack() {
    SetState(STATE::IDLE);
    SetAltState(STATE::ATTACK);
}

void ZombieBehaviour::Attack(ActorBehaviour* target) {
    if (target == nullptr) {
        return;
    }
    allAttackAnim_ = dynamic_cast<BuildingBehaviour*>(target) == nullptr;
    // Only the x offset counts; a target straight above or below makes the zombie face left.
    TurnToward(target->Owner()->WorldPosition().x - Owner()->WorldPosition().x);
    Attack();
}

void ZombieBehaviour::MoveToward(const engine::Vec3& direction) {
    // A direction that is almost purely vertical keeps the present facing, where TurnToward would
    // read an x near 0 as left.
    if (std::fabs(direction.x) >= 0.001f) {
        TurnToward(direction.x);
    }
    UnitBehaviour::MoveToward(direction);
}

// An ability cast at once runs here and touches neither the states nor the "CastAbility" event.
// Otherwise the cast is only prepared: UpdateAbility counts castingTime down and RunCast then
// performs it.
void ZombieBehaviour::CastAbility(ActorAbilityBehaviour* ability) {
    if (ability == nullptr) {
        return;
    }
    if (ability->castingTime == ActorAbilityBehaviour::CAST_AT_ONCE) {
        ability->Cast();
        return;
    }
    castTargetActor.Reset();
    StartAbilityState();
    // Set after StartAbilityState and before SetState. SetState reads the ability to choose the
    // cast animation, and with the state already taken out of ABILITY it does not run the clean-up
    // that would clear the reference again.
    castingAbility = ability;
    SetState(STATE::ABILITY);
    castingTransition = 1;
    timeAbilityTransition = ability->castingTime;
}

void ZombieBehaviour::CastAbility(ActorAbilityBehaviour* ability, const engine::Vec3& targetPoint) {
    if (ability == nullptr) {
        return;
    }
    if (ability->castingTime == ActorAbilityBehaviour::CAST_AT_ONCE) {
        ability->CastGround(targetPoint);
        return;
    }
    // Kept until the end of the wind-up, where RunCast uses it if the ability's castType is
    // GROUND_TARGET.
    castTargetPoint = targetPoint;
    StartAbilityState();
    castingAbility = ability;
    SetState(STATE::ABILITY);
    castingTransition = 1;
    timeAbilityTransition = ability->castingTime;
}

void ZombieBehaviour::CastAbility(ActorAbilityBehaviour* ability, ActorBehaviour* targetActor) {
    if (ability == nullptr) {
        return;
    }
    if (ability->castingTime == ActorAbilityBehaviour::CAST_AT_ONCE) {
        ability->CastTarget(targetActor);
        return;
    }
    // Kept for the whole wind-up and read again by RunCast, so the cast goes to this actor
    // wherever it has moved meanwhile.
    castTargetActor = targetActor;
    StartAbilityState();
    castingAbility = ability;
    SetState(STATE::ABILITY);
    castingTransition = 1;
    timeAbilityTransition = ability->castingTime;
}

// A cast started from the ability state itself (a second cast call) re-enters it, so the new
// ability's cast animation plays.
void ZombieBehaviour::StartAbilityState() {
    if (state == STATE::ABILITY) {
        state = STATE::NONE;
    }
}

void ZombieBehaviour::Die() {
    if (SoundManager* sounds = SoundManager::Instance()) {
        sounds->PlaySound(sndDeath.Get());
    }
    UnitBehaviour::Die();
}

// --- States -------------------------------------------------------------------------------

void ZombieBehaviour::SetState(STATE nState) {
    if (nState == state) {
        return;
    }
    // Any way out of ABILITY, be it a finished cast, a new order or death, drops the cast here, so
    // callers need no clean-up of their own. It runs before the check for life below, so it also
    // happens when the new state is then refused.
    if (state == STATE::ABILITY && nState != STATE::ABILITY) {
        stateAlt = STATE::IDLE;
        castingAbility.Reset();
        castingTransition = 0;
    }
    // A dead zombie can enter only DEATH and REMOVE; this keeps a late order from standing the
    // body up again.
    if (nState != STATE::DEATH && nState != STATE::REMOVE && !IsAlive()) {
        return;
    }
    state = nState;
    switch (nState) {
        case STATE::IDLE:
            // A stunned zombie told to idle shows the stun animation, so orders that end in IDLE
            // do not hide the stun.
            PlayAnimation(SKELETON_MAIN, isStunned > 0 ? animStunned : animIdle, true);
            break;
        case STATE::MOVE:
            PlayAnimation(SKELETON_MAIN, animMove, true);
            break;
        case STATE::ABILITY:
            if (const ActorAbilityBehaviour* ability = castingAbility.Get()) {
                stateAlt = STATE::ABILITY;
                // Cleared without a mix, so that a swing still playing on the side track does not
                // lie over the cast animation.
                EmptyTrack(SKELETON_SIDE, 0.0f);
                PlayAnimation(SKELETON_MAIN, ability->castAnimation, false);
                if (!ability->backswingAnimation.empty()) {
                    QueueAnimation(SKELETON_MAIN, ability->backswingAnimation, false, 0.0f);
                }
            }
            break;
        case STATE::DEATH:
            PlayAnimation(SKELETON_MAIN, animDeath, false);
            break;
        default:
            break;
    }
}

void ZombieBehaviour::SetAltState(STATE nState) {
    if (nState == stateAlt) {
        return;
    }
    stateAlt = nState;
    switch (nState) {
        case STATE::DEATH:
            EmptyTrack(SKELETON_SIDE, 0.0f);
            break;
        case STATE::ATTACK: {
            animAttackStarted = true;
            PlayAnimation(SKELETON_SIDE, animAttack, false);
            const ZombieAttribute* record = _zombieAttribute.Get();
            // A zero cadence would never swing again; it counts as one swing a second.
            const float speed = record != nullptr && record->attackSpeed > 0.0f
                                    ? record->attackSpeed
                                    : 1.0f;
            // The wait is the inverse of the speed: 2 swings a second give 0.5 seconds.
            // UpdateAttack counts it down.
            timeNextAttack = 1.0f / speed;
            break;
        }
        case STATE::IDLE:
            // A swing that has begun is allowed to play out: the empty track is queued behind it
            // instead of replacing it. With no swing running the side track is mixed out right
            // away. A stunned zombie gets no mix at the end of its swing.
            if (!animAttackStarted) {
                EmptyTrack(SKELETON_SIDE, SIDE_MIX);
            } else {
                const bool stunned =
                    ActorBuffBehaviour::ActiveOn<StunStatusBehaviour>(this) != nullptr;
                QueueEmptyTrack(SKELETON_SIDE, stunned ? 0.0f : SIDE_MIX);
            }
            break;
        default:
            break;
    }
}

// --- Per-frame steps ----------------------------------------------------------------------

// The AI's tick, next in the walk, first asks whether the zombie lives. Its record is far from
// everything the move touches, so it is fetched before the move: the wait for it then overlaps
// the move's own instead of stalling the AI. So are this behaviour's own far lines: the stun
// count that every "can it act" asks, and the sound and blood timers counted after the move.
void ZombieBehaviour::Tick() {
    if (const UnitAttribute* record = _attribute.Get()) {
        __builtin_prefetch(&record->hitPoint);
    }
    __builtin_prefetch(&isStunned);
    __builtin_prefetch(&timeNextGrrSound);
    UnitBehaviour::Tick();
    const float delta = DeltaOf(OwnerWorld());
    // Both timers may end slightly below 0; the code that reads them only asks whether they are
    // above 0.
    if (timeNextGrrSound > 0.0f) {
        timeNextGrrSound -= delta;
    }
    if (timeNextBloodEffect > 0.0f) {
        timeNextBloodEffect -= delta;
    }
}

// A zombie past the left edge dies with its hit points at 0: a death with health left would
// keep it counted as alive, and a later Idle would take it out of its death for good.
void ZombieBehaviour::UpdateMove() {
    UnitBehaviour::UpdateMove();
    // Tested after the unit's move, so the new position counts, and exactly -12 is already over
    // the line. The check for life keeps a zombie that is already dead from dying a second time.
    if (Owner()->WorldPosition().x > DEATH_LINE_X || !IsAlive()) {
        return;
    }
    if (ZombieAttribute* record = _zombieAttribute.Get()) {
        record->hitPoint = 0.0f;
    }
    Die();
}

void ZombieBehaviour::UpdateAttack() {
    if (timeNextAttack > 0.0f) {
        timeNextAttack -= DeltaOf(OwnerWorld());
    }
    if (timeNextAttack <= 0.0f) {
        // Needed before the next swing: with stateAlt still at ATTACK, SetAltState would return
        // early, and neither the animation nor the timer would start again.
        ResetAltState();
        Attack();
    }
}

void ZombieBehaviour::UpdateAbility() {
    ActorAbilityBehaviour* ability = castingAbility.Get();
    // castingTransition is 0 for no cast, 1 for the wind-up and 2 for the channel. With a
    // castingTime of 1 and a channelTime of 2, RunCast comes about one second after the order and
    // FinishCast about two seconds after that.
    if (castingTransition == 1) {
        timeAbilityTransition -= DeltaOf(OwnerWorld());
        if (timeAbilityTransition > 0.0f) {
            return;
        }
        // The ability can vanish during the wind-up; the zombie then goes back to idle without
        // raising "CastAbility".
        if (ability == nullptr) {
            castingTransition = 0;
            SetState(STATE::IDLE);
            return;
        }
        RunCast(*ability);
    } else if (castingTransition == 2) {
        timeAbilityTransition -= DeltaOf(OwnerWorld());
        if (timeAbilityTransition > 0.0f) {
            return;
        }
        if (ability != nullptr) {
            ability->FinishCast();
        }
        castingTransition = 0;
        SetState(STATE::IDLE);
    }
}

// The end of the wind-up: "CastAbility" is raised (a bleed may cancel it), then the cast
// operation of the ability's type runs and the channel starts.
void ZombieBehaviour::RunCast(ActorAbilityBehaviour& ability) {
    using C = ActorAbilityBehaviour::CAST_TYPE;
    engine::Ref<ActorAbilityBehaviour> handle(&ability);
    std::shared_ptr<ActorAbilityEventData> record;
    switch (ability.castType) {
        case C::UNIT_TARGET:
            record = ActorAbilityEventData::CreateTarget(this, handle, castTargetActor.Get());
            break;
        case C::GROUND_TARGET:
            record = ActorAbilityEventData::CreatePoint(this, handle, castTargetPoint);
            break;
        default:
            record = ActorAbilityEventData::CreateInstant(this, handle);
            break;
    }
    // Raised before the cast operation, so a listener that cancels it stops the ability before it
    // has taken effect.
    DispatchEvent("CastAbility", *record);
    if (record->Cancelled()) {
        if (ActorAbilityBehaviour* still = handle.Get()) {
            still->StopCast();
        }
        castingTransition = 0;
        SetState(STATE::IDLE);
        return;
    }
    switch (ability.castType) {
        case C::UNIT_TARGET:
            ability.CastTarget(castTargetActor.Get());
            break;
        case C::GROUND_TARGET:
            ability.CastGround(castTargetPoint);
            break;
        default:
            ability.Cast();
            break;
    }
    // The channel starts even with a channelTime of 0; FinishCast then comes with the next update,
    // not in this one.
    castingTransition = 2;
    timeAbilityTransition = ability.channelTime;
}

void ZombieBehaviour::UpdateRemove() {
    // Keeps "Removed" from being raised twice, should another update come after the destroy call.
    if (removed_) {
        return;
    }
    FadeOut();
}

void ZombieBehaviour::FadeOut() {
    engine::SkeletonAnimator* animator = skeletonAnimator.Get();
    engine::SkeletonPose* pose = animator != nullptr ? animator->Pose() : nullptr;
    // Without a pose there is nothing to fade, so the 0 stands and the body is removed at once.
    float alpha = 0.0f;
    if (pose != nullptr) {
        engine::Color tint = pose->Tint();
        // At 0.1 seconds a frame the opacity drops by 0.2 each time, so a full body is gone after
        // about five frames.
        tint.a = std::max(tint.a - FADE_PER_SECOND * DeltaOf(OwnerWorld()), 0.0f);
        pose->SetTint(tint);
        alpha = tint.a;
    }
    if (alpha > 0.0f) {
        return;
    }
    removed_ = true;
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        // Raised before Destroy, so that listeners receive the scene object while it still exists.
        events->DispatchEvent("Removed", {EventValue(Owner())});
    }
    OwnerWorld()->Destroy(Owner());
}

// --- Skeleton notices ---------------------------------------------------------------------

void ZombieBehaviour::AnimationCompleteHandler(engine::TrackPlayback& entry) {
    if (entry.Track() == SKELETON_SIDE) {
        if (entry.AnimationName() == animAttack) {
            animAttackStarted = false;
        }
        // While the zombie is still attacking, the track is left alone for the next swing that
        // UpdateAttack starts.
        if (stateAlt != STATE::ATTACK && stateAlt != STATE::DEATH) {
            EmptyTrack(SKELETON_SIDE, SIDE_MIX);
        }
        return;
    }
    if (entry.Track() != SKELETON_MAIN) {
        return;
    }
    if (state == STATE::DEATH && entry.AnimationName() == animDeath) {
        // The move to REMOVE comes before the event, so "Death" listeners find the zombie in its
        // final state and a further notice of the same animation cannot raise the event again.
        SetState(STATE::REMOVE);
        if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
            events->DispatchEvent("Death", {EventValue(static_cast<engine::Component*>(this))});
        }
    }
    const ActorAbilityBehaviour* ability = castingAbility.Get();
    if (state == STATE::ABILITY && ability != nullptr &&
        entry.AnimationName() == ability->castAnimation) {
        // Starts the cast animation again each time it ends while the state is still ABILITY, so a
        // cast may last longer than one run of it.
        PlayAnimation(SKELETON_MAIN, ability->castAnimation, false);
    }
}

void ZombieBehaviour::AnimationEventHandler(engine::TrackPlayback&,
                                            const engine::KeyframeAnimation::Cue& event) {
    // A swing left to play out after the attack was called off still reaches its cue, but stateAlt
    // is no longer ATTACK, so it deals no damage.
    if (event.name == AnimationCues::ATTACK_POINT && stateAlt == STATE::ATTACK) {
        AttackLaunch();
    }
}

// --- Melee strike -------------------------------------------------------------------------

void ZombieBehaviour::AttackLaunch() {
    auto launch = ActorEventData::Create(this, "AttackLaunch");
    DispatchEvent("AttackLaunch", *launch);
    const ZombieAttribute* record = _zombieAttribute.Get();
    // Checked at the cue, not at the start of the swing, so a zombie that has lost the ability to
    // attack in between does not land its blow.
    if (launch->Cancelled() || !CanAttack() || record == nullptr) {
        return;
    }
    const float damage = AttackDamage();
    listHits.clear();
    ActorHelpers::HitScanCollider(listHits, this, cldMelee.Get(), record->attackTargets);
    // Each entry left in the list receives its own blow, so repeated actors have to go before the
    // loop.
    SceneObjectExtensions::KeepFirstOfEach(listHits);
    bool first = true;
    for (ActorBehaviour* target : listHits) {
        auto hit = ActorDamageEventData::CreateAttack(this, target, damage);
        if (dynamic_cast<HeroBehaviour*>(target) != nullptr) {
            // Set before "AttackHit" is raised, so the event already carries the final armour
            // share.
            hit->SetArmorRatio(HERO_ARMOR_RATIO);
        }
        auto attack = ActorAttackEventData::CreateMelee(this, target, hit);
        DispatchEvent("AttackHit", *attack);
        // A cancelled hit is as good as none: it deals no damage, gives no sound or effect, and
        // does not use up the one blow of a zombie without multiHits, which goes on to the next
        // actor in the box.
        if (attack->Cancelled()) {
            continue;
        }
        target->DispatchEvent("TakeDamage", *hit);
        if (first) {
            first = false;
            StrikeFirstHit(*target);
        }
        if (!record->multiHits) {
            break;
        }
    }
}

// One sound and one effect per swing, for the first actor struck: the wall's or the hero's.
void ZombieBehaviour::StrikeFirstHit(ActorBehaviour& target) {
    // Not tested for null: AttackLaunch, the caller, has already returned if there is no record. A
    // target that is neither building nor hero gets no sound or effect, though it still counts as
    // the first one struck.
    const ZombieAttribute* record = _zombieAttribute.Get();
    if (dynamic_cast<BuildingBehaviour*>(&target) != nullptr) {
        PlayRandom(sndHitsWall);
        TakeStrikeEffect(record->attackEffectAlt);
    } else if (dynamic_cast<HeroBehaviour*>(&target) != nullptr) {
        PlayRandom(sndHits);
        TakeStrikeEffect(record->attackEffect);
    }
}

// --- Damage and healing -------------------------------------------------------------------

// A body already dying takes no more blows: a second lethal hit would splash, tell the battle
// of the damage and count the kill twice.
void ZombieBehaviour::TakeDamageHandler(ActorEventData& eventData) {
    ZombieAttribute* record = _zombieAttribute.Get();
    if (record == nullptr || !IsAlive() || state == STATE::DEATH || state == STATE::REMOVE) {
        return;
    }
    // An unchecked cast: this handler must be bound only to events that carry
    // ActorDamageEventData.
    auto& hit = static_cast<ActorDamageEventData&>(eventData);
    if (!TakeReducedDamage(hit, record->hitPoint)) {
        return;
    }
    // Lethal means exactly 0, here and below, so the damage step has to stop hit points at 0: a
    // value of -3 would not count as a death.
    ShowHitBlood(hit, record->hitPoint == 0.0f);
    if (record->hitPoint == 0.0f) {
        Die();
    }
}

void ZombieBehaviour::ShowHitBlood(const ActorDamageEventData& hit, bool lethal) {
    const bool basic = IsBasicAttack(hit.DamageType());
    const Vec3 here = Owner()->WorldPosition();
    // The blob of a killing blow ignores the cooldown, so a recent splash does not suppress it.
    if (lethal) {
        if (basic) {
            TakeBloodBlob(static_cast<int32_t>(SpecialEffectPool::PROFILE::GREEN_BLOOD_BLOB2),
                          here);
        }
        return;
    }
    if (timeNextBloodEffect > 0.0f) {
        return;
    }
    // Started before the kind of hit is looked at, so a hit that is not a basic attack also begins
    // the cooldown.
    timeNextBloodEffect = BLOOD_EFFECT_COOLDOWN;
    if (basic) {
        // The splash lies on the side the zombie faces: at x = 3 it lands at 3.4 facing right and
        // at 2.6 facing left.
        const float side = facing == GameConstants::ACTOR_FACING::RIGHT ? 1.0f : -1.0f;
        TakeBloodBlob(static_cast<int32_t>(SpecialEffectPool::PROFILE::GREEN_BLOOD_BLOB1),
                      here + Vec3{side * BLOOD_SPLASH_SHIFT, 0.0f, 0.0f});
    }
}

void ZombieBehaviour::RestoreDamageHandler(ActorEventData& eventData) {
    ZombieAttribute* record = _zombieAttribute.Get();
    if (record == nullptr) {
        return;
    }
    auto& heal = static_cast<ActorDamageEventData&>(eventData);
    if (HasBuff({BLEED_ID})) {
        // Written back into the event, so "RestoreDamage" listeners see the halved amount. They do
        // not see the cap: with 90 of 100 hit points, a bleeding zombie healed for 30 gains 10,
        // while the event says 15.
        heal.SetDamage(heal.Damage() * 0.5f);
    }
    const float missing = record->dataHitpoint.maxValue - record->hitPoint;
    // The lower bound of 0 keeps a heal from taking health away when the hit points stand above
    // the maximum and `missing` is negative.
    record->hitPoint += std::max(std::min(missing, heal.Damage()), 0.0f);
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        events->DispatchEvent("RestoreDamage", {EventValue(heal.shared_from_this())});
    }
}

// --- Movement checks ----------------------------------------------------------------------

bool ZombieBehaviour::CheckMovable() {
    // The const copy selects the const overload. Passing vectMove itself would pick the non-const
    // one, which zeroes its argument and would stop the zombie.
    const Vec3 velocity = vectMove;
    return CheckMovable(velocity);
}

bool ZombieBehaviour::CheckMovable(const engine::Vec3&) {
    return true;
}

bool ZombieBehaviour::CheckMovable(engine::Vec3& v3) {
    listBlocks.clear();
    // Cleared before vectMove is read below, so the caller must pass a vector other than vectMove.
    v3 = Vec3{};
    const engine::Collider* contact = cldContact.Get();
    if (contact == nullptr) {
        return true;
    }
    // Looks one frame ahead: at x = 5 with a velocity of -2 and a 0.1 second frame, the scan is
    // made at 4.8.
    const Vec3 next = Owner()->WorldPosition() + vectMove * DeltaOf(OwnerWorld());
    const float rotation = facing == GameConstants::ACTOR_FACING::RIGHT ? 0.0f : 180.0f;
    ActorHelpers::PathScanCollider(listBlocks, this, contact, next, rotation,
                                   TargetCategory(GameConstants::PATHING_ALLIES_CATEGORY));
    if (listBlocks.empty()) {
        return true;
    }
    // Only the first blocker found supplies the normal, and it is measured from the collider's
    // present place, not from the scanned spot.
    const engine::Vec2 normal = listBlocks.front()->DistanceTo(*contact).normal;
    v3 = Vec3{normal.x, normal.y, 0.0f};
    return false;
}

// --- Helpers for the variants -------------------------------------------------------------

void ZombieBehaviour::PlayFlinch(std::string_view animation) {
    PlayAnimation(SKELETON_MAIN, animation, false);
    QueueAnimation(SKELETON_MAIN, animIdle, true, FLINCH_IDLE_DELAY);
}

// Returns a reference into `names` or to `current`, so neither argument may be a temporary that
// the result outlives.
const std::string& ZombieBehaviour::PickFrom(const std::vector<std::string>& names,
                                             const std::string& current) {
    if (names.empty()) {
        return current;
    }
    const auto i = engine::World::Current()->Rng().Range(0, static_cast<int32_t>(names.size()));
    return names[static_cast<size_t>(i)];
}

}  // namespace game
