#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/UnitBehaviour.h"

namespace engine {
class AudioSource;
class SkeletonPose;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class HeroAttribute;
class WeaponAttribute;
class WeaponReloadAbilityBehaviour;

// The player's unit behind the wall. The weapon in hand decides the attack cadence, the
// animations and the damage: each attack plays once on the side track, laid over the body's
// idle, walk or cast on the main track, and strikes at its "attack_point" cue. Magazines
// empty shot by shot and refill through the reload ability, whose cooldown is the reload
// time. Incoming damage passes the hero's armour curve and splashes blood; every step of
// movement is checked against obstacles first. The hero always faces right.
//
// Expected children, beyond the unit's: "Weapons" (one weapon per child, in switching order),
// "Abilities/Reload" (the reload ability), "Sounds" ("Death", "ChangeWeapon", and voices whose
// names contain "Melee" or "Fire").
class HeroBehaviour : public UnitBehaviour {
public:
    static constexpr const char* ANIM_WALK = "walk_shoot";
    static constexpr const char* ANIM_WALK_BACK = "walk_back_shoot";
    static constexpr std::string_view BLEED_ID = "ST12";
    // The armour curve: share removed per armour point in three bands, and its ceiling.
    static constexpr float MAX_ARMOR_REDUCTION = 0.75f;
    // Seconds between two blood splashes of non-lethal hits.
    static constexpr float BLOOD_EFFECT_COOLDOWN = 1.0f;
    // The fixed speed of the hero's projectiles.
    static constexpr float PROJECTILE_SPEED = 15.0f;

    HeroBehaviour();
    ~HeroBehaviour() override;

    // Data fields: the unit's, "boneRotate" (the aim angle in degrees).
    static void DescribeFields(engine::FieldList<HeroBehaviour>& f);

    // --- Weapons
    WeaponAttribute* CurrentWeapon() const;
    bool HaveWeapon() const { return CurrentWeapon() != nullptr; }
    const std::vector<engine::Ref<WeaponAttribute>>& Weapons() const { return weapons; }
    int32_t WeaponIndex() const { return weaponIndex; }
    int32_t NextWeaponIndex() const { return nextWeaponIndex; }
    WeaponReloadAbilityBehaviour* ReloadAbility() const;
    HeroAttribute* HeroRecord() const;
    float TimeNextShot() const { return timeNextShot; }
    float TimeNextAttackSound() const { return timeNextAttackSound; }
    float BoneRotate() const { return boneRotate; }
    // The weapon's widths of the check box and of the hit box; without a weapon the height
    // of the contact collider's bounds.
    float WeaponAttackWidth() const;
    float WeaponHitWidth() const;

    // Steps `increase` weapons on (0 re-wields the one in hand), wrapping over the count;
    // re-arms the reload, changes the skin and tells the battle screen.
    void WieldWeapon(int32_t increase);
    // Battle start and restart: full health and magazines, no buffs, items refilled, skills
    // ready, passives taken up again.
    void RefreshStatus();
    // The victory pose, until the next refresh.
    void IdleVictory();
    // The reload's cooldown is over: the weapon in hand gets a full magazine.
    void OnReloadComplete();

    // --- Overrides of the unit
    bool CanAct() const override;
    bool CanAttack() const override;
    void Attack() override;
    using UnitBehaviour::Attack;
    using UnitBehaviour::MoveToward;
    void MoveToward(const engine::Vec3& direction) override;
    void CastAbility(ActorAbilityBehaviour* ability) override;
    void CastAbility(ActorAbilityBehaviour* ability, const engine::Vec3& targetPoint) override;
    void CastAbility(ActorAbilityBehaviour* ability, ActorBehaviour* targetActor) override;
    void ApplyBuff(ActorBuffBehaviour* buff) override;
    void DeApplyBuff(ActorBuffBehaviour* buff) override;
    uint8_t Level() const override;
    void SetLevel(uint8_t value) override;
    float AttackRange() const override;
    // A fresh draw at every call.
    float AttackDamage() const override;
    float ArmorReduction() const override;
    engine::Vec3 LaunchOffset() const override;
    engine::Vec3 AbilityLaunchOffset() const override;
    void TakeDamageHandler(ActorEventData& eventData) override;
    void RestoreDamageHandler(ActorEventData& eventData) override;
    void AnimationCompleteHandler(engine::TrackPlayback& entry) override;
    void AnimationEventHandler(engine::TrackPlayback& entry,
                               const engine::KeyframeAnimation::Cue& event) override;
    void SetState(STATE nState) override;
    void SetAltState(STATE nState) override;
    void Die() override;
    // The strike at the attack cue: a melee sweep, or one cartridge and a projectile.
    void AttackLaunch() override;

    // Whether the next step of the current velocity is free of obstacles and allies' bodies.
    virtual bool CheckMovable();
    // The same; when blocked, `normal` is the push-out direction from the first blocker.
    virtual bool CheckMovable(engine::Vec3& normal);

    // The armour curve on its own: the share of damage `armor` points remove.
    static float ArmorReductionOf(float armor);

protected:
    void Construct() override;
    void Tick() override;
    void UpdateMove() override;
    void UpdateAttack() override;
    void UpdateAbility() override;

    engine::Ref<HeroAttribute> heroAttribute;
    engine::Ref<WeaponAttribute> currentWeapon;
    std::vector<engine::Ref<WeaponAttribute>> weapons;
    int32_t weaponIndex = 0;
    int32_t nextWeaponIndex = -1;
    engine::Ref<WeaponReloadAbilityBehaviour> abiReload;
    float timeNextShot = 0.0f;
    ActorHelpers::ActorList listHits;
    engine::Ref<engine::AudioSource> sndChangeWeapon;
    std::vector<engine::Ref<engine::AudioSource>> audAttackMelee;
    std::vector<engine::Ref<engine::AudioSource>> audAttackRanged;
    engine::Ref<engine::AudioSource> sndDeath;
    // > 0 counting down, 0 ready, -1 spent for this magazine.
    float timeNextAttackSound = 0.0f;
    float timeNextBloodEffect = 0.0f;
    float boneRotate = 0.0f;
    // Bones by index in the skeleton's pose; -1 when the skeleton lacks them.
    int bone = -1;
    int bone2 = -1;
    int boneLaunchOffset = -1;
    int boneAbilityOffset = -1;

private:
    void StartReload();
    void RenewPassives();
    void ReloadFinished(ActorAbilityBehaviour& ability);
    void CastNow(ActorAbilityBehaviour* ability);
    void SendAttributeChange(int32_t code, EventValue a, EventValue b);
    void SendHitPoints();
    void SendAmmunition();
    void PlaySound(engine::AudioSource* sound) const;
    void PlayRandom(const std::vector<engine::Ref<engine::AudioSource>>& sounds) const;
    void TakeBloodEffect(int32_t profile, const engine::Vec3& position, float scale,
                         bool onChest);
    void AimBones(engine::SkeletonPose& pose) const;
    int BoneIndex(std::string_view name) const;
    engine::Vec3 BoneWorld(int index) const;
    float ContactHeight() const;
    void ScanPath(const engine::Vec3& next);
};

}  // namespace game
