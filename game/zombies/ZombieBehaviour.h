#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/object/Ref.h"
#include "game/actor/UnitBehaviour.h"
#include "game/core/StampedRef.h"

namespace engine {
class AudioSource;
class Collider;
template <class T>
class FieldList;
}  // namespace engine

namespace game {

class ActorDamageEventData;
class ZombieAttribute;

// The enemy unit. It walks left across the battlefield when its AI tells it to, swings at
// whatever its melee box holds once every 1 / attackSpeed seconds (the blow lands at the
// attack animation's "attack_point" cue), takes damage through its armour curve, bleeds
// green, casts the enemy abilities through its ability state, and fades out after its death
// animation. A zombie that walks past the left edge of the field dies there.
//
// The AI (ZombieAIBehaviour) decides when to walk, attack and cast; this class owns what the
// body does with those commands. Zombies never block one another: their movement checks
// always succeed.
//
// Expected children, beyond the unit's: "BoxMelee" (melee hit box), "Sounds/Idle",
// "Sounds/Death", and optionally "Sounds/Hit1".. and "Sounds/HitWall1".. (numbered from 1,
// at most 10 each, stopping at the first one missing). The skeleton's bone "off_fire" is where
// strikes, strike effects and thrown rocks start.
class ZombieBehaviour : public UnitBehaviour {
public:
    // A zombie whose x reaches this line has walked off the field and dies.
    static constexpr float DEATH_LINE_X = -12.0f;
    // At most one blood splash of a non-lethal hit per second, one growl per two seconds.
    static constexpr float BLOOD_EFFECT_COOLDOWN = 1.0f;
    static constexpr float GRR_SOUND_COOLDOWN = 2.0f;
    // Opacity lost per second while the body fades out (half a second from full).
    static constexpr float FADE_PER_SECOND = 2.0f;
    // Numbered hit sounds looked up per kind.
    static constexpr int MAX_HIT_SOUNDS = 10;
    // The share of armour that counts against a zombie's blow on the hero.
    static constexpr float HERO_ARMOR_RATIO = 0.5f;
    // How far in front of the body the splash of a non-lethal hit lands.
    static constexpr float BLOOD_SPLASH_SHIFT = 0.4f;
    static constexpr float BLOOD_SCALE_MEDIUM = 1.5f;
    static constexpr float BLOOD_SCALE_LARGE = 2.0f;
    // The armour curve's ceiling.
    static constexpr float MAX_ARMOR_REDUCTION = 0.75f;
    static constexpr std::string_view BLEED_ID = "ST12";
    static constexpr const char* LAUNCH_BONE = "off_fire";

    ZombieBehaviour();
    ~ZombieBehaviour() override;

    // Data fields: the unit's.
    static void DescribeFields(engine::FieldList<ZombieBehaviour>& f);

    // --- State read by the AI and the abilities
    ZombieAttribute* ZombieRecord() const;
    engine::Collider* BoxMelee() const;
    // True while the current attack target is not a wall; no rule reads it.
    bool AllAttackAnim() const { return allAttackAnim_; }
    void SetAllAttackAnim(bool value) { allAttackAnim_ = value; }
    // True while the zombie runs at an attack target; the variants then play "run".
    bool AltMoveAnim() const { return altMoveAnim_; }
    void SetAltMoveAnim(bool value) { altMoveAnim_ = value; }
    float TimeNextAttack() const { return timeNextAttack; }
    float TimeNextBloodEffect() const { return timeNextBloodEffect; }
    size_t HitSoundCount() const { return sndHits.size(); }
    size_t HitWallSoundCount() const { return sndHitsWall.size(); }

    // Recomputes the record and fills the hit points; the AI calls it once the zombie is ready.
    void RefreshStatus();
    // The growl, at most once every two seconds.
    void PlayGrrSound();

    // The armour curve: 1 % per point up to 20, then 0.25 % per point up to 120, then 0.1 %
    // per point up to 420; never more than 75 %.
    static float ArmorReductionOf(float armor);

    // --- Overrides of the unit
    // False when stunned or dead, and while casting; true from IDLE on otherwise.
    bool CanAct() const override;
    using UnitBehaviour::Attack;
    // Stands and swings (the attack animation on the side track).
    void Attack() override;
    // Turns toward the target, then Attack().
    void Attack(ActorBehaviour* target) override;
    using UnitBehaviour::MoveToward;
    // Turns by the direction's sign along x, then walks.
    void MoveToward(const engine::Vec3& direction) override;
    // A castingTime of -1 casts at once; otherwise the zombie winds up in its ability state.
    // No cooldown test: the callers make it.
    void CastAbility(ActorAbilityBehaviour* ability) override;
    void CastAbility(ActorAbilityBehaviour* ability, const engine::Vec3& targetPoint) override;
    void CastAbility(ActorAbilityBehaviour* ability, ActorBehaviour* targetActor) override;
    float AttackRange() const override;
    // level x 1.5 + attack power x attack ratio.
    float AttackDamage() const override;
    float ArmorReduction() const override;
    // The world position of bone "off_fire", or the node's when the skeleton lacks it.
    engine::Vec3 LaunchOffset() const override;
    engine::Vec3 AbilityLaunchOffset() const override;
    void TakeDamageHandler(ActorEventData& eventData) override;
    // Healing, halved while bleeding and capped at the missing health.
    void RestoreDamageHandler(ActorEventData& eventData) override;
    void AnimationCompleteHandler(engine::TrackPlayback& entry) override;
    void AnimationEventHandler(engine::TrackPlayback& entry,
                               const engine::KeyframeAnimation::Cue& event) override;
    void SetState(STATE nState) override;
    void SetAltState(STATE nState) override;
    void Die() override;
    // The melee strike at the attack cue: everyone in the melee box (or the first) is hit.
    void AttackLaunch() override;

    // --- Movement checks. The first two always answer true: zombies walk through each
    // other. The third looks at the spot of the next step for allied path blockers.
    virtual bool CheckMovable();
    virtual bool CheckMovable(const engine::Vec3& dir);
    // Non-const lvalue only: `v3` receives the push-out normal when blocked, else zero.
    virtual bool CheckMovable(engine::Vec3& v3);

protected:
    void Construct() override;
    void Tick() override;
    void UpdateMove() override;
    void UpdateAttack() override;
    void UpdateAbility() override;
    void UpdateRemove() override;

    // Plays one of the sounds at random through the sound manager; nothing for none.
    void PlayRandom(const std::vector<engine::Ref<engine::AudioSource>>& sounds) const;
    // An effect of the pool placed on the zombie's "off_fire" point, turned with it.
    void TakeStrikeEffect(int32_t profile);
    // Faces right (x-scale -1) for a positive dx, left otherwise.
    void TurnToward(float dx);
    // The scale of blood effects for the zombie's size.
    float BloodScale() const;
    // The flinch of the variants: `animation` once on the main track, then the idle again.
    void PlayFlinch(std::string_view animation);
    // Picks a random name of `names` (empty: keeps `current`).
    static const std::string& PickFrom(const std::vector<std::string>& names,
                                       const std::string& current);

    engine::Ref<ZombieAttribute> _zombieAttribute;
    float timeNextAttack = 0.0f;
    std::vector<ActorBehaviour*> listHits;
    int boneLaunchOffset = -1;
    // Swung by the AI every frame.
    StampedRef<engine::Collider> cldMelee;
    engine::Ref<engine::AudioSource> sndIdle;
    engine::Ref<engine::AudioSource> sndDeath;
    std::vector<engine::Ref<engine::AudioSource>> sndHits;
    std::vector<engine::Ref<engine::AudioSource>> sndHitsWall;
    float timeNextBloodEffect = 0.0f;
    float timeNextGrrSound = 0.0f;

private:
    void FindHitSounds(std::string_view prefix, std::vector<engine::Ref<engine::AudioSource>>& out);
    void StrikeFirstHit(ActorBehaviour& target);
    void TakeBloodBlob(int32_t profile, const engine::Vec3& position);
    void ShowHitBlood(const ActorDamageEventData& hit, bool lethal);
    void StartAbilityState();
    void RunCast(ActorAbilityBehaviour& ability);
    engine::Vec3 BoneWorld(int index) const;
    void FadeOut();

    bool allAttackAnim_ = true;
    bool altMoveAnim_ = false;
    bool removed_ = false;
};

}  // namespace game
