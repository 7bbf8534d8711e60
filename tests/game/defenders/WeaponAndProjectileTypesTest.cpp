/*
 * Checks how weapon and projectile components are read from JSON templates, through two tables of
 * cases. The first table pairs a component type and its fields with a check that is applied to
 * copies of the loaded template. The second holds fields that must make the load fail, each with
 * the exact error text. Both tables feed parameterized tests over a shared fixture, so a new case
 * needs only a new row.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/app/EngineComponentTypes.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/scene/World.h"
#include "game/defenders/CurveProjectileBehaviour.h"
#include "game/defenders/ProjectileBehaviour.h"
#include "game/defenders/ProjectilePool.h"
#include "game/defenders/ShotgunWeaponAttribute.h"
#include "game/defenders/WeaponAttribute.h"
#include "game/frontend/GameComponentTypes.h"
#include "support/ComponentTypeCase.h"
#include "support/ComponentTypeFixture.h"

namespace {

using engine::SceneObject;
using game::WeaponAttribute;
using test_support::TypeCase;
using EFFECT = game::SpecialEffectPool::PROFILE;

class WeaponAndProjectileTypes : public test_support::ComponentTypeFixture {};

using test_support::Only;

// These are the members of a JSON object without the outer braces, because LoadComponent receives
// the type and the fields separately. ExpectWeaponRecord repeats the values, so a change here
// needs the same change there.
constexpr const char* kWeaponFields =
    R"("skeletonSkin": "smg", "animAttack": ["shoot_1", "shoot_2"],
    "animAttackRun": ["run_shoot"], "animReload": "reload_smg", "animWalks": ["walk", "walk_back"],
    "attackRange": 7.5, "attackSpeed": 8, "attackWidth": 0.35,
    "attackDamage": {"min": 6, "max": 9}, "damageType": "SHOT", "armorPierce": 0.2,
    "criticalChance": 12, "chanceKnockback": 5, "knocbackDistances": [30, 20, 10],
    "ammoTotal": 30, "reloadTime": 1.6, "attackWhileRunning": true,
    "effectFire": "SHOTGUN_FIRE2", "effectHit": 13, "projectileProfile": "BULLET_2",
    "projectileType": "BASIC", "projectilePiercing": true, "ammoTimelife": 1.2,
    "soundReload": null)";

// Floats are compared exactly, so the loader must give the same float as the literal: 0.35 in the
// JSON has to arrive as 0.35f.
void ExpectWeaponRecord(const WeaponAttribute& w) {
    EXPECT_EQ(w.skeletonSkin, "smg");
    EXPECT_EQ(w.animAttack, (std::vector<std::string>{"shoot_1", "shoot_2"}));
    EXPECT_EQ(w.animAttackRun, (std::vector<std::string>{"run_shoot"}));
    EXPECT_EQ(w.animReload, "reload_smg");
    EXPECT_EQ(w.animWalks, (std::vector<std::string>{"walk", "walk_back"}));
    EXPECT_EQ(w.attackRange, 7.5f);
    EXPECT_EQ(w.attackSpeed, 8.0f);
    EXPECT_EQ(w.attackWidth, 0.35f);
    EXPECT_EQ(w.attackDamage.min, 6.0f);
    EXPECT_EQ(w.attackDamage.max, 9.0f);
    EXPECT_EQ(w.damageType, game::GameConstants::DAMAGE_TYPE::SHOT);
    EXPECT_EQ(w.armorPierce, 0.2f);
    EXPECT_EQ(w.criticalChance, 12);
    EXPECT_EQ(w.chanceKnockback, 5);
    EXPECT_EQ(w.knocbackDistances, (std::vector<int32_t>{30, 20, 10}));
    EXPECT_EQ(w.ammoTotal, 30);
    EXPECT_EQ(w.reloadTime, 1.6f);
    EXPECT_TRUE(w.attackWhileRunning);
    EXPECT_EQ(w.effectFire, EFFECT::SHOTGUN_FIRE2);
    // The JSON gives this effect as the number 13 and effectFire as a name, so the two lines cover
    // both ways of writing an enum value.
    EXPECT_EQ(w.effectHit, EFFECT::HIT_3);
    EXPECT_EQ(w.projectileProfile, game::ProjectilePool::PROFILE::BULLET_2);
    EXPECT_EQ(w.projectileType, WeaponAttribute::PROJECTILE_TYPE::BASIC);
    EXPECT_TRUE(w.projectilePiercing);
    EXPECT_EQ(w.ammoTimelife, 1.2f);
    // The JSON sets this field to null, which must load as a sound without an asset and not as an
    // error.
    EXPECT_EQ(w.soundReload.asset, nullptr);
}

// Each row holds a type name, its JSON fields and a check without captures. Only fetches the
// component of the wanted type from the object that the check is given.
const TypeCase kTypes[] = {
    {"WeaponAttribute", kWeaponFields,
     [](const SceneObject& o) { ExpectWeaponRecord(Only<WeaponAttribute>(o)); }},
    {"ShotgunWeaponAttribute", R"("attackRange": 8, "projectileProfile": "SHOTGUN_1")",
     [](const SceneObject& o) {
         const auto& shotgun = Only<game::ShotgunWeaponAttribute>(o);
         EXPECT_EQ(shotgun.attackRange, 8.0f);
         EXPECT_EQ(shotgun.projectileProfile, game::ProjectilePool::PROFILE::SHOTGUN_1);
         // The JSON of this row does not set ammoTimelife, so 2.0 is the default the component has
         // when the field is left out.
         EXPECT_EQ(shotgun.ammoTimelife, 2.0f);
     }},
    {"ProjectilePool",
     R"("initialNumbers": [12, 3], "templateProjectile": [null, null],
        "beamSprites": [{"shape": "RECTANGLE", "size": [2, 0.1]}])",
     [](const SceneObject& o) {
         const auto& pool = Only<game::ProjectilePool>(o);
         EXPECT_EQ(pool.initialNumbers, (std::vector<int32_t>{12, 3}));
         // A null template still takes up its place: the list must keep two entries, one per type,
         // with nothing behind them.
         ASSERT_EQ(pool.templateProjectile.size(), 2u);
         EXPECT_EQ(pool.templateProjectile[0].Get(), nullptr);
         ASSERT_EQ(pool.beamSprites.size(), 1u);
         EXPECT_EQ(pool.beamSprites[0]->size, engine::Vec2(2, 0.1f));
     }},
    {"ProjectileBehaviour", R"("dynamicDepth": false)",
     [](const SceneObject& o) { Only<game::ProjectileBehaviour>(o); }},
    {"CurveProjectileBehaviour", "",
     [](const SceneObject& o) { Only<game::CurveProjectileBehaviour>(o); }},
};

// Joins the loading fixture with the parameter interface, so that a TEST_P body can use both
// LoadComponent and GetParam.
class WeaponAndProjectileFields : public WeaponAndProjectileTypes,
                                  public ::testing::WithParamInterface<TypeCase> {};

TEST_P(WeaponAndProjectileFields, ArriveInTheCopiesOfATemplate) {
    const TypeCase& c = GetParam();
    SceneObject* prototype = LoadComponent(c.type, c.fields);
    // The load is asserted before the prototype is dereferenced below, and a failure prints the
    // reasons collected by the library.
    ASSERT_NE(prototype, nullptr) << templates.LastErrors().Summary();
    test_support::ExpectFieldsInCopies(world, *prototype, c);
}

INSTANTIATE_TEST_SUITE_P(Table, WeaponAndProjectileFields, ::testing::ValuesIn(kTypes));

struct Refused {
    const char* type;
    const char* fields;
    const char* expected;  // after "assets/templates/probe.json: /components/0"
};

// GoogleTest finds this function by argument lookup, so it has to stay in the namespace of
// Refused. Without it a failing case would be printed as raw bytes.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.type << " " << c.fields;
}

// The expected text comes in two forms. One that starts with a colon reports a rule about the
// component, such as min 5 above max 2. One that starts with a slash extends the path to a single
// field, such as /criticalChance, where 300 does not fit the range 0 to 255. The values 1.5 and
// -0.1 try both ends of the armorPierce range, the second on the shotgun type.
const Refused kRefused[] = {
    {"WeaponAttribute", R"("armorPierce": 1.5)", ": armorPierce must be within 0..1"},
    {"WeaponAttribute", R"("attackSpeed": 0)", ": attackSpeed must be more than 0"},
    {"WeaponAttribute", R"("projectileType": "HOMING")",
     ": projectileType must be BASIC or BLAST (the projectile pools)"},
    {"WeaponAttribute", R"("attackDamage": {"min": 5, "max": 2})",
     ": attackDamage.min must not be above attackDamage.max"},
    {"WeaponAttribute", R"("reloadTime": -1)",
     ": reloadTime and ammoTimelife must not be negative"},
    {"WeaponAttribute", R"("projectileProfile": "LASER")",
     "/projectileProfile: unknown member \"LASER\", expected one of BULLET_1, BULLET_2, "
     "SHOTGUN_1, GRENADE_1, ROCK, BEAM_1"},
    {"WeaponAttribute", R"("criticalChance": 300)",
     "/criticalChance: expected an integer from 0 to 255, got 300"},
    {"ShotgunWeaponAttribute", R"("armorPierce": -0.1)", ": armorPierce must be within 0..1"},
    {"ProjectilePool", R"("initialNumbers": [4, -1])", ": initialNumbers must not be negative"},
    {"ProjectilePool", R"("initialNumbers": [1, 2, 3])",
     ": initialNumbers and templateProjectile have one entry per type (2)"},
};

class RefusedWeaponAndProjectileFields : public WeaponAndProjectileTypes,
                                         public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedWeaponAndProjectileFields, FailTheLoadWithTheReason) {
    const Refused& c = GetParam();
    // The load must come first, since LastErrors is read for its outcome.
    EXPECT_EQ(LoadComponent(c.type, c.fields), nullptr);
    // The whole summary is compared, so an additional error would fail the case too. For the first
    // row it must read assets/templates/probe.json: /components/0: armorPierce must be within
    // 0..1.
    EXPECT_EQ(templates.LastErrors().Summary(),
              std::string("assets/templates/probe.json: /components/0") + c.expected);
}

// The prefix Table can be used twice in this file because the suite name is part of the full test
// name.
INSTANTIATE_TEST_SUITE_P(Table, RefusedWeaponAndProjectileFields, ::testing::ValuesIn(kRefused));

}  // namespace
