#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/EnumMember.h"
#include "engine/data/NamedAsset.h"
#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/TargetCategory.h"
#include "game/core/ActorDamageEventData.h"
#include "game/core/FloatRange.h"
#include "game/core/GameConstants.h"
#include "game/core/OneArgEvent.h"
#include "game/defenders/ProjectilePool.h"
#include "game/effects/SpecialEffectPool.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorBehaviour;
class SpecialEffectBehaviour;
class ZombieAttribute;

// One weapon of the hero: a component on a child of the hero's node "Weapons". It holds what
// makes one gun or blade different (skin and animations, reach, cadence, damage, pierce,
// criticals, knock-back, magazine, effects, projectile, sounds) and performs the weapon's part
// of an attack at the hero's "attack_point" cue: a melee sweep in front of the hero, or one
// cartridge and a pooled projectile whose contacts this weapon's HitContactHandler judges.
//
// The weapon record in a hero template (every field optional; defaults in brackets):
//   "skeletonSkin"        string   skin of the hero's skeleton; the muzzle bone is
//                                  skin + "_off_fire"                                   [""]
//   "animAttack"          [string] standing attack animations, one picked per attack    [[]]
//   "animAttackRun"       [string] attack animations while moving                       [[]]
//   "animReload"          string   reload animation                                     [""]
//   "animWalks"           [string] [walk, walk backwards]                               [[]]
//   "attackRange"         float    reach; the shotgun's falloff is measured against it   [1]
//   "attackSpeed"         float    attacks per second                                    [1]
//   "attackWidth"         float    hit box across the lane                             [0.3]
//   "attackDamage"        {"min", "max"}  damage drawn per attack               [{0, 0}]
//   "damageType"          "NONE" | "STRIKE" | "SHOT"  informative                   [NONE]
//   "armorPierce"         float 0..1  share of armour ignored                            [0]
//   "criticalChance"      0..255   percent chance of a critical (a roll 0..99 <= it)     [0]
//   "chanceKnockback"     0..255   percent chance of a knock-back on a normal hit        [0]
//   "knocbackDistances"   [int]    push per zombie size SMALL, MEDIUM, LARGE, in
//                                  hundredths of a unit                                 [[]]
//   "ammoTotal"           0..255   magazine; 0 is a melee weapon                         [0]
//   "reloadTime"          float    seconds                                               [1]
//   "attackWhileRunning"  bool     informative                                       [false]
//   "effectFire"          effect profile name ("SHOTGUN_FIRE") or number; NONE: none  [NONE]
//   "effectHit"           effect profile of the impact                                [NONE]
//   "projectileProfile"   "BULLET_1" | "BULLET_2" | "SHOTGUN_1" | "GRENADE_1" | "ROCK" |
//                         "BEAM_1"                                               [BULLET_1]
//   "projectileType"      "BASIC" (straight) | "BLAST" (curved)                      [BASIC]
//   "projectilePiercing"  bool     projectiles fly on after a hit                    [false]
//   "ammoTimelife"        float    seconds of flight                                     [2]
//   "soundReload"         clip name, given to the reload ability                      [null]
// Sounds are children of the weapon's object with an AudioSource: names containing "Attack"
// (one per attack animation, or any number picked at random), names containing "Hit" (melee
// impacts), and "Critical".
class WeaponAttribute : public engine::Component {
public:
    enum class PROJECTILE_TYPE : uint8_t { BASIC = 0, BLAST = 1, HOMING = 2, INSTANT = 3 };

    // Knock-down levels and durations of the two kinds of knock-back.
    static constexpr uint8_t KNOCK_LEVEL_CRITICAL = 1;
    static constexpr float KNOCK_TIME_CRITICAL = 0.8f;
    static constexpr uint8_t KNOCK_LEVEL_NORMAL = 2;
    static constexpr float KNOCK_TIME_NORMAL = 0.3f;
    // The projectile speed of every hero weapon.
    static constexpr float PROJECTILE_SPEED = 15.0f;
    // How far past the muzzle a melee sweep reaches.
    static constexpr float MELEE_REACH_PAST_MUZZLE = 0.25f;

    // What the hero hands to its weapon at the "attack_point" cue, once it has raised
    // "AttackLaunch" and found that it can attack.
    struct LaunchContext {
        // The hero; the owner of the projectile and the source of every hit.
        ActorBehaviour* attacker = nullptr;
        // World position of the muzzle bone (the hero's LaunchOffset).
        engine::Vec3 muzzle;
        // Rotation of the aim bone in degrees (the hero's boneRotate).
        float boneRotate = 0.0f;
        // One draw of the hero's AttackDamage, used for every target of this attack.
        float damage = 0.0f;
        // The hero's WeaponHitWidth: the height of the projectile's contact box.
        float hitBoxWidth = 0.3f;
        // The hero's attackTargets.
        TargetCategory targets;
        // The hero's reusable hit buffer for melee sweeps; cleared before use.
        ActorHelpers::ActorList* listHits = nullptr;
    };

    WeaponAttribute();
    ~WeaponAttribute() override;

    static void DescribeFields(engine::FieldList<WeaponAttribute>& f);

    // --- Set-up and magazine
    // Fills the magazine and finds the sound children; the hero calls it in its Construct.
    void Build();
    void Reload() { ammoCurrent = ammoTotal; }
    // Uses one cartridge; an empty magazine stays empty.
    void ShotFired();

    bool CanAttack() const { return ammoTotal == 0 || ammoCurrent > 0; }
    bool NeedReload() const { return ammoTotal > 0 && ammoCurrent == 0; }
    bool IsMelee() const { return ammoTotal == 0; }
    virtual float HitBoxWidth() const { return attackWidth; }
    virtual float CheckBoxWidth() const { return attackWidth * 1.5f; }

    // --- Animations; each attack pick also chooses AttackSound
    const std::string& AnimationAttack();
    const std::string& AnimationAttackAlt();
    // animWalks[0] and [1]; empty when the template gives fewer.
    const std::string& AnimationWalk() const;
    const std::string& AnimationWalkBack() const;
    engine::AudioSource* AttackSound() const { return attackSound_.Get(); }
    void SetAttackSound(engine::AudioSource* snd) { attackSound_ = snd; }
    // A random "Hit" child's source, or null.
    engine::AudioSource* HitSound() const;

    // --- Attack
    // The weapon's part of the hero's attack launch: LaunchMelee or LaunchRanged by IsMelee.
    void Launch(const LaunchContext& context);
    // Sweeps a circle from the attacker along its lane to just past the muzzle and strikes
    // each actor met with the same damage (no criticals, no knock-back).
    void LaunchMelee(const LaunchContext& context);
    // Uses a cartridge, shows the muzzle effect and launches a projectile from the pool whose
    // contacts run this weapon's HitContactHandler.
    void LaunchRanged(const LaunchContext& context);
    // The launch data LaunchRanged sends, for a muzzle at `muzzle` above the attacker's
    // ground point.
    ProjectileAttribute::BuildData MakeBuildData(const LaunchContext& context) const;

    // The projectile contact callback: critical, armour pierce, knock-back and hit effect.
    // evt.Data() is the projectile.
    virtual void HitContactHandler(ActorDamageEventData& evt);
    // A random hit slot of a target's skeleton: "ref_head", "ref_chest",
    // "ref_shoulder_left" or "ref_shoulder_right".
    static const char* RandomAttachmentPoint();

    // --- Template data (see the record above)
    std::string skeletonSkin;
    std::vector<std::string> animAttack;
    std::vector<std::string> animAttackRun;
    std::string animReload;
    std::vector<std::string> animWalks;
    float attackRange = 1.0f;
    float attackSpeed = 1.0f;
    float attackWidth = 0.3f;
    FloatRange attackDamage;
    GameConstants::DAMAGE_TYPE damageType = GameConstants::DAMAGE_TYPE::NONE;
    float armorPierce = 0.0f;
    uint8_t criticalChance = 0;
    uint8_t chanceKnockback = 0;
    std::vector<int32_t> knocbackDistances;
    uint8_t ammoTotal = 0;
    // Cartridges left; set from ammoTotal by Build and Reload.
    uint8_t ammoCurrent = 0;
    float reloadTime = 1.0f;
    bool attackWhileRunning = false;
    SpecialEffectPool::PROFILE effectFire = SpecialEffectPool::PROFILE::NONE;
    SpecialEffectPool::PROFILE effectHit = SpecialEffectPool::PROFILE::NONE;
    ProjectilePool::PROFILE projectileProfile = ProjectilePool::PROFILE::BULLET_1;
    PROJECTILE_TYPE projectileType = PROJECTILE_TYPE::BASIC;
    bool projectilePiercing = false;
    float ammoTimelife = 2.0f;
    engine::NamedAsset<engine::AudioClip> soundReload;

    // Found by Build.
    std::vector<engine::Ref<engine::AudioSource>> audAttacks;
    std::vector<engine::Ref<engine::AudioSource>> audHits;
    engine::Ref<engine::AudioSource> audCrit;

protected:
    void OnCreated() override;

    // The common steps of a contact: a critical roll (doubling the damage), the armour
    // ratio, and for zombies the knock-back roll. Answers whether the hit knocks the target
    // back. The roll order is the critical first, then the knock-back.
    bool RollCriticalAndKnock(ActorDamageEventData& evt, bool playCriticalSound) const;
    // Knocks a zombie down: level 1 for 0.8 s after a critical, level 2 for 0.3 s otherwise.
    static void ApplyKnockDown(ActorBehaviour& zombie, bool critical);
    // Moves the zombie `distance` units along x, away from `from` (a zombie at the same x
    // goes to +x). Nothing for a distance of 0 or less.
    static void PushAway(ActorBehaviour& zombie, const engine::Vec3& from, float distance);
    // The knock-back distance entry for the zombie's size; 0 when the list has none.
    int32_t KnockDistanceFor(const ZombieAttribute& zombie) const;
    // The armour ratio of this weapon's hits, never below 0.
    float ArmorRatio() const;
    // An effect of `profile` from the effect pool at `at`; null for NONE or without a pool.
    static SpecialEffectBehaviour* TakeEffect(SpecialEffectPool::PROFILE profile,
                                              const engine::Vec3& at, int32_t loop);

private:
    const std::string& PickAttack(const std::vector<std::string>& animations);
    // One melee hit: "AttackHit" on the hero, the swing and hit effects, "TakeDamage".
    void StrikeMelee(ActorBehaviour& hero, ActorBehaviour& target, float damage, float height);

    engine::Ref<engine::AudioSource> attackSound_;
    // The contact callback list every shot of this weapon shares (made by Build).
    OneArgEvent<ActorDamageEventData&> contactEvent_;
};

constexpr std::array<engine::EnumMember<WeaponAttribute::PROJECTILE_TYPE>, 4> EnumMembers(
    WeaponAttribute::PROJECTILE_TYPE) {
    using E = WeaponAttribute::PROJECTILE_TYPE;
    return {
        {{"BASIC", E::BASIC}, {"BLAST", E::BLAST}, {"HOMING", E::HOMING}, {"INSTANT", E::INSTANT}}};
}

}  // namespace game
