/*
 * Checks how a hero's weapons judge hits, spend ammunition and fire. The fixture sets up sounds,
 * an effect pool and a projectile pool, then builds weapons under the hero. Hit tests park a
 * motionless projectile, pair it with a target in a damage record and pass that record to
 * HitContactHandler, which changes the record and the target in place. Launch tests go through
 * Launch instead, as a melee swing that lands within the call or a projectile that needs frames to
 * arrive. Where the outcome hangs on chance, the rolls are rigged before the handler draws them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ProjectileFixtures.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "game/abilities/KnockStatusBehaviour.h"
#include "game/audio/SoundManager.h"
#include "game/defenders/ShotgunWeaponAttribute.h"
#include "game/defenders/WeaponAttribute.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"

namespace projectile_test {
namespace {

using game::ActorDamageEventData;
using game::KnockStatusBehaviour;
using game::ProjectileBehaviour;
using game::ShotgunWeaponAttribute;
using game::WeaponAttribute;
using game::ZombieAttribute;
using EFFECT = game::SpecialEffectPool::PROFILE;
using SIZE = game::GameConstants::ZOMBIE_SIZE;
using DamageFlag = game::DamageType::FLAGS;

constexpr const char* kEffectTemplate = R"({"name": "Effect",
  "components": [{"type": "SpecialEffectBehaviour", "material": {"name": "effect"}},
                 {"type": "AudioSource"}],
  "children": [{"name": "Skeleton", "components": [
    {"type": "SkeletonAnimator", "skeleton": "effect", "animation": "empty"},
    {"type": "MeshDrawable", "sortingLayer": "Actor"},
    {"type": "SkeletonSplit", "enabled": false},
    {"type": "SkeletonMesh"}]}]})";

// Records the "AttackHit" records the hero raises, cancelling the hits on one target.
struct AttackHitProbe {
    // Compared with each attack's target, so a probe left at null cancels no attack that has a
    // target.
    game::ActorBehaviour* refuse = nullptr;
    std::vector<std::shared_ptr<game::ActorEventData>> records;
    void OnAttackHit(game::ActorEventData& data) {
        // Taking shared ownership keeps the record readable after the event is over. It requires
        // the event to be held by a shared_ptr already. Recording comes before the cancel, so a
        // refused hit is still counted.
        records.push_back(data.shared_from_this());
        // Events that are not attacks are recorded but not cancelled.
        auto* attack = dynamic_cast<game::ActorAttackEventData*>(&data);
        if (attack != nullptr && attack->Target() == refuse) {
            data.Cancel();
        }
    }
};

// A hero's weapons on a battlefield with sounds, the effect pool and the projectile pool.
class WeaponHits : public ProjectileWorld {
protected:
    // The default member initialisers below run before this body, so the audio system and the
    // click clip already exist here. The effect template has to be registered with the data files
    // before Load can find it by name.
    WeaponHits() {
        world.CreateObject("Sounds")->AddComponent<game::SoundManager>();
        data.Files().AddInline("templates/effect.json", kEffectTemplate);
        auto* effects = world.CreateObject("Effects")->AddComponent<game::SpecialEffectPool>();
        effects->effectTemplate = Load("effect.json");
        effects->initialQuanity = 2;
        effectPool = effects;
        MakePool(2);
        heroContact = shooter->ContactCollider();
    }

    // A weapon object under the hero's "Weapons" with an "Attack" sound, a "Hit" sound and a
    // "Critical" sound, built as the hero builds it.
    template <class W = WeaponAttribute>
    W* MakeWeapon(const std::string& name) {
        // The "Weapons" node is made once and shared, so a test can build several weapons for the
        // same hero.
        engine::SceneObject* weapons = shooter->Owner()->FindChild("Weapons");
        if (weapons == nullptr) {
            weapons = world.CreateObject("Weapons", shooter->Owner());
        }
        engine::SceneObject* object = world.CreateObject(name, weapons);
        // The sound children must exist before Build, which fills audAttacks, audHits and audCrit
        // from them. A sound added later needs another Build, as the "Attack2" test does.
        for (const char* sound : {"Attack1", "Hit1", "Critical"}) {
            world.CreateObject(sound, object)->AddComponent<engine::AudioSource>()->SetClip(click);
        }
        auto* weapon = object->AddComponent<W>();
        weapon->animAttack = {"shoot"};
        // One entry per zombie size, in the order small, medium, large, in hundredths of a world
        // unit: 30 pushes a small zombie by 0.3.
        weapon->knocbackDistances = {30, 20, 10};
        weapon->Build();
        return weapon;
    }
    // A missing source counts as not playing, so callers can pass a weapon's sound pointer without
    // checking it first.
    static bool Playing(const engine::AudioSource* source) {
        return source != nullptr && source->IsPlaying();
    }

    Target* MakeSizedZombie(const std::string& name, Vec3 at, SIZE size) {
        Target* zombie = MakeZombie(name, at);
        // The size selects the knock-back entry. It is set before the contact is judged because
        // the push happens inside HitContactHandler.
        zombie->Owner()->FindComponent<ZombieAttribute>()->zombieSize = size;
        return zombie;
    }

    // A projectile standing in the air at `from`, hitting nothing by itself.
    ProjectileBehaviour* ParkedProjectile(Vec3 from) {
        game::ProjectileAttribute::BuildData d = Bullet(from);
        // With no speed and an empty target category the projectile stays where it was put and
        // finds no contacts, so the handler runs only when a test calls it. Its position still
        // matters: it decides the push direction, and for the shotgun the distance as well.
        d.speed = 0.0f;
        d.targetAllowed = game::TargetCategory{};
        return pool->Launch(d);
    }
    // Returns the record by shared_ptr so that a test can inspect the damage, critical flag and
    // armour ratio that the handler wrote into it.
    std::shared_ptr<ActorDamageEventData> Contact(Target* target, ProjectileBehaviour* proj,
                                                  float damage = 10.0f) {
        return ActorDamageEventData::CreateAttack(shooter, target, damage, proj);
    }
    // The muzzle is a point in the scene plane whose y includes height above the ground;
    // MakeBuildData later splits the two. The context carries only a pointer to the fixture's hit
    // list, so tests can read that list after a swing.
    WeaponAttribute::LaunchContext Context(Vec3 muzzle, float damage = 12.0f) {
        WeaponAttribute::LaunchContext c;
        c.attacker = shooter;
        c.muzzle = muzzle;
        c.damage = damage;
        c.boneRotate = 0.0f;
        c.hitBoxWidth = 0.4f;
        c.targets = game::TargetCategory{Flag::GROUND, Flag::ENEMY, Flag::ALIVE};
        c.listHits = &listHits;
        return c;
    }

    // The null backend lets sources report that they are playing without any sound device.
    engine::AudioSystem audio{world, std::make_unique<engine::NullAudioBackend>()};
    std::shared_ptr<const engine::AudioClip> click = [] {
        std::string error;
        return engine::AudioClip::Create("click", 8000, 1, std::vector<int16_t>(800, 1000), error);
    }();
    game::SpecialEffectPool* effectPool = nullptr;
    engine::Collider* heroContact = nullptr;
    game::ActorHelpers::ActorList listHits;
};

// --- Criticals and knock-back -------------------------------------------------------------

struct RollCase {
    const char* what;
    uint8_t criticalChance;
    uint8_t chanceKnockback;
    int32_t critRoll;
    int32_t knockRoll;
    bool critical;
    bool knocked;
};

// GoogleTest finds this overload by the argument's type and prints the row's description instead
// of its raw bytes when a case fails.
void PrintTo(const RollCase& c, std::ostream* os) {
    *os << c.what;
}

const RollCase kRolls[] = {
    {"chance 0 still crits on a roll of 0", 0, 0, 0, 50, true, true},
    {"chance 0 misses on a roll of 1", 0, 0, 1, 50, false, false},
    {"chance 99 crits on the highest roll", 99, 0, 99, 50, true, true},
    {"a roll above the chance is a normal hit", 30, 0, 31, 50, false, false},
    {"knock chance 0 knocks on a roll of 0", 0, 0, 50, 0, false, true},
    {"a knock roll at the chance knocks", 0, 40, 50, 40, false, true},
    {"a knock roll above the chance does not", 0, 40, 50, 41, false, false},
    {"a critical always knocks", 99, 0, 10, 99, true, true},
};

class WeaponRolls : public WeaponHits, public ::testing::WithParamInterface<RollCase> {};

// Runs one contact per row. From a base damage of 10, a critical gives 20, plays the critical
// sound and leaves a level 1 knock of 0.8 s; an ordinary knock leaves the damage alone and gives
// level 2 for 0.3 s. Both push the small zombie by the same 0.3.
TEST_P(WeaponRolls, DecideCriticalsAndKnockDowns) {
    const RollCase& c = GetParam();
    WeaponAttribute* pistol = MakeWeapon("Pistol");
    pistol->criticalChance = c.criticalChance;
    pistol->chanceKnockback = c.chanceKnockback;
    Target* zombie = MakeSizedZombie("Zombie", {3, 0, 0}, SIZE::SMALL);
    ProjectileBehaviour* proj = ParkedProjectile({0, 0, 0.5f});
    Frames(1);
    const auto evt = Contact(zombie, proj);
    // The order is fixed: the handler draws the critical roll first and the knock roll second.
    // Rigging comes after the frame, directly before the call, so the handler receives exactly
    // these values.
    RigRolls({c.critRoll, c.knockRoll});
    pistol->HitContactHandler(*evt);

    EXPECT_EQ(evt->DamageType().IsCritical(), c.critical);
    EXPECT_FLOAT_EQ(evt->Damage(), c.critical ? 20.0f : 10.0f);
    EXPECT_EQ(Playing(pistol->audCrit.Get()), c.critical);
    const KnockStatusBehaviour* knock = zombie->GetBuff<KnockStatusBehaviour>();
    // Fatal on a mismatch, because the checks below read through this pointer.
    ASSERT_EQ(knock != nullptr, c.knocked);
    EXPECT_NEAR(zombie->Owner()->LocalPosition().x, c.knocked ? 3.3f : 3.0f, 1e-5f);
    if (knock != nullptr) {
        EXPECT_EQ(knock->Level(), c.critical ? 1 : 2);
        EXPECT_FLOAT_EQ(knock->RemainingDuration(), c.critical ? 0.8f : 0.3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WeaponRolls, ::testing::ValuesIn(kRolls));

// The push runs from the projectile's x towards the zombie's x, and equal positions count as a
// push to the right. Only x changes. For example, a medium zombie at 3.0 hit from 2.0 uses entry
// 20 and ends at 3.2, while a small one hit from 4.0 ends at 2.7.
TEST_F(WeaponHits, KnockBackPushesBySizeAwayFromTheProjectile) {
    struct Case {
        const char* what;
        SIZE size;
        float zombieX;
        float projectileX;
        float expectedX;
    };
    const Case cases[] = {
        {"small, hit from the left", SIZE::SMALL, 3.0f, 2.0f, 3.3f},
        {"medium", SIZE::MEDIUM, 3.0f, 2.0f, 3.2f},
        {"large", SIZE::LARGE, 3.0f, 2.0f, 3.1f},
        {"hit from the right goes left", SIZE::SMALL, 3.0f, 4.0f, 2.7f},
        {"at the projectile's own x goes right", SIZE::SMALL, 3.0f, 3.0f, 3.3f},
    };
    WeaponAttribute* pistol = MakeWeapon("Pistol");
    pistol->chanceKnockback = 99;
    // Puts each case in its own lane, 5 units apart in y, so that earlier zombies and projectiles
    // stay out of the way. It is raised before the checks, hence the n - 1 in the last one.
    int n = 0;
    for (const Case& c : cases) {
        Target* zombie =
            MakeSizedZombie("Zombie" + std::to_string(n), {c.zombieX, 5.0f * n, 0}, c.size);
        ProjectileBehaviour* proj = ParkedProjectile({c.projectileX, 5.0f * n, 0.5f});
        ++n;
        Frames(2);  // a projectile the pool had to make gets ready first
        RigRolls({99, 0});
        pistol->HitContactHandler(*Contact(zombie, proj));
        EXPECT_NEAR(zombie->Owner()->LocalPosition().x, c.expectedX, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(zombie->Owner()->LocalPosition().y, 5.0f * (n - 1)) << c.what;
    }
}

TEST_F(WeaponHits, OnlyZombiesAreKnockedAndAMissingDistanceDoesNotPush) {
    WeaponAttribute* pistol = MakeWeapon("Pistol");
    // Rolls go no higher than 99, so this chance makes each hit critical and no rolls need
    // rigging. A critical also forces the knock, which leaves the kind of target and the distance
    // table as the only things that can stop it.
    pistol->criticalChance = 99;
    Target* wall = MakeTarget("Wall", "zombie", Flag::BUILDING, {3, 0, 0}, false);
    ProjectileBehaviour* proj = ParkedProjectile({0, 0, 0.5f});
    Frames(1);
    const auto evt = Contact(wall, proj);
    pistol->HitContactHandler(*evt);
    EXPECT_TRUE(evt->DamageType().IsCritical());
    EXPECT_EQ(wall->GetBuff<KnockStatusBehaviour>(), nullptr);
    EXPECT_FLOAT_EQ(wall->Owner()->LocalPosition().x, 3.0f);

    // Medium is the second size, so its entry is past the end of this list. The knock status must
    // still be applied, with a push of zero instead of a read beyond the vector.
    pistol->knocbackDistances = {30};  // nothing for medium zombies
    Target* medium = MakeSizedZombie("Medium", {3, 5, 0}, SIZE::MEDIUM);
    Frames(1);
    pistol->HitContactHandler(*Contact(medium, proj));
    EXPECT_NE(medium->GetBuff<KnockStatusBehaviour>(), nullptr);
    EXPECT_FLOAT_EQ(medium->Owner()->LocalPosition().x, 3.0f);
}

// The ratio is 1 minus the pierce, held at zero: 0.25 leaves 0.75 of the armour, and 1.5 gives 0
// instead of -0.5. It is computed both on a judged contact and in the data for a launched
// projectile, and the two must agree.
TEST_F(WeaponHits, ArmourPierceSetsTheShareOfArmourThatApplies) {
    struct Case {
        float pierce;
        float ratio;
    };
    // A pierce above 1 (a buff's bonus) must not turn armour into extra damage.
    const Case cases[] = {{0.0f, 1.0f}, {0.25f, 0.75f}, {1.0f, 0.0f}, {1.5f, 0.0f}};
    WeaponAttribute* pistol = MakeWeapon("Pistol");
    Target* zombie = MakeZombie("Zombie", {3, 0, 0});
    ProjectileBehaviour* proj = ParkedProjectile({0, 0, 0.5f});
    Frames(1);
    for (const Case& c : cases) {
        pistol->armorPierce = c.pierce;
        const auto evt = Contact(zombie, proj);
        pistol->HitContactHandler(*evt);
        EXPECT_FLOAT_EQ(evt->ArmorRatio(), c.ratio) << c.pierce;
        EXPECT_FLOAT_EQ(pistol->MakeBuildData(Context({1, 1, 0})).armorRatio, c.ratio) << c.pierce;
    }
}

// One effect leaves the pool, and the projectile's object jumps from x 2.5 to the zombie's 3.0, so
// the impact is drawn on the target and not where the collision happened.
TEST_F(WeaponHits, TheHitEffectPlaysOnTheTargetAndTheImpactMovesThere) {
    WeaponAttribute* pistol = MakeWeapon("Pistol");
    pistol->effectHit = EFFECT::RED_BLOOD;
    Target* zombie = MakeZombie("Zombie", {3, 0.5f, 0});
    ProjectileBehaviour* proj = ParkedProjectile({2.5f, 0.5f, 0.8f});
    Frames(1);
    // Read after the frame and compared as a difference, so the test does not depend on how many
    // effects the pool prepared.
    const size_t idle = effectPool->IdleCount();
    pistol->HitContactHandler(*Contact(zombie, proj));
    EXPECT_EQ(effectPool->IdleCount(), idle - 1);
    EXPECT_NEAR(proj->Owner()->WorldPosition().x, 3.0f, 1e-5f);
    EXPECT_EQ(proj->SkeletonMesh()->SortingOrder(), -500);
}

// --- Shotgun falloff ----------------------------------------------------------------------

struct FalloffCase {
    float range;
    float distance;
    float factor;
    float smallPush;  // entry 40
};

void PrintTo(const FalloffCase& c, std::ostream* os) {
    *os << "range " << c.range << " at " << c.distance;
}

// Without the floor a range-8 blast would heal past 9.71 (factor -1.6 at 19) and pull.
const FalloffCase kFalloff[] = {
    {8.0f, 3.0f, 1.0f, 0.40f}, {8.0f, 5.0f, 1.0f, 0.40f},    {8.0f, 6.0f, 0.65f, 0.235f},
    {8.0f, 8.0f, 0.3f, 0.07f}, {8.0f, 9.0f, 0.125f, 0.0f},   {8.0f, 19.0f, 0.0f, 0.0f},
    {8.0f, 30.0f, 0.0f, 0.0f}, {4.0f, 4.5f, 1.0f, 0.40f},    {4.0f, 6.0f, 0.0f, 0.0f},
    {3.0f, 6.0f, 0.0f, 0.0f},  {12.0f, 8.0f, 0.65f, 0.235f},
};

class ShotgunFalloff : public WeaponHits, public ::testing::WithParamInterface<FalloffCase> {};

// Checks the static helpers first and then the same numbers through a real contact, so a failure
// shows whether the formula or its use in the handler is at fault.
TEST_P(ShotgunFalloff, LowersDamageAndPushButNeverBelowZero) {
    const FalloffCase& c = GetParam();
    auto* shotgun = MakeWeapon<ShotgunWeaponAttribute>("Shotgun");
    shotgun->attackRange = c.range;
    // Equal entries take the size out of the table, leaving the falloff weight as the only thing
    // that depends on size. The 33 passed to PushDistance is the weight for small zombies.
    shotgun->knocbackDistances = {40, 40, 40};
    const float e = shotgun->Falloff(c.distance);
    // Ranges of 4 and below are the delicate ones: range 4 would make the divisor range - 4 zero,
    // and range 3 would make it negative.
    EXPECT_TRUE(std::isfinite(e));
    EXPECT_NEAR(ShotgunWeaponAttribute::DamageFactor(e), c.factor, 1e-5f);
    EXPECT_NEAR(ShotgunWeaponAttribute::PushDistance(40, e, 33.0f), c.smallPush, 1e-5f);

    // The same through a contact: the distance runs from the launch point, height included.
    Target* zombie = MakeSizedZombie("Zombie", {c.distance, 0, 0}, SIZE::SMALL);
    ProjectileBehaviour* proj = ParkedProjectile({0, 0, 0});
    Frames(1);
    const auto evt = Contact(zombie, proj, 10.0f);
    RigRolls({99, 0});  // no critical, a knock
    shotgun->HitContactHandler(*evt);
    EXPECT_NEAR(evt->Damage(), 10.0f * c.factor, 1e-4f);
    EXPECT_GE(evt->Damage(), 0.0f);
    EXPECT_NEAR(zombie->Owner()->LocalPosition().x, c.distance + c.smallPush, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, ShotgunFalloff, ::testing::ValuesIn(kFalloff));

// Each size has its own falloff weight: 33, 15 and 8 for small, medium and large. With equal
// entries of 40 and a falloff of 0.5, the pushes are 0.235, 0.325 and 0.36, so at this distance
// the large zombie moves furthest.
TEST_F(WeaponHits, ShotgunPushWeighsBySizeAndItsCriticalsAreSilent) {
    struct Case {
        SIZE size;
        float push;  // entry 40 at distance 6 (falloff 0.5) against range 8
    };
    const Case cases[] = {{SIZE::SMALL, (40 - 0.5f * 33) / 100},
                          {SIZE::MEDIUM, (40 - 0.5f * 15) / 100},
                          {SIZE::LARGE, (40 - 0.5f * 8) / 100}};
    auto* shotgun = MakeWeapon<ShotgunWeaponAttribute>("Shotgun");
    shotgun->attackRange = 8.0f;
    // Makes each hit critical, which also guarantees the knock. The falloff and the doubling
    // combine: 10 * 0.65 * 2 = 13.
    shotgun->criticalChance = 99;
    shotgun->knocbackDistances = {40, 40, 40};
    int lane = 0;
    for (const Case& c : cases) {
        Target* zombie = MakeSizedZombie("Zombie", {6, 5.0f * lane, 0}, c.size);
        // Shares the zombie's lane, so the launch point is exactly 6 away and the falloff is the
        // same in each case.
        ProjectileBehaviour* proj = ParkedProjectile({0, 5.0f * lane, 0});
        ++lane;
        Frames(1);
        const auto evt = Contact(zombie, proj, 10.0f);
        shotgun->HitContactHandler(*evt);
        EXPECT_NEAR(evt->Damage(), 13.0f, 1e-4f) << "0.65 of the damage, doubled";
        EXPECT_NEAR(zombie->Owner()->LocalPosition().x, 6.0f + c.push, 1e-4f);
    }
    // The weapon does have a "Critical" sound, so silence here is the shotgun's own behaviour and
    // not a missing child.
    EXPECT_FALSE(Playing(shotgun->audCrit.Get()));
}

// Unlike the plain weapon, which moves the projectile onto the target, the shotgun takes an effect
// from the pool and leaves the pellet's position untouched.
TEST_F(WeaponHits, ShotgunHitEffectStandsWherePelletStruck) {
    auto* shotgun = MakeWeapon<ShotgunWeaponAttribute>("Shotgun");
    shotgun->attackRange = 8.0f;
    shotgun->effectHit = EFFECT::SHOTGUN_HIT;
    Target* zombie = MakeZombie("Zombie", {3, 0, 0});
    ProjectileBehaviour* proj = ParkedProjectile({0, 0, 0.7f});
    Frames(1);
    const Vec3 before = proj->Owner()->WorldPosition();
    const size_t idle = effectPool->IdleCount();
    shotgun->HitContactHandler(*Contact(zombie, proj));
    EXPECT_EQ(effectPool->IdleCount(), idle - 1);
    EXPECT_EQ(proj->Owner()->WorldPosition(), before) << "the pellet is not moved";
}

// --- Widths, magazine, animations ---------------------------------------------------------

TEST_F(WeaponHits, CheckBoxIsWiderThanTheHitBoxExceptForTheShotgun) {
    // The same attack width goes into both weapons. The plain one checks a box 0.3 wider than the
    // one it hits with, while the shotgun uses 0.6 for both.
    WeaponAttribute* pistol = MakeWeapon("Pistol");
    auto* shotgun = MakeWeapon<ShotgunWeaponAttribute>("Shotgun");
    pistol->attackWidth = 0.6f;
    shotgun->attackWidth = 0.6f;
    EXPECT_FLOAT_EQ(pistol->HitBoxWidth(), 0.6f);
    EXPECT_FLOAT_EQ(pistol->CheckBoxWidth(), 0.9f);
    EXPECT_FLOAT_EQ(shotgun->HitBoxWidth(), 0.6f);
    EXPECT_FLOAT_EQ(shotgun->CheckBoxWidth(), 0.6f);
}

TEST_F(WeaponHits, AMagazineEmptiesShotByShotAndRefills) {
    WeaponAttribute* pistol = MakeWeapon("Pistol");
    pistol->ammoTotal = 6;
    // MakeWeapon already ran Build, but before ammoTotal was set. Build is what loads the
    // magazine, so it has to run again.
    pistol->Build();
    EXPECT_EQ(pistol->ammoCurrent, 6);
    for (int shot = 1; shot <= 6; ++shot) {
        EXPECT_TRUE(pistol->CanAttack()) << shot;
        EXPECT_FALSE(pistol->NeedReload()) << shot;
        pistol->ShotFired();
    }
    EXPECT_EQ(pistol->ammoCurrent, 0);
    EXPECT_FALSE(pistol->CanAttack());
    EXPECT_TRUE(pistol->NeedReload());
    // Firing at zero must not take the count below zero.
    pistol->ShotFired();
    EXPECT_EQ(pistol->ammoCurrent, 0) << "an empty magazine stays empty";
    pistol->Reload();
    EXPECT_EQ(pistol->ammoCurrent, 6);

    // The axe gets no ammoTotal and is treated as melee. Swings use nothing up, so it can go on
    // attacking and does not ask for a reload.
    WeaponAttribute* axe = MakeWeapon("Axe");
    EXPECT_TRUE(axe->IsMelee());
    for (int swing = 0; swing < 3; ++swing) {
        axe->ShotFired();
        EXPECT_TRUE(axe->CanAttack());
        EXPECT_FALSE(axe->NeedReload());
    }
}

// AnimationAttack picks an entry at random and remembers it, and AttackSound then returns the
// sound with the same index. The two calls therefore form a pair: asking for the sound reports the
// latest pick.
TEST_F(WeaponHits, AttackAnimationsPickTheirSoundAndWalksAreNamed) {
    WeaponAttribute* rifle = MakeWeapon("Rifle");
    world.CreateObject("Attack2", rifle->Owner())->AddComponent<engine::AudioSource>();
    // Build collects the sounds afresh instead of appending: "Attack1" was already found by the
    // first call, yet the list ends up with two entries and not three.
    rifle->Build();
    rifle->animAttack = {"shoot_a", "shoot_b"};
    rifle->animWalks = {"walk", "walk_back"};
    ASSERT_EQ(rifle->audAttacks.size(), 2u);
    // The pick is random, so repeating it makes it very likely that both animations are seen.
    for (int i = 0; i < 20; ++i) {
        const std::string& picked = rifle->AnimationAttack();
        const size_t index = picked == "shoot_a" ? 0 : 1;
        EXPECT_EQ(rifle->AttackSound(), rifle->audAttacks[index].Get())
            << "sound matches " << picked;
    }
    EXPECT_EQ(rifle->AnimationWalk(), "walk");
    EXPECT_EQ(rifle->AnimationWalkBack(), "walk_back");
    // With no running attacks to choose from, the name is empty and the sound is null. The sound
    // remembered from the loop above must not survive this call.
    rifle->animAttackRun = {};
    EXPECT_EQ(rifle->AnimationAttackAlt(), "");
    EXPECT_EQ(rifle->AttackSound(), nullptr);
}

TEST_F(WeaponHits, AttachmentPointsAreTheFourHitSlots) {
    std::vector<std::string> seen;
    // If the four names are drawn evenly, the chance of missing one in 200 draws is about 4 *
    // 0.75^200, which is negligible. The names are sorted afterwards because they turn up in
    // random order.
    for (int i = 0; i < 200; ++i) {
        const std::string point = WeaponAttribute::RandomAttachmentPoint();
        if (std::find(seen.begin(), seen.end(), point) == seen.end()) {
            seen.push_back(point);
        }
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"ref_chest", "ref_head", "ref_shoulder_left",
                                              "ref_shoulder_right"}));
}

// --- Launch -------------------------------------------------------------------------------

TEST_F(WeaponHits, AMeleeSwingStrikesEveryoneInReachWithTheSameDamage) {
    // Near, Mid and Refused stand within reach and Far does not. The "AttackHit" event is raised
    // before damage is dealt, so cancelling it spares Refused while the swing carries on to the
    // others.
    WeaponAttribute* axe = MakeWeapon("Axe");
    axe->armorPierce = 0.5f;
    Target* near = MakeZombie("Near", {0.8f, 0, 0});
    Target* mid = MakeZombie("Mid", {1.2f, 0, 0});
    Target* refused = MakeZombie("Refused", {1.0f, 0.2f, 0});
    Target* far = MakeZombie("Far", {10.0f, 0, 0});
    AttackHitProbe probe;
    probe.refuse = refused;
    // The handler is bound to the address of a local probe, so the probe has to stay alive while
    // the hero can still raise this event.
    shooter->AddEventHandler(
        "AttackHit", game::ActorBehaviour::Handler::Bind(&probe, &AttackHitProbe::OnAttackHit));
    Frames(1);
    ASSERT_NE(heroContact, nullptr);
    axe->Launch(Context({1.0f, 1.2f, 0}, 12.0f));
    // Three records but two damaged zombies: the refused target is announced too, and Far is not
    // announced at all.
    EXPECT_EQ(probe.records.size(), 3u);
    EXPECT_TRUE(refused->taken.empty());
    EXPECT_TRUE(far->taken.empty());
    for (Target* t : {near, mid}) {
        // Exactly one hit per target in a swing. The assertion is fatal because the next line
        // reads the first element.
        ASSERT_EQ(t->taken.size(), 1u);
        const auto& evt = static_cast<const ActorDamageEventData&>(*t->taken[0]);
        EXPECT_FLOAT_EQ(evt.Damage(), 12.0f);
        EXPECT_FLOAT_EQ(evt.ArmorRatio(), 0.5f);
        EXPECT_TRUE(
            evt.DamageType().Include({DamageFlag::ATTACK, DamageFlag::BASIC, DamageFlag::MELEE}));
        EXPECT_FALSE(evt.DamageType().IsCritical());
    }
    EXPECT_TRUE(Playing(axe->audHits[0].Get()));
    EXPECT_EQ(axe->ammoCurrent, 0);
}

// The hit sound depends on striking something, and a miss leaves the caller's hit list empty.
TEST_F(WeaponHits, AMeleeSwingAtNothingIsSilent) {
    WeaponAttribute* axe = MakeWeapon("Axe");
    MakeZombie("Far", {10.0f, 0, 0});
    Frames(1);
    axe->Launch(Context({1.0f, 1.2f, 0}));
    EXPECT_TRUE(listHits.empty());
    EXPECT_FALSE(Playing(axe->audHits[0].Get()));
}

TEST_F(WeaponHits, ARangedShotUsesACartridgeAndLaunchesFromTheMuzzle) {
    WeaponAttribute* pistol = MakeWeapon("Pistol");
    pistol->ammoTotal = 6;
    pistol->ammoTimelife = 1.5f;
    pistol->projectileProfile = game::ProjectilePool::PROFILE::BULLET_2;
    pistol->projectilePiercing = true;
    pistol->effectFire = EFFECT::SHOTGUN_FIRE;
    pistol->Build();
    shooter->Owner()->SetLocalPosition({0, 0.5f, 0});
    WeaponAttribute::LaunchContext context = Context({1.0f, 1.7f, 0}, 9.0f);
    context.boneRotate = 10.0f;

    // Building the data spends nothing: the magazine still goes from 6 to 5 with the Launch below.
    const game::ProjectileAttribute::BuildData d = pistol->MakeBuildData(context);
    EXPECT_EQ(d.type, 0);
    EXPECT_EQ(d.profile, 1);
    // The hero's ground line, y 0.5, becomes the projectile's y, and the muzzle's height above it,
    // 1.7 - 0.5 = 1.2, becomes z.
    EXPECT_EQ(d.position, Vec3(1.0f, 0.5f, 1.2f));
    EXPECT_FLOAT_EQ(d.speed, 15.0f);
    // The bone rotation comes in degrees and the projectile takes radians, so 10 becomes about
    // 0.1745.
    EXPECT_FLOAT_EQ(d.angle, 10.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(d.damage, 9.0f);
    EXPECT_FLOAT_EQ(d.timeLife, 1.5f);
    EXPECT_FLOAT_EQ(d.hitBoxWidth, 0.4f);
    EXPECT_FLOAT_EQ(d.scale, 1.0f);
    EXPECT_TRUE(d.piercing);
    EXPECT_TRUE(d.checkZ);
    EXPECT_EQ(d.owner.Get(), shooter);
    // The weapon adds its own contact handler here, which is how a later hit finds its way back to
    // the weapon that fired.
    EXPECT_EQ(d.onContact.ListenerCount(), 1u);

    const size_t idle = pool->IdleCount(0);
    const size_t effects = effectPool->IdleCount();
    EXPECT_EQ(pistol->AnimationAttack(), "shoot");  // the hero picks the attack, then fires
    pistol->Launch(context);
    EXPECT_EQ(pistol->ammoCurrent, 5);
    // The battlefield hears of the new count once per shot, after the cartridge is spent.
    ASSERT_EQ(battle->ammo.size(), 1u);
    EXPECT_EQ(battle->ammo[0].code, 3);
    EXPECT_EQ(battle->ammo[0].current, 5);
    EXPECT_EQ(battle->ammo[0].total, 6);
    EXPECT_TRUE(Playing(pistol->audAttacks[0].Get()));
    EXPECT_EQ(pool->IdleCount(0), idle - 1);
    EXPECT_EQ(effectPool->IdleCount(), effects - 1);
}

// The whole path: the weapon's shot flies into a zombie and its handler judges the hit.
TEST_F(WeaponHits, AShotsContactsAreJudgedByTheWeaponThatFiredIt) {
    auto* shotgun = MakeWeapon<ShotgunWeaponAttribute>("Shotgun");
    shotgun->ammoTotal = 2;
    shotgun->attackRange = 8.0f;
    shotgun->criticalChance = 0;
    shotgun->projectileProfile = game::ProjectilePool::PROFILE::SHOTGUN_1;
    shotgun->Build();
    Target* zombie = MakeZombie("Zombie", {6.0f, 0, 0});
    Frames(1);
    // Rigged before the launch because the rolls are drawn during the frames that follow, when the
    // shot reaches the zombie. A 99 against a critical chance of 0 keeps the damage free of
    // doubling.
    RigRolls({99, 99});
    shotgun->Launch(Context({0.0f, 0.0f, 0}, 10.0f));
    Frames(6);
    ASSERT_EQ(zombie->taken.size(), 1u);
    EXPECT_NEAR(zombie->Damages()[0], 6.5f, 1e-3f) << "0.65 at distance 6";
}

// The contact handler lives on the weapon, under the hero. Hits are judged from the shooter's
// side, so once the hero is gone the shot passes through, and nothing calls into the
// destroyed weapon.
TEST_F(WeaponHits, AShotOutlivingItsShooterCallsNothingOfIt) {
    WeaponAttribute* pistol = MakeWeapon("Pistol");
    pistol->ammoTotal = 6;
    pistol->Build();
    Target* zombie = MakeZombie("Zombie", {3.5f, 0, 0});
    Frames(1);
    pistol->Launch(Context({0.2f, 0.5f, 0}, 10.0f));
    // No frame runs between the launch and this call, so the shot is still on its way when the
    // hero and the weapon under it are destroyed.
    world.Destroy(shooter->Owner());
    Frames(4);
    EXPECT_TRUE(zombie->taken.empty());
}

}  // namespace
}  // namespace projectile_test
