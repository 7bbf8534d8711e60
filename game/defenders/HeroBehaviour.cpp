/*
 * Drives the hero on two layers at once: a main state that moves, casts, idles and dies on one
 * animation track, and an alternate state that shoots and reloads on the side track. An attack
 * starts an animation, its cue launches the weapon, and the frame tick repeats it while the
 * alternate state stays at attack. An emptied weapon starts the reload ability, whose finished
 * cooldown fills whatever weapon is in hand. Set-up has to find the record, bones, weapons and
 * reload ability before the rest can work. Changes of health, ammunition, weapon and buffs go out
 * as global events.
 */
#include "game/defenders/HeroBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationTracks.h"
#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/anim/TrackPlayback.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/FieldList.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorBuffBehaviour.h"
#include "game/abilities/ActorPassiveAbilityBehaviour.h"
#include "game/abilities/WeaponReloadAbilityBehaviour.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/HeroAttribute.h"
#include "game/actor/UnitAttribute.h"
#include "game/audio/SoundManager.h"
#include "game/core/ActorAbilityEventData.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/defenders/WeaponAttribute.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"

namespace game {

namespace {

// Attack-sound timers restart at 1.5 s plus a random number of steps of this many seconds.
constexpr float ATTACK_SOUND_BASE = 1.5f;
// With 0 to 9 steps, a wield or a restart sets the timer between 1.5 and 3.75 s.
constexpr float WIELD_SOUND_STEP = 0.25f;
// After a reload the spread is wider: 1.5 to 6 s.
constexpr float RELOAD_SOUND_STEP = 0.5f;
// Blood splashes are drawn this much larger than the effect's own size.
constexpr float BLOOD_BLOB_SCALE = 1.5f;
// A splash of a surviving hit stands this far toward the attacker.
constexpr float BLOOD_BLOB_SHIFT = 0.4f;
// Each level adds half a percent of damage.
constexpr float DAMAGE_PER_LEVEL = 0.005f;

// The upper bound of Range is excluded, as PlayRandom also relies on when it indexes its list, so
// at most nine steps are added.
float AttackSoundDelay(float step) {
    return ATTACK_SOUND_BASE + step * static_cast<float>(engine::World::Current()->Rng().Range(0, 10));
}

// Decides only whether blood is shown; damage, death and the hit point message go ahead for other
// kinds of hit as well.
bool IsBasicAttack(const DamageType& type) {
    return type.Include({DamageType::FLAGS::BASIC, DamageType::FLAGS::ATTACK});
}

}  // namespace

HeroBehaviour::HeroBehaviour() = default;
HeroBehaviour::~HeroBehaviour() = default;

void HeroBehaviour::DescribeFields(engine::FieldList<HeroBehaviour>& f) {
    f.Inherit<UnitBehaviour>().Add("boneRotate", &HeroBehaviour::boneRotate);
}

// --- Accessors ----------------------------------------------------------------------------

WeaponAttribute* HeroBehaviour::CurrentWeapon() const {
    return currentWeapon.Get();
}

WeaponReloadAbilityBehaviour* HeroBehaviour::ReloadAbility() const {
    return abiReload.Get();
}

HeroAttribute* HeroBehaviour::HeroRecord() const {
    return heroAttribute.Get();
}

float HeroBehaviour::ContactHeight() const {
    const engine::Collider* contact = cldContact.Get();
    return contact != nullptr ? contact->WorldBounds().Size().y : 0.0f;
}

// Without a weapon in hand the width falls back to the height of the contact collider, and to 0
// when there is no collider either.
float HeroBehaviour::WeaponAttackWidth() const {
    const WeaponAttribute* weapon = CurrentWeapon();
    return weapon != nullptr ? weapon->CheckBoxWidth() : ContactHeight();
}

float HeroBehaviour::WeaponHitWidth() const {
    const WeaponAttribute* weapon = CurrentWeapon();
    return weapon != nullptr ? weapon->HitBoxWidth() : ContactHeight();
}

// Gives -1 when there is no skeleton to ask. The result can be stored unchecked, because BoneWorld
// and AimBones both test the range before they use an index.
int HeroBehaviour::BoneIndex(std::string_view name) const {
    const engine::SkeletonAnimator* animator = skeletonAnimator.Get();
    const engine::SkeletonPose* pose = animator != nullptr ? animator->Pose() : nullptr;
    return pose != nullptr ? pose->Model().BoneIndex(name) : -1;
}

// A bone's place in the world: the skeleton is posed in world units in the plane; the depth
// is the hero's.
engine::Vec3 HeroBehaviour::BoneWorld(int index) const {
    const engine::SkeletonAnimator* animator = skeletonAnimator.Get();
    engine::SkeletonPose* pose = animator != nullptr ? animator->Pose() : nullptr;
    // A missing skeleton or bone yields the hero's own position, so a weapon without a muzzle bone
    // launches from there.
    if (pose == nullptr || index < 0 || index >= pose->BoneCount()) {
        return Owner()->WorldPosition();
    }
    const engine::Vec2 p = pose->BoneAt(index).WorldPosition();
    return {p.x, p.y, Owner()->WorldPosition().z};
}

// --- Set-up -------------------------------------------------------------------------------

void HeroBehaviour::Construct() {
    UnitBehaviour::Construct();
    heroAttribute = Owner()->FindComponent<HeroAttribute>();
    animIdle = "idle_1";
    animStunned = "stun";
    animDeath = "dead";
    HeroAttribute* record = heroAttribute.Get();
    if (record == nullptr) {
        engine::Log::Error("Hero has no HeroAttribute", OwnerPath());
        // Leaving here also skips the DispatchReady call queued at the end, and Tick does nothing
        // while the hero is not ready. The missing reload ability below ends set-up the same way.
        return;
    }
    record->Build();

    bone = BoneIndex("dieukhien");
    bone2 = BoneIndex("eff_dieukhien");
    boneAbilityOffset = BoneIndex("off_skill");
    if (engine::SkeletonAnimator* animator = skeletonAnimator.Get()) {
        // The hook reads boneRotate whenever it is called, so changing that field is enough to
        // turn both bones; nothing has to be registered again.
        animator->SetPoseHook([this](engine::SkeletonPose& pose) { AimBones(pose); });
    }

    // weaponIndex counts the entries of this list, not the children of the node: a child without a
    // WeaponAttribute takes no place. All weapons start inactive, and WieldWeapon activates the
    // chosen one.
    weapons.clear();
    if (const engine::SceneObject* node = Owner()->FindChild("Weapons")) {
        for (size_t i = 0; i < node->ChildCount(); ++i) {
            engine::SceneObject* child = node->Child(i);
            if (auto* weapon = child->FindComponent<WeaponAttribute>()) {
                weapon->Build();
                weapons.emplace_back(weapon);
                child->SetActive(false);
            }
        }
    }

    const engine::SceneObject* reloadNode = Owner()->Find("Abilities/Reload");
    abiReload = reloadNode != nullptr
                    ? reloadNode->FindComponent<WeaponReloadAbilityBehaviour>()
                    : nullptr;
    if (WeaponReloadAbilityBehaviour* reload = abiReload.Get()) {
        // The end of the cooldown is what fills the weapon: this listener leads through
        // ReloadFinished to OnReloadComplete.
        reload->OnCooldownFinish.AddListener(
            ActorAbilityBehaviour::FinishEvent::Handler::Bind(this,
                                                              &HeroBehaviour::ReloadFinished));
    } else {
        engine::Log::Error("Hero has no WeaponReloadAbilityBehaviour at Abilities/Reload",
                           OwnerPath());
        return;
    }

    if (const engine::SceneObject* sounds = Owner()->FindChild("Sounds")) {
        if (const engine::SceneObject* death = sounds->FindChild("Death")) {
            sndDeath = death->FindComponent<engine::AudioSource>();
        }
        if (const engine::SceneObject* change = sounds->FindChild("ChangeWeapon")) {
            sndChangeWeapon = change->FindComponent<engine::AudioSource>();
        }
        for (size_t i = 0; i < sounds->ChildCount(); ++i) {
            const engine::SceneObject* child = sounds->Child(i);
            auto* source = child->FindComponent<engine::AudioSource>();
            if (source == nullptr) {
                continue;
            }
            // The two name tests are independent, so a child whose name contains both words joins
            // both lists. Children without an audio source have been skipped by now.
            if (child->Name().find("Melee") != std::string::npos) {
                audAttackMelee.emplace_back(source);
            }
            if (child->Name().find("Fire") != std::string::npos) {
                audAttackRanged.emplace_back(source);
            }
        }
    }

    facing = GameConstants::ACTOR_FACING::RIGHT;
    OwnerWorld()->CallLater(this, "DispatchReady", 0.0f, [this] { DispatchReady(); });
}

// Both bones get the same angle; an index outside the skeleton is passed over.
void HeroBehaviour::AimBones(engine::SkeletonPose& pose) const {
    for (int index : {bone, bone2}) {
        if (index >= 0 && index < pose.BoneCount()) {
            pose.BoneAt(index).SetRotation(boneRotate);
        }
    }
}

// --- Weapons ------------------------------------------------------------------------------

void HeroBehaviour::WieldWeapon(int32_t increase) {
    timeNextAttackSound = AttackSoundDelay(WIELD_SOUND_STEP);
    const auto count = static_cast<int32_t>(weapons.size());
    if (count == 0) {
        engine::Log::Warning("Hero has no weapon to wield", OwnerPath());
        return;
    }
    // Any step wraps over the count, so a step of two on three weapons lands on a weapon.
    weaponIndex = ((weaponIndex + increase) % count + count) % count;

    WeaponAttribute* old = currentWeapon.Get();
    // With a single weapon the old and the new one are the same object. It is switched off here
    // and on again below, so the deactivation has to come first.
    if (old != nullptr) {
        old->Owner()->SetActive(false);
    }
    WeaponReloadAbilityBehaviour* reload = abiReload.Get();
    if (reload != nullptr && reload->InCooldown()) {
        // The reload keeps counting; it fills whatever weapon is in hand when it ends.
        EmptyTrack(SKELETON_SIDE, 0.0f);
        if (engine::TrackPlayback* side = Tracks() != nullptr ? Tracks()->Current(SKELETON_SIDE)
                                                               : nullptr) {
            side->SetTimeScale(1.0f);
        }
    }
    // The first weapon taken in hand makes no change sound, as nothing was put away for it.
    if (old != nullptr) {
        PlaySound(sndChangeWeapon.Get());
    }

    WeaponAttribute* weapon = weapons[static_cast<size_t>(weaponIndex)].Get();
    currentWeapon = weapon;
    weapon->Owner()->SetActive(true);
    // The muzzle bone is named after the skin: a skin "a" looks for "a_off_fire". The index
    // belongs to this weapon and has to be looked up again at each change, or LaunchOffset would
    // use the old muzzle.
    boneLaunchOffset = BoneIndex(weapon->skeletonSkin + "_off_fire");
    // One reload ability serves all weapons, so it takes over the animation, duration and sound of
    // the one in hand. StartReload reads the animation from the ability and would otherwise play
    // that of the previous weapon.
    if (reload != nullptr) {
        reload->castAnimation = weapon->animReload;
        reload->cooldown = weapon->reloadTime;
        reload->ChanceAudioClip(weapon->soundReload.asset);
    }
    if (engine::SkeletonAnimator* animator = skeletonAnimator.Get()) {
        if (engine::SkeletonPose* pose = animator->Pose()) {
            pose->UseSkin(weapon->skeletonSkin);
            // The order matters: the skin is chosen first, the slots are reset under it, and
            // applying the tracks then lays the playing animations over the reset slots.
            pose->ResetSlots();
            if (Tracks() != nullptr) {
                Tracks()->Apply();
            }
        }
    }
    SendAttributeChange(4, EventValue(weapon->Owner()->Name()), EventValue(!weapon->IsMelee()));
    SendAmmunition();
    // SetAltState ignores a request for the state it already holds, so the reset comes first to
    // let the idle branch run. A hero who is dead, stunned or casting keeps his alternate state.
    if (CanAct()) {
        ResetAltState().SetAltState(STATE::IDLE);
    }
}

// Only asks for the attack; the shot itself leaves at the animation's cue, where AttackLaunch also
// tests stun and disarm. While the alternate state is already ATTACK a further call changes
// nothing, which is why Tick and OnReloadComplete reset it before calling again.
void HeroBehaviour::Attack() {
    const WeaponAttribute* weapon = CurrentWeapon();
    if (weapon == nullptr || !weapon->CanAttack() || timeNextShot > 0.0f) {
        return;
    }
    if (const WeaponReloadAbilityBehaviour* reload = abiReload.Get();
        reload != nullptr && reload->InCooldown()) {
        return;
    }
    SetAltState(STATE::ATTACK);
}

void HeroBehaviour::StartReload() {
    WeaponReloadAbilityBehaviour* reload = abiReload.Get();
    WeaponAttribute* weapon = CurrentWeapon();
    if (reload == nullptr) {
        return;
    }
    // The cast starts the cooldown, so the weapon is filled even if no animation can be shown. The
    // checks after it concern the animation alone, and a reload time of 0 must not reach the
    // division below.
    reload->Cast();
    engine::AnimationTracks* tracks = Tracks();
    if (tracks == nullptr || weapon == nullptr || weapon->reloadTime <= 0.0f) {
        return;
    }
    // The reload animation is stretched to last exactly the reload time.
    const float duration = tracks->Duration(reload->castAnimation);
    if (engine::TrackPlayback* entry = PlayAnimation(SKELETON_SIDE, reload->castAnimation, false)) {
        // An animation of 3 s with a reload time of 1.5 s runs at scale 2; one of 1 s with a
        // reload time of 2 s runs at 0.5.
        entry->SetTimeScale(duration / weapon->reloadTime);
    }
}

void HeroBehaviour::ReloadFinished(ActorAbilityBehaviour&) {
    OnReloadComplete();
}

void HeroBehaviour::OnReloadComplete() {
    // The value -1 means the ranged shout has been used up. Only then is a new delay drawn; a
    // timer still counting, or already at 0, is left as it is.
    if (timeNextAttackSound == -1.0f) {
        timeNextAttackSound = AttackSoundDelay(RELOAD_SOUND_STEP);
    }
    if (engine::AnimationTracks* tracks = Tracks()) {
        tracks->SetTimeScale(1.0f);
    }
    // The weapon is filled before Attack is called below, because Attack first asks it whether it
    // can attack.
    if (WeaponAttribute* weapon = CurrentWeapon()) {
        weapon->Reload();
        SendAmmunition();
    }
    // A hero still in the attack state resumes firing as soon as the reload ends. Otherwise the
    // reload animation is faded off the side track.
    if (stateAlt == STATE::ATTACK) {
        ResetAltState();
        Attack();
    } else {
        EmptyTrack(SKELETON_SIDE, SIDE_TRACK_MIX);
    }
}

// --- State machine ------------------------------------------------------------------------

bool HeroBehaviour::CanAct() const {
    if (isStunned > 0 || !IsAlive()) {
        return false;
    }
    // ABILITY is listed, yet a casting hero cannot act: SetState also puts ABILITY in stateAlt for
    // the length of the cast. NONE is missing from the list, so a hero in the victory pose cannot
    // act either.
    const bool mainActs = state == STATE::IDLE || state == STATE::MOVE ||
                          state == STATE::ATTACK || state == STATE::ABILITY;
    return mainActs && stateAlt != STATE::ABILITY;
}

bool HeroBehaviour::CanAttack() const {
    const WeaponAttribute* weapon = CurrentWeapon();
    return weapon != nullptr && weapon->CanAttack() && isDisarmed == 0 && CanAct();
}

// Changes the arms' layer only and leaves the main state alone. It does not ask whether the change
// is allowed; callers test CanAct or the weapon first where that matters. States without a case
// are stored and start no animation.
void HeroBehaviour::SetAltState(STATE nState) {
    if (nState == stateAlt) {
        return;
    }
    stateAlt = nState;
    WeaponAttribute* weapon = CurrentWeapon();
    WeaponReloadAbilityBehaviour* reload = abiReload.Get();
    switch (nState) {
        case STATE::DEATH:
            EmptyTrack(SKELETON_SIDE, 0.0f);
            timeNextShot = 0.0f;
            if (reload != nullptr) {
                reload->Refresh();
            }
            break;
        case STATE::ATTACK: {
            if (weapon == nullptr) {
                break;
            }
            // The variant is chosen once, by whether the hero is walking when the attack starts.
            // The name is kept because AnimationCompleteHandler recognises the end of the attack
            // by it.
            animAttack = state == STATE::MOVE ? weapon->AnimationAttackAlt()
                                              : weapon->AnimationAttack();
            const engine::AnimationTracks* tracks = Tracks();
            const float duration = tracks != nullptr ? tracks->Duration(animAttack) : 0.0f;
            // The interval follows from attacks per second: a speed of 4 gives 0.25 s. An attack
            // animation of 0.5 s then runs at scale 2, while one of 0.2 s keeps scale 1. A speed
            // of 0 gives no interval, and Tick does not repeat the attack.
            timeNextShot = weapon->attackSpeed > 0.0f ? 1.0f / weapon->attackSpeed : 0.0f;
            // An attack longer than the shot interval is sped up to fit it.
            if (engine::TrackPlayback* entry = PlayAnimation(SKELETON_SIDE, animAttack, false)) {
                entry->SetTimeScale(duration > timeNextShot && timeNextShot > 0.0f
                                        ? duration / timeNextShot
                                        : 1.0f);
            }
            if (weapon->IsMelee()) {
                PlaySound(weapon->AttackSound());
                PlayRandom(audAttackMelee);
            } else if (timeNextAttackSound == 0.0f) {
                // Melee weapons shout with every swing, ranged ones only when the timer stands at
                // exactly 0. Setting -1 silences further shots until a reload, a weapon change or
                // a restart draws a new delay.
                PlayRandom(audAttackRanged);
                timeNextAttackSound = -1.0f;
            }
            // Stays set until the attack animation completes, so that a return to IDLE in the
            // meantime does not cut the animation off.
            animAttackStarted = true;
            break;
        }
        case STATE::IDLE:
            // A running attack or reload animation is left to play out; AnimationCompleteHandler
            // or OnReloadComplete empties the track afterwards.
            if (!animAttackStarted && (reload == nullptr || !reload->InCooldown())) {
                EmptyTrack(SKELETON_SIDE, SIDE_TRACK_MIX);
            }
            break;
        default:
            break;
    }
}

void HeroBehaviour::SetState(STATE nState) {
    if (nState == state) {
        return;
    }
    // Leaving a cast is an interruption only while castingTransition is not 0. UpdateAbility
    // zeroes it before its own change to IDLE, so a finished cast is not stopped as well. It is
    // also zeroed here before StopCast, so a state change made from within that call would not
    // stop the cast twice.
    if (state == STATE::ABILITY) {
        if (castingTransition != 0) {
            castingTransition = 0;
            if (ActorAbilityBehaviour* casting = castingAbility.Get()) {
                casting->StopCast();
            }
        }
        stateAlt = STATE::IDLE;
        castingAbility = nullptr;
    }
    // A hero without life accepts only the death and removal states, so a late move or idle
    // request cannot raise the body.
    if (!IsAlive() && nState != STATE::DEATH && nState != STATE::REMOVE) {
        return;
    }
    state = nState;
    switch (nState) {
        case STATE::IDLE:
            PlayAnimation(SKELETON_MAIN, isStunned > 0 ? animStunned : animIdle, true);
            break;
        case STATE::MOVE:
            // The state becomes MOVE even when the hero cannot move at the moment; UpdateMove
            // starts the walk animation once he can.
            if (CanMove()) {
                PlayAnimation(SKELETON_MAIN, animMove, true);
            }
            break;
        case STATE::ABILITY:
            // The side track is emptied so that no attack or reload plays over the cast.
            // castingAbility has to be set before this state is entered, since both animations are
            // read from it.
            stateAlt = STATE::ABILITY;
            EmptyTrack(SKELETON_SIDE, 0.0f);
            if (ActorAbilityBehaviour* casting = castingAbility.Get()) {
                PlayAnimation(SKELETON_MAIN, casting->castAnimation, false);
                if (!casting->backswingAnimation.empty()) {
                    QueueAnimation(SKELETON_MAIN, casting->backswingAnimation, false);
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

void HeroBehaviour::Die() {
    // Keeps the death sound and the base class's death handling from running again for a body
    // already down.
    if (state == STATE::DEATH || state == STATE::REMOVE) {
        return;
    }
    PlaySound(sndDeath.Get());
    UnitBehaviour::Die();
}

void HeroBehaviour::IdleVictory() {
    // The states are written directly because SetState(IDLE) would start the idle loop. With NONE
    // in both, CanAct refuses and attacks are not launched until another state is set.
    state = STATE::NONE;
    stateAlt = STATE::NONE;
    EmptyTrack(SKELETON_SIDE, 0.0f);
    PlayAnimation(SKELETON_MAIN, "victory", true);
}

void HeroBehaviour::RefreshStatus() {
    timeNextAttackSound = AttackSoundDelay(WIELD_SOUND_STEP);
    ClearBuffs();
    for (const auto& weapon : weapons) {
        if (WeaponAttribute* w = weapon.Get()) {
            w->Reload();
        }
    }
    if (HeroAttribute* record = heroAttribute.Get()) {
        record->hitPoint = record->dataHitpoint.maxValue;
        SendHitPoints();
    }
    // Items get their charges back, while the skills further down are refreshed through their own
    // method. A hero who lacks one of these nodes is simply passed over.
    for (const char* path : {"Abilities/ItemHeal", "Abilities/ItemGrenade"}) {
        if (const engine::SceneObject* node = Owner()->Find(path)) {
            if (auto* item = node->FindComponent<ActorAbilityBehaviour>()) {
                item->currentCharges = item->maximumCharges;
            }
        }
    }
    for (const char* path : {"Abilities/Skill01", "Abilities/Skill02", "Abilities/Skill03"}) {
        if (const engine::SceneObject* node = Owner()->Find(path)) {
            if (auto* skill = node->FindComponent<ActorAbilityBehaviour>()) {
                skill->Refresh();
            }
        }
    }
    RenewPassives();
    animAttackStarted = false;
    nextWeaponIndex = -1;
    if (WeaponAttribute* weapon = CurrentWeapon()) {
        weapon->Reload();
    }
}

// The passives gave themselves up when the hero last died, and nothing else takes them up
// again: without this a restarted battle would be fought without them.
void HeroBehaviour::RenewPassives() {
    const engine::SceneObject* abilities = Owner()->FindChild("Abilities");
    if (abilities == nullptr) {
        return;
    }
    // Only direct children of the Abilities node are reached; a passive nested deeper is not
    // renewed.
    for (size_t i = 0; i < abilities->ChildCount(); ++i) {
        if (auto* passive = abilities->Child(i)->FindComponent<ActorPassiveAbilityBehaviour>()) {
            passive->Renew();
        }
    }
}

// --- Animation notices --------------------------------------------------------------------

void HeroBehaviour::AnimationEventHandler(engine::TrackPlayback&,
                                          const engine::KeyframeAnimation::Cue& event) {
    // The weapon fires at this cue, not when the attack begins. If the attack state was left
    // before the cue came, the animation may still be running but no shot leaves.
    if (event.name == "attack_point" && stateAlt == STATE::ATTACK) {
        AttackLaunch();
    }
}

void HeroBehaviour::AnimationCompleteHandler(engine::TrackPlayback& entry) {
    if (entry.Track() == SKELETON_SIDE && entry.AnimationName() == animAttack &&
        animAttackStarted) {
        // The track, the name and the flag together identify the attack that SetAltState began. An
        // empty weapon starts its reload now, after the last attack has played out. A hero still
        // attacking keeps the track for the next shot, which Tick starts.
        animAttackStarted = false;
        const WeaponAttribute* weapon = CurrentWeapon();
        if (weapon != nullptr && weapon->NeedReload()) {
            StartReload();
        } else if (stateAlt != STATE::ATTACK && stateAlt != STATE::DEATH) {
            EmptyTrack(SKELETON_SIDE, SIDE_TRACK_MIX);
        }
    } else if (entry.Track() == SKELETON_MAIN && entry.AnimationName() == animDeath &&
               state == STATE::DEATH) {
        // Sent when the falling animation has finished, not at the moment the hit points run out,
        // so the fall is seen to its end first.
        if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
            events->DispatchEvent("Death", {EventValue(static_cast<engine::Component*>(this))});
        }
    }
}

// --- Frames -------------------------------------------------------------------------------

void HeroBehaviour::Tick() {
    if (!ready) {
        return;
    }
    UnitBehaviour::Tick();
    const float delta = OwnerWorld()->Time().Delta();
    // The interval runs down even when the attack has been let go, so quick repeated presses
    // cannot fire faster than the weapon allows. Time past zero is not carried over: with frames
    // of 0.1 s, an interval of 0.25 s is over at the third frame, after 0.3 s.
    if (timeNextShot > 0.0f) {
        timeNextShot -= delta;
        if (timeNextShot <= 0.0f && stateAlt == STATE::ATTACK) {
            ResetAltState();
            Attack();
        }
    }
    const WeaponAttribute* weapon = CurrentWeapon();
    const WeaponReloadAbilityBehaviour* reload = abiReload.Get();
    // Covers an empty weapon outside an attack, for example one just taken in hand. During an
    // attack the reload waits for AnimationCompleteHandler, so the last attack is not cut short.
    if (stateAlt != STATE::ATTACK && weapon != nullptr && weapon->NeedReload() &&
        reload != nullptr && !reload->InCooldown()) {
        StartReload();
    }
    if (timeNextBloodEffect > 0.0f) {
        timeNextBloodEffect -= delta;
    }
}

void HeroBehaviour::UpdateAttack() {
    if (timeNextAttackSound > 0.0f) {
        // The clamp has to land on exactly 0, because SetAltState compares with 0 to let the shout
        // through. The used-up mark of -1 is not counted and stays.
        timeNextAttackSound =
            std::max(timeNextAttackSound - OwnerWorld()->Time().Delta(), 0.0f);
    }
}

// --- Movement -----------------------------------------------------------------------------

void HeroBehaviour::MoveToward(const engine::Vec3& direction) {
    // The walk is chosen by the velocity before this call: the change shows one call later.
    const WeaponAttribute* weapon = CurrentWeapon();
    std::string walk;
    if (vectMove.x < 0.0f) {
        walk = weapon != nullptr ? weapon->AnimationWalkBack() : "";
        // A weapon that names no walk of its own, or no weapon at all, leaves the hero with the
        // default walk.
        if (walk.empty()) {
            walk = ANIM_WALK_BACK;
        }
    } else {
        walk = weapon != nullptr ? weapon->AnimationWalk() : "";
        if (walk.empty()) {
            walk = ANIM_WALK;
        }
    }
    // SetState ignores a state already held. Clearing it lets the next change to MOVE start the
    // new walk instead of keeping the old one.
    if (walk != animMove) {
        animMove = walk;
        state = STATE::NONE;
    }
    UnitBehaviour::MoveToward(direction);
}

void HeroBehaviour::UpdateMove() {
    // A blocked hero stays where he is for this frame; the whole step is dropped, not shortened to
    // the gap that is left.
    if (!CanMove() || !CheckMovable()) {
        return;
    }
    if (engine::AnimationTracks* tracks = Tracks()) {
        const engine::TrackPlayback* main = tracks->Current(SKELETON_MAIN);
        // Restarts the walk when the track is empty, fading out or playing something else, as
        // after MOVE was entered while the hero could not move.
        if (main == nullptr || main->IsFadeOut() || main->AnimationName() != animMove) {
            PlayAnimation(SKELETON_MAIN, animMove, true);
        }
    }
    UnitBehaviour::UpdateMove();
}

void HeroBehaviour::ScanPath(const engine::Vec3& next) {
    // The list holds the result of the latest scan only. Both forms of CheckMovable read it right
    // after the call.
    listBlocks.clear();
    const float rotation = facing == GameConstants::ACTOR_FACING::RIGHT ? 0.0f : 180.0f;
    ActorHelpers::PathScanCollider(listBlocks, this, cldContact.Get(), next, rotation,
                                   TargetCategory(GameConstants::PATHING_ALLIES_CATEGORY));
}

bool HeroBehaviour::CheckMovable() {
    if (cldContact.Get() == nullptr) {
        return true;
    }
    // Tests the place the hero would reach in this frame: at a speed of 2 and a frame of 0.05 s,
    // that is 0.1 ahead of him. Without a contact collider nothing can block him.
    ScanPath(Owner()->WorldPosition() + vectMove * OwnerWorld()->Time().Delta());
    return listBlocks.empty();
}

bool HeroBehaviour::CheckMovable(engine::Vec3& normal) {
    normal = engine::Vec3{};
    const engine::Collider* contact = cldContact.Get();
    if (contact == nullptr) {
        return true;
    }
    ScanPath(Owner()->WorldPosition() + vectMove * OwnerWorld()->Time().Delta());
    if (listBlocks.empty()) {
        return true;
    }
    // Only the first blocker found supplies the normal, flattened into the plane. When the way is
    // free the normal stays zero.
    const engine::ColliderGap gap = listBlocks.front()->DistanceTo(*contact);
    normal = engine::Vec3{gap.normal.x, gap.normal.y, 0.0f};
    return false;
}

// --- Abilities ----------------------------------------------------------------------------

void HeroBehaviour::CastNow(ActorAbilityBehaviour* ability) {
    ability->Cast();
    if (ability == abiReload.Get()) {
        // Cast already started the cooldown; the arms play the reload over it.
        WeaponAttribute* weapon = CurrentWeapon();
        engine::AnimationTracks* tracks = Tracks();
        // The same stretching as in StartReload, needed here because a reload asked for as an
        // ability does not pass through that method.
        if (tracks != nullptr && weapon != nullptr && weapon->reloadTime > 0.0f) {
            const float duration = tracks->Duration(ability->castAnimation);
            if (engine::TrackPlayback* entry =
                    PlayAnimation(SKELETON_SIDE, ability->castAnimation, false)) {
                entry->SetTimeScale(duration / weapon->reloadTime);
            }
        }
    }
}

void HeroBehaviour::CastAbility(ActorAbilityBehaviour* ability) {
    // An item with no use left is not cast at all: no animation, no cooldown.
    if (ability == nullptr || !ability->CanBeUsed()) {
        return;
    }
    // An ability cast at once never enters the ABILITY state: movement goes on, and
    // UpdateAbility's event, with its chance to cancel, is skipped.
    if (ability->castingTime == ActorAbilityBehaviour::CAST_AT_ONCE) {
        CastNow(ability);
        return;
    }
    // The ability is stored before the state change, which reads its animations. castingTransition
    // then tells UpdateAbility where the cast stands: 0 is no cast, 1 counts down the casting time
    // and 2 the channel time.
    castingAbility = ability;
    SetState(STATE::ABILITY);
    castingTransition = 1;
    timeAbilityTransition = ability->castingTime;
}

void HeroBehaviour::CastAbility(ActorAbilityBehaviour* ability, const engine::Vec3& targetPoint) {
    // An item with no use left is not cast at all: no animation, no cooldown.
    if (ability == nullptr || !ability->CanBeUsed()) {
        return;
    }
    if (ability->castingTime == ActorAbilityBehaviour::CAST_AT_ONCE) {
        ability->CastGround(targetPoint);
        return;
    }
    castingAbility = ability;
    // The point is fixed when the cast is ordered and used when the casting time has run out.
    castTargetPoint = targetPoint;
    SetState(STATE::ABILITY);
    castingTransition = 1;
    timeAbilityTransition = ability->castingTime;
}

void HeroBehaviour::CastAbility(ActorAbilityBehaviour* ability, ActorBehaviour* targetActor) {
    // An item with no use left is not cast at all: no animation, no cooldown.
    if (ability == nullptr || !ability->CanBeUsed()) {
        return;
    }
    if (ability->castingTime == ActorAbilityBehaviour::CAST_AT_ONCE) {
        ability->CastTarget(targetActor);
        return;
    }
    castingAbility = ability;
    // The target is kept as a reference and asked for again when the casting time ends, both for
    // the event and for the cast itself.
    castTargetActor = targetActor;
    SetState(STATE::ABILITY);
    castingTransition = 1;
    timeAbilityTransition = ability->castingTime;
}

void HeroBehaviour::UpdateAbility() {
    ActorAbilityBehaviour* ability = castingAbility.Get();
    const float delta = OwnerWorld()->Time().Delta();
    using CAST_TYPE = ActorAbilityBehaviour::CAST_TYPE;
    if (castingTransition == 1) {
        // If the ability has gone during the casting time, the cast ends without any call to it.
        if (ability == nullptr) {
            castingTransition = 0;
            SetState(STATE::IDLE);
            return;
        }
        timeAbilityTransition -= delta;
        if (timeAbilityTransition > 0.0f) {
            return;
        }
        std::shared_ptr<ActorAbilityEventData> record;
        switch (ability->castType) {
            case CAST_TYPE::INSTANT:
                record = ActorAbilityEventData::CreateInstant(this, ability);
                break;
            case CAST_TYPE::UNIT_TARGET:
                record = ActorAbilityEventData::CreateTarget(this, ability, castTargetActor.Get());
                break;
            case CAST_TYPE::GROUND_TARGET:
                record = ActorAbilityEventData::CreatePoint(this, ability, castTargetPoint);
                break;
        }
        if (record == nullptr) {
            return;
        }
        // Listeners can cancel the cast at the last moment, before the ability takes effect. They
        // may also have changed the hero's state, so castingAbility is read afresh before it is
        // stopped.
        DispatchEvent("CastAbility", *record);
        if (record->Cancelled()) {
            if (ActorAbilityBehaviour* still = castingAbility.Get()) {
                still->StopCast();
            }
            castingTransition = 0;
            SetState(STATE::IDLE);
            return;
        }
        switch (ability->castType) {
            case CAST_TYPE::INSTANT:
                ability->Cast();
                break;
            case CAST_TYPE::UNIT_TARGET:
                ability->CastTarget(castTargetActor.Get());
                break;
            case CAST_TYPE::GROUND_TARGET:
                ability->CastGround(castTargetPoint);
                break;
        }
        // The channel is counted from the next call on, so even a channel time of 0 finishes one
        // update after the cast.
        castingTransition = 2;
        timeAbilityTransition = ability->channelTime;
    } else if (castingTransition == 2) {
        timeAbilityTransition -= delta;
        if (timeAbilityTransition <= 0.0f) {
            if (ability != nullptr) {
                ability->FinishCast();
            }
            // Zeroed before the state change, so that SetState does not take the finished cast for
            // an interrupted one and stop it.
            castingTransition = 0;
            SetState(STATE::IDLE);
        }
    }
}

// --- Buffs and level ----------------------------------------------------------------------

void HeroBehaviour::ApplyBuff(ActorBuffBehaviour* buff) {
    UnitBehaviour::ApplyBuff(buff);
    if (buff != nullptr) {
        SendAttributeChange(6, EventValue(buff->id), EventValue(true));
    }
}

void HeroBehaviour::DeApplyBuff(ActorBuffBehaviour* buff) {
    UnitBehaviour::DeApplyBuff(buff);
    if (buff != nullptr) {
        SendAttributeChange(6, EventValue(buff->id), EventValue(false));
    }
}

uint8_t HeroBehaviour::Level() const {
    const HeroAttribute* record = heroAttribute.Get();
    return record != nullptr ? record->level : 0;
}

void HeroBehaviour::SetLevel(uint8_t value) {
    UnitBehaviour::SetLevel(value);
    // Sent after the base class has taken the level, so the figures are those that hold after the
    // change.
    SendHitPoints();
}

// --- Combat values ------------------------------------------------------------------------

float HeroBehaviour::AttackRange() const {
    const WeaponAttribute* weapon = CurrentWeapon();
    return weapon != nullptr ? weapon->attackRange : 0.0f;
}

float HeroBehaviour::AttackDamage() const {
    const HeroAttribute* record = heroAttribute.Get();
    const WeaponAttribute* weapon = CurrentWeapon();
    if (record == nullptr || weapon == nullptr) {
        return 0.0f;
    }
    // Half the attack power raises the minimum and two thirds raise the maximum. With power 30, a
    // weapon of 10 to 20 and level 20, the range is 25 to 40, and the level factor of 1.1 makes it
    // 27.5 to 44. Each call rolls anew.
    const float power = record->attackPower;
    const FloatRange range(weapon->attackDamage.min + power * 0.5f,
                           power / 1.5f + weapon->attackDamage.max);
    return range.Random() * (1.0f + static_cast<float>(record->level) * DAMAGE_PER_LEVEL);
}

float HeroBehaviour::ArmorReductionOf(float a) {
    float reduction = MAX_ARMOR_REDUCTION;
    if (a <= 20.0f) {
        reduction = a * 0.01f;
    } else if (a <= 120.0f) {
        reduction = 0.2f + (a - 20.0f) * 0.0025f;
    } else if (a <= 420.0f) {
        reduction = 0.45f + (a - 120.0f) * 0.001f;
    }
    return std::min(reduction, MAX_ARMOR_REDUCTION);
}

float HeroBehaviour::ArmorReduction() const {
    const HeroAttribute* record = heroAttribute.Get();
    return record != nullptr ? ArmorReductionOf(record->armor) : 0.0f;
}

engine::Vec3 HeroBehaviour::LaunchOffset() const {
    return BoneWorld(boneLaunchOffset);
}

engine::Vec3 HeroBehaviour::AbilityLaunchOffset() const {
    return BoneWorld(boneAbilityOffset);
}

// --- Damage intake ------------------------------------------------------------------------

void HeroBehaviour::TakeDamageHandler(ActorEventData& eventData) {
    // One death per life: a blow on the falling body changes nothing and tells no one.
    HeroAttribute* record = heroAttribute.Get();
    if (record == nullptr || !IsAlive() || state == STATE::DEATH || state == STATE::REMOVE) {
        return;
    }
    auto& hit = static_cast<ActorDamageEventData&>(eventData);
    // When this returns false the hit ends here, with no blood and no hit point message.
    if (!TakeReducedDamage(hit, record->hitPoint)) {
        return;
    }
    const bool basic = IsBasicAttack(hit.DamageType());
    const engine::Vec3 here = Owner()->WorldPosition();
    if (basic) {
        TakeBloodEffect(static_cast<int32_t>(SpecialEffectPool::PROFILE::RED_BLOOD), here, 1.0f,
                        true);
    }
    if (record->hitPoint == 0.0f) {
        if (basic) {
            TakeBloodEffect(static_cast<int32_t>(SpecialEffectPool::PROFILE::RED_BLOOD_BLOB2),
                            here, BLOOD_BLOB_SCALE, false);
        }
        Die();
    } else if (timeNextBloodEffect <= 0.0f) {
        // The pause starts with any surviving hit, including one that is not a basic attack and
        // shows no splash. The blood on the chest is not subject to it.
        timeNextBloodEffect = BLOOD_EFFECT_COOLDOWN;
        if (basic) {
            const ActorBehaviour* attacker = hit.Source();
            // A hero at x = 3 struck from the left gets the splash at 2.6. A hit without an
            // attacker counts as coming from the right, giving 3.4.
            const bool fromLeft =
                attacker != nullptr && attacker->Owner()->WorldPosition().x < here.x;
            const engine::Vec3 splash = here + engine::Vec3{fromLeft ? -BLOOD_BLOB_SHIFT
                                                                     : BLOOD_BLOB_SHIFT,
                                                            0.0f, 0.0f};
            TakeBloodEffect(static_cast<int32_t>(SpecialEffectPool::PROFILE::RED_BLOOD_BLOB1),
                            splash, BLOOD_BLOB_SCALE, false);
        }
    }
    SendHitPoints();
}

void HeroBehaviour::RestoreDamageHandler(ActorEventData& eventData) {
    // Healing reaches the living only: a potion in the frame of death does not wake the body.
    HeroAttribute* record = heroAttribute.Get();
    if (record == nullptr || !IsAlive() || state == STATE::DEATH || state == STATE::REMOVE) {
        return;
    }
    auto& heal = static_cast<ActorDamageEventData&>(eventData);
    if (HasBuff({BLEED_ID})) {
        // Bleeding halves the healing in the record itself, so listeners to the event below see
        // the halved amount.
        heal.SetDamage(heal.Damage() * 0.5f);
    }
    const float maximum = record->dataHitpoint.maxValue;
    // Healing stops at the maximum: at 90 of 100 hit points, a bleeding hero healed for 30 gains
    // 10 of the remaining 15. The event still carries 15.
    record->hitPoint += std::min(maximum - record->hitPoint, heal.Damage());
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        events->DispatchEvent("RestoreDamage", {EventValue(heal.shared_from_this())});
    }
    SendHitPoints();
}

void HeroBehaviour::TakeBloodEffect(int32_t profile, const engine::Vec3& position, float scale,
                                    bool onChest) {
    SpecialEffectPool* pool = SpecialEffectPool::Instance();
    if (pool == nullptr) {
        return;
    }
    SpecialEffectBehaviour* sfx =
        pool->Take(static_cast<SpecialEffectPool::PROFILE>(profile), position, 0);
    if (sfx == nullptr) {
        return;
    }
    // On the chest the effect follows the hero's reference point and the scale argument is not
    // used.
    if (onChest) {
        sfx->MoveTo(this, "ref_chest", true);
    } else {
        sfx->SetScale(scale);
    }
}

// --- Attack launch ------------------------------------------------------------------------

void HeroBehaviour::AttackLaunch() {
    auto record = ActorEventData::Create(this, "AttackLaunch");
    DispatchEvent("AttackLaunch", *record);
    WeaponAttribute* weapon = CurrentWeapon();
    // Checked after the event, so a stun, disarm or weapon change made by a listener already
    // counts for this shot.
    if (record->Cancelled() || !CanAttack() || weapon == nullptr) {
        return;
    }
    // The weapon sweeps or shoots; the hero lends it his muzzle, aim, damage and targets.
    WeaponAttribute::LaunchContext context;
    context.attacker = this;
    context.muzzle = LaunchOffset();
    context.boneRotate = boneRotate;
    context.damage = AttackDamage();
    context.hitBoxWidth = WeaponHitWidth();
    // Without an attribute record the attack is allowed no targets.
    context.targets = _attribute.Get() != nullptr ? _attribute.Get()->attackTargets
                                                  : TargetCategory::NONE;
    context.listHits = &listHits;
    weapon->Launch(context);
}

// --- Telling the battle screen ------------------------------------------------------------

void HeroBehaviour::SendAttributeChange(int32_t code, EventValue a, EventValue b) {
    // The code tells the receiver how to read the two values: 1 is hit points and their maximum, 3
    // is ammunition current and total, 4 is the weapon's name and true for a ranged one, 6 is a
    // buff's id and true when it was applied.
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        events->DispatchEvent("AttributeChange",
                              {EventValue(static_cast<engine::Component*>(this)),
                               EventValue(code), std::move(a), std::move(b)});
    }
}

void HeroBehaviour::SendHitPoints() {
    if (const HeroAttribute* record = heroAttribute.Get()) {
        SendAttributeChange(1, EventValue(record->hitPoint),
                            EventValue(record->dataHitpoint.maxValue));
    }
}

void HeroBehaviour::SendAmmunition() {
    if (const WeaponAttribute* weapon = CurrentWeapon()) {
        SendAttributeChange(3, EventValue(weapon->ammoCurrent), EventValue(weapon->ammoTotal));
    }
}

void HeroBehaviour::PlaySound(engine::AudioSource* sound) const {
    // Callers pass sounds that Construct may not have found, so a null is an ordinary case and
    // stays silent.
    if (sound == nullptr) {
        return;
    }
    if (SoundManager* sounds = SoundManager::Instance()) {
        sounds->PlaySound(sound);
    }
}

void HeroBehaviour::PlayRandom(const std::vector<engine::Ref<engine::AudioSource>>& sounds) const {
    if (sounds.empty()) {
        return;
    }
    const auto i = static_cast<size_t>(
        OwnerWorld()->Rng().Range(0, static_cast<int32_t>(sounds.size())));
    PlaySound(sounds[i].Get());
}

}  // namespace game
