/*
 * Turns a weapon's data into attacks. Launch takes one of two paths: melee scans for targets and
 * strikes them within the same call, while ranged spends a round and hands build data to the
 * projectile pool. The ranged path comes back later through contactEvent_, which every shot
 * carries, so that a contact reaches HitContactHandler with the damage event still open to change.
 * Build has to run before the first attack, because it fills the magazine and collects the sounds
 * that PickAttack, HitSound and the critical roll draw on.
 */
#include "game/defenders/WeaponAttribute.h"

#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/data/FieldList.h"
#include "engine/data/RecordFields.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/abilities/KnockStatusBehaviour.h"
#include "game/actor/ActorBehaviour.h"
#include "game/actor/ZombieAttribute.h"
#include "game/audio/SoundManager.h"
#include "game/core/ActorAttackEventData.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/core/Helpers.h"
#include "game/defenders/ProjectileBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"

namespace game {

namespace {

constexpr int32_t kAmmoChangeCode = 3;
// RandomAttachmentPoint draws its index with a fixed upper bound of 4, so that bound has to change
// together with this list.
constexpr const char* kAttachmentPoints[] = {"ref_head", "ref_chest", "ref_shoulder_left",
                                             "ref_shoulder_right"};

// The animation getters return references, so the empty case needs a string that outlives the
// call; a temporary would leave the caller with a dangling reference.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

// A world must be current whenever a weapon draws a random number.
engine::Random& Rng() {
    return engine::World::Current()->Rng();
}

// The children of `owner` whose name contains `part`, with an audio source, in child order.
void CollectSounds(const engine::SceneObject& owner, std::string_view part,
                   std::vector<engine::Ref<engine::AudioSource>>& out) {
    // Cleared first, so that a second Build does not collect the same sounds twice.
    out.clear();
    for (size_t i = 0; i < owner.ChildCount(); ++i) {
        const engine::SceneObject* child = owner.Child(i);
        // The part may stand anywhere in the name and its case counts: a child named "AttackHit"
        // would land in both the attack and the hit list.
        if (child->Name().find(part) == std::string::npos) {
            continue;
        }
        if (auto* source = child->FindComponent<engine::AudioSource>()) {
            out.emplace_back(source);
        }
    }
}

void PlayThroughManager(engine::AudioSource* sound) {
    if (sound == nullptr) {
        return;
    }
    if (SoundManager* manager = SoundManager::Instance()) {
        manager->PlaySound(sound);
    }
}

}  // namespace

SpecialEffectBehaviour* WeaponAttribute::TakeEffect(SpecialEffectPool::PROFILE profile,
                                                    const engine::Vec3& at, int32_t loop) {
    // A weapon without an effect is a normal case, so callers test the result and simply skip the
    // placing.
    if (profile == SpecialEffectPool::PROFILE::NONE) {
        return nullptr;
    }
    SpecialEffectPool* effects = SpecialEffectPool::Instance();
    return effects != nullptr ? effects->Take(profile, at, loop) : nullptr;
}

// The contact callback list is made once, so that every shot shares it instead of building
// a list of its own; components are never copied, so the binding stays with this weapon.
WeaponAttribute::WeaponAttribute() {
    // HitContactHandler is virtual, and a pointer to a virtual method is resolved on the object at
    // the time of the call. Binding it in this base constructor therefore still reaches the
    // override of a subclass such as ShotgunWeaponAttribute.
    contactEvent_.AddListener(
        ProjectileAttribute::ContactHandler::Bind(this, &WeaponAttribute::HitContactHandler));
}
WeaponAttribute::~WeaponAttribute() = default;

void WeaponAttribute::DescribeFields(engine::FieldList<WeaponAttribute>& f) {
    using W = WeaponAttribute;
    f.Add("skeletonSkin", &W::skeletonSkin)
        .Add("animAttack", &W::animAttack)
        .Add("animAttackRun", &W::animAttackRun)
        .Add("animReload", &W::animReload)
        .Add("animWalks", &W::animWalks)
        .Add("attackRange", &W::attackRange)
        .Add("attackSpeed", &W::attackSpeed)
        .Add("attackWidth", &W::attackWidth)
        .Add("attackDamage", &W::attackDamage)
        .Add("damageType", &W::damageType)
        .Add("armorPierce", &W::armorPierce)
        .Add("criticalChance", &W::criticalChance)
        .Add("chanceKnockback", &W::chanceKnockback)
        .Add("knocbackDistances", &W::knocbackDistances)
        .Add("ammoTotal", &W::ammoTotal)
        .Add("reloadTime", &W::reloadTime)
        .Add("attackWhileRunning", &W::attackWhileRunning)
        .Add("effectFire", &W::effectFire)
        .Add("effectHit", &W::effectHit)
        .Add("projectileProfile", &W::projectileProfile)
        .Add("projectileType", &W::projectileType)
        .Add("projectilePiercing", &W::projectilePiercing)
        .Add("ammoTimelife", &W::ammoTimelife)
        .Add("soundReload", &W::soundReload)
        .Check([](const W& w) -> std::string {
            if (w.attackSpeed <= 0.0f) {
                return "attackSpeed must be more than 0";
            }
            // ArmorRatio is 1 - armorPierce, so this range keeps the ratio within 0..1 as well.
            if (w.armorPierce < 0.0f || w.armorPierce > 1.0f) {
                return "armorPierce must be within 0..1";
            }
            if (w.attackDamage.min > w.attackDamage.max) {
                return "attackDamage.min must not be above attackDamage.max";
            }
            // The value becomes data.type and picks the pool; ProjectilePool::Take returns null
            // for a type it has no pool for, and the shot would have no projectile.
            if (w.projectileType != PROJECTILE_TYPE::BASIC &&
                w.projectileType != PROJECTILE_TYPE::BLAST) {
                return "projectileType must be BASIC or BLAST (the projectile pools)";
            }
            if (w.reloadTime < 0.0f || w.ammoTimelife < 0.0f) {
                return "reloadTime and ammoTimelife must not be negative";
            }
            return "";
        });
}

void WeaponAttribute::OnCreated() {
    // A clip that is already resolved is not looked up again. Without a world or an audio system
    // the reference stays as it is.
    if (!soundReload.Unresolved()) {
        return;
    }
    const engine::World* world = OwnerWorld();
    if (const auto* audio = world != nullptr ? world->FindSystem<engine::AudioSystem>() : nullptr) {
        soundReload.asset = audio->FindClip(soundReload.name);
    }
}

// --- Set-up and magazine ------------------------------------------------------------------

void WeaponAttribute::Build() {
    ammoCurrent = ammoTotal;
    CollectSounds(*Owner(), "Attack", audAttacks);
    CollectSounds(*Owner(), "Hit", audHits);
    const engine::SceneObject* critical = Owner()->FindChild("Critical");
    // Without a "Critical" child this becomes null, and critical hits stay silent because
    // PlayThroughManager ignores a null sound.
    audCrit = critical != nullptr ? critical->FindComponent<engine::AudioSource>() : nullptr;
}

void WeaponAttribute::ShotFired() {
    // The count stops at 0, so the ammo reported by LaunchRanged does not turn negative.
    if (ammoCurrent > 0) {
        --ammoCurrent;
    }
}

// --- Animations ---------------------------------------------------------------------------

const std::string& WeaponAttribute::PickAttack(const std::vector<std::string>& animations) {
    if (animations.empty()) {
        // Clears the sound of the previous pick, which would otherwise stay behind with no
        // animation to go with it.
        attackSound_ = nullptr;
        return EmptyString();
    }
    const auto count = static_cast<int32_t>(animations.size());
    const auto i = static_cast<size_t>(Rng().Range(0, count));
    // Lists of equal length are treated as pairs: with three animations and three sounds,
    // animation 1 gets sound 1. With three animations and two sounds, the sound is drawn on its
    // own. A child without an audio source is not collected, so it can break the pairing.
    if (audAttacks.size() == animations.size()) {
        attackSound_ = audAttacks[i];
    } else if (!audAttacks.empty()) {
        const auto k = Rng().Range(0, static_cast<int32_t>(audAttacks.size()));
        attackSound_ = audAttacks[static_cast<size_t>(k)];
    } else {
        attackSound_ = nullptr;
    }
    // The reference points into the weapon's own list and holds only as long as that list is not
    // changed.
    return animations[i];
}

const std::string& WeaponAttribute::AnimationAttack() {
    return PickAttack(animAttack);
}
const std::string& WeaponAttribute::AnimationAttackAlt() {
    return PickAttack(animAttackRun);
}
const std::string& WeaponAttribute::AnimationWalk() const {
    return !animWalks.empty() ? animWalks[0] : EmptyString();
}
const std::string& WeaponAttribute::AnimationWalkBack() const {
    // A list with a single entry has a walk animation but none for walking back.
    return animWalks.size() > 1 ? animWalks[1] : EmptyString();
}

engine::AudioSource* WeaponAttribute::HitSound() const {
    // An empty list has no valid index to draw, so this returns before the random call.
    if (audHits.empty()) {
        return nullptr;
    }
    const auto k = Rng().Range(0, static_cast<int32_t>(audHits.size()));
    return audHits[static_cast<size_t>(k)].Get();
}

const char* WeaponAttribute::RandomAttachmentPoint() {
    return kAttachmentPoints[static_cast<size_t>(Rng().Range(0, 4))];
}

// --- Attack -------------------------------------------------------------------------------

void WeaponAttribute::Launch(const LaunchContext& context) {
    if (IsMelee()) {
        LaunchMelee(context);
    } else {
        LaunchRanged(context);
    }
}

void WeaponAttribute::LaunchMelee(const LaunchContext& context) {
    ActorBehaviour* hero = context.attacker;
    if (hero == nullptr || context.listHits == nullptr) {
        return;
    }
    ActorHelpers::ActorList& listHits = *context.listHits;
    // The list belongs to the caller: the targets of the previous swing are dropped, and after the
    // call it holds those of this one.
    listHits.clear();
    const engine::Vec3 src = hero->Owner()->WorldPosition();
    const engine::Vec3& muzzle = context.muzzle;
    // The ray stays at the hero's ground y, because the muzzle's y includes its height. With the
    // hero at y 2 and the muzzle at y 3.5, the scan runs along y 2 and the height of 1.5 only
    // serves to place the effects.
    const engine::Vec3 dest(muzzle.x + MELEE_REACH_PAST_MUZZLE, src.y, muzzle.z);
    const engine::Collider* contact = hero->ContactCollider();
    // The scan is as thick as the hero's contact box is across the lane; without a contact
    // collider the radius is 0.
    const float radius = contact != nullptr ? contact->WorldBounds().Size().y : 0.0f;
    const float height = muzzle.y - src.y;
    ActorHelpers::HitScanCircleRay(listHits, hero, src, dest, radius, context.targets);
    for (ActorBehaviour* target : listHits) {
        StrikeMelee(*hero, *target, context.damage, height);
    }
    // One sound for the whole swing, however many targets it struck, and none for a miss.
    if (!listHits.empty()) {
        PlayThroughManager(HitSound());
    }
}

// Strikes one target found by the scan. This path does not go through HitContactHandler, so it
// makes no critical or knock roll of its own.
void WeaponAttribute::StrikeMelee(ActorBehaviour& hero, ActorBehaviour& target, float damage,
                                  float height) {
    const auto eDmg = ActorDamageEventData::CreateAttack(&hero, &target, damage);
    eDmg->ChangeDamageType(eDmg->DamageType().Append(DamageType::FLAGS::MELEE));
    // Set before "AttackHit" goes out, so its listeners see the damage event with its type and
    // armor ratio in place.
    eDmg->SetArmorRatio(ArmorRatio());
    const auto record = ActorAttackEventData::CreateMelee(&hero, &target, eDmg);
    hero.DispatchEvent("AttackHit", *record);
    // A listener of "AttackHit" can call the strike off. The target then gets neither the effects
    // nor the damage, which is why both come after this test.
    if (record->Cancelled()) {
        return;
    }
    const engine::Vec3 at = target.Owner()->WorldPosition();
    if (SpecialEffectBehaviour* swing = TakeEffect(effectFire, at, 1)) {
        swing->SetFlyHeight(height);
    }
    if (SpecialEffectBehaviour* impact = TakeEffect(effectHit, at, 0)) {
        impact->SetFlyHeight(height);
        impact->Flip();
    }
    target.DispatchEvent("TakeDamage", *eDmg);
}

void WeaponAttribute::LaunchRanged(const LaunchContext& context) {
    ActorBehaviour* hero = context.attacker;
    if (hero == nullptr) {
        return;
    }
    PlayThroughManager(AttackSound());
    ShotFired();
    if (GlobalEventBehaviour* events = GlobalEventBehaviour::Instance()) {
        // Sent after ShotFired, so listeners receive the count with this shot already taken off.
        events->DispatchEvent("AttributeChange", {EventValue(hero), EventValue(kAmmoChangeCode),
                                                  EventValue(ammoCurrent), EventValue(ammoTotal)});
    }
    const engine::Vec3 heroPosition = hero->Owner()->WorldPosition();
    const float height = context.muzzle.y - heroPosition.y;
    // The flash stands on the ground below the muzzle and is lifted by its fly height, so position
    // and height have to be kept apart here.
    const engine::Vec3 ground(context.muzzle.x, heroPosition.y, heroPosition.z);
    if (SpecialEffectBehaviour* flash = TakeEffect(effectFire, ground, 0)) {
        flash->SetFlyHeight(height);
    }
    if (ProjectilePool* pool = ProjectilePool::Instance()) {
        pool->Launch(MakeBuildData(context));
    }
}

ProjectileAttribute::BuildData WeaponAttribute::MakeBuildData(const LaunchContext& context) const {
    ProjectileAttribute::BuildData data;
    // LaunchRanged has already turned a null attacker away; the fallback to the origin serves a
    // call that comes without one.
    const engine::Vec3 heroPosition =
        context.attacker != nullptr ? context.attacker->Owner()->WorldPosition() : engine::Vec3{};
    data.type = static_cast<uint8_t>(projectileType);
    data.profile = static_cast<int32_t>(projectileProfile);
    data.scale = 1.0f;
    data.hitBoxWidth = context.hitBoxWidth;
    data.piercing = projectilePiercing;
    data.targetAllowed = context.targets;
    data.owner = context.attacker;
    // The third value is the height above the ground, not a world z. A muzzle at x 5, y 3.5 with
    // the hero at y 2 gives (5, 2, 1.5).
    data.position = {context.muzzle.x, heroPosition.y, context.muzzle.y - heroPosition.y};
    data.speed = PROJECTILE_SPEED;
    // The bone angle comes in degrees: 90 becomes about 1.57.
    data.angle = context.boneRotate * Helpers::DEGREES_TO_RADIANS;
    data.damage = context.damage;
    data.timeLife = ammoTimelife;
    data.armorRatio = ArmorRatio();
    data.onContact = contactEvent_;
    return data;
}

// --- Contacts -----------------------------------------------------------------------------

float WeaponAttribute::ArmorRatio() const {
    // An armorPierce of 0.3 gives 0.7. The floor at 0 covers a value above 1 that did not pass the
    // field check.
    const float ratio = 1.0f - armorPierce;
    return ratio > 0.0f ? ratio : 0.0f;
}

bool WeaponAttribute::RollCriticalAndKnock(ActorDamageEventData& evt,
                                           bool playCriticalSound) const {
    const bool critical = ActorHelpers::NextRandomNumber() <= criticalChance;
    if (critical) {
        // A critical hit with 40 damage leaves here with 80; the change stays in the event, which
        // the target receives afterwards.
        evt.SetDamage(evt.Damage() * 2.0f);
        evt.ChangeDamageType(evt.DamageType().Append(DamageType::FLAGS::CRITICAL));
        if (playCriticalSound) {
            PlayThroughManager(audCrit.Get());
        }
    }
    // Set before the zombie test, so the armor ratio also reaches targets that cannot be knocked.
    evt.SetArmorRatio(ArmorRatio());
    const ActorBehaviour* target = evt.Target();
    // Both contact handlers rely on this test: a true result means the target has a
    // ZombieAttribute, and they use it without checking for null.
    if (target == nullptr || target->GetAttribute<ZombieAttribute>() == nullptr) {
        return false;
    }
    // Drawn after a critical too, although the result is then settled, so each zombie contact
    // takes the same two draws.
    const bool knockRoll = ActorHelpers::NextRandomNumber() <= chanceKnockback;
    return critical || knockRoll;
}

int32_t WeaponAttribute::KnockDistanceFor(const ZombieAttribute& zombie) const {
    const auto size = static_cast<size_t>(zombie.zombieSize);
    // The size value is the index into the table. A table with no entry for a size gives 0, and
    // the zombie is then not moved.
    return size < knocbackDistances.size() ? knocbackDistances[size] : 0;
}

void WeaponAttribute::PushAway(ActorBehaviour& zombie, const engine::Vec3& from, float distance) {
    // Turns away zero, negative and NaN distances alike, so a push cannot become a pull.
    if (!(distance > 0.0f)) {
        return;
    }
    const float dx = zombie.Owner()->WorldPosition().x - from.x;
    // A projectile at x 10 and a zombie at x 9.5 give dx -0.5, so the zombie moves towards smaller
    // x. At equal x it moves towards larger x.
    const float direction = dx < 0.0f ? -1.0f : 1.0f;
    engine::Vec3 position = zombie.Owner()->LocalPosition();
    // The direction comes from world positions but the shift is applied to the local x, so the two
    // agree only while the parent does not turn or mirror the axis.
    position.x += direction * distance;
    zombie.Owner()->SetLocalPosition(position);
}

void WeaponAttribute::ApplyKnockDown(ActorBehaviour& zombie, bool critical) {
    if (critical) {
        KnockStatusBehaviour::ApplyOn(&zombie, KNOCK_LEVEL_CRITICAL, KNOCK_TIME_CRITICAL);
    } else {
        KnockStatusBehaviour::ApplyOn(&zombie, KNOCK_LEVEL_NORMAL, KNOCK_TIME_NORMAL);
    }
}

void WeaponAttribute::HitContactHandler(ActorDamageEventData& evt) {
    auto* projectile = evt.Data().AsComponent<ProjectileBehaviour>();
    ActorBehaviour* target = evt.Target();
    if (projectile == nullptr || target == nullptr) {
        return;
    }
    if (RollCriticalAndKnock(evt, true)) {
        // The critical flag is put on the event by the roll above, so the roll has to come first
        // for the stronger knock to be chosen.
        ApplyKnockDown(*target, evt.DamageType().IsCritical());
        const auto* zombie = target->GetAttribute<ZombieAttribute>();
        // Table entries are hundredths of a unit: 25 moves the zombie by 0.25.
        PushAway(*target, projectile->Owner()->WorldPosition(),
                 static_cast<float>(KnockDistanceFor(*zombie)) / 100.0f);
    }
    // Without a hit effect the projectile also stays where it is, since the steps below take its
    // new place from the effect.
    if (effectHit == SpecialEffectPool::PROFILE::NONE) {
        return;
    }
    SpecialEffectPool* effects = SpecialEffectPool::Instance();
    SpecialEffectBehaviour* sfx =
        effects != nullptr ? effects->Take(effectHit, target->Owner()->WorldPosition(), 0)
                           : nullptr;
    if (sfx == nullptr) {
        return;
    }
    // Has to come before the projectile is moved: it puts the effect on the chosen body part, and
    // the projectile then copies the effect's position and height.
    sfx->MoveTo(target, RandomAttachmentPoint(), false);
    sfx->Flip();
    // The impact animation then plays on the struck body part.
    projectile->Owner()->SetWorldPosition(sfx->Owner()->WorldPosition());
    projectile->SetFlyHeight(sfx->FlyHeight());
    // The sorting order follows from the world y, so it is worked out again after the move.
    projectile->UpdateDepth();
}

}  // namespace game
