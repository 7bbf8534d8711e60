/*
 * Checks that zombie and ability components take their fields from template JSON, and that bad
 * values are refused with an exact message. Two tables drive two parameterized tests, both through
 * the fixture's LoadComponent, which wraps a row's type and fields into a one-object template.
 * Rows of the first table must give a prototype, whose copy and copy of a copy are handed to the
 * row's own check. Rows of the second must give null and leave the expected error summary.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/app/EngineComponentTypes.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/scene/World.h"
#include "game/abilities/IronHideAbilityBehaviour.h"
#include "game/abilities/LifeDrainAbilityBehaviour.h"
#include "game/abilities/PoisonousClawAbilityBehaviour.h"
#include "game/abilities/PowerThrowAbilityBehaviour.h"
#include "game/abilities/RottenFleshAbilityBehaviour.h"
#include "game/abilities/StraggleAbilityBehaviour.h"
#include "game/abilities/ViciousBiteAbilityBehaviour.h"
#include "game/abilities/ZombieRegenerationAbilityBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/zombies/Zombie01AIBehaviour.h"
#include "game/zombies/Zombie01Behaviour.h"
#include "game/zombies/Zombie02AIBehaviour.h"
#include "game/zombies/Zombie02Behaviour.h"
#include "game/zombies/Zombie03Behaviour.h"
#include "support/ComponentTypeCase.h"
#include "support/ComponentTypeFixture.h"

namespace {

using engine::SceneObject;
using test_support::TypeCase;
namespace E1 = game::Enemy01;
namespace E2 = game::Enemy02;

// Empty layer over the fixture, shared by both parameterized suites below; each adds its own
// parameter type, TypeCase or Refused.
class ZombieTypes : public test_support::ComponentTypeFixture {};

using test_support::Only;

using Names = std::vector<std::string>;

// The fields text is pasted after the type key inside the component's braces, so a row holds bare
// key-value pairs: the Zombie01AIBehaviour row becomes {"type": "Zombie01AIBehaviour",
// "targetScanRange": 2}. Only asks for the exact type, so a row also fails if a base or derived
// class was built instead.
const TypeCase kTypes[] = {
    {"ZombieBehaviour", R"("animIdle": "idle2", "dynamicDepth": false)",
     [](const SceneObject& o) { EXPECT_NO_THROW(Only<game::ZombieBehaviour>(o)); }},
    {"Zombie01Behaviour", R"("animsWalk": ["walk3"], "animsDeath": ["death4", "death2"])",
     [](const SceneObject& o) {
         const auto& z = Only<game::Zombie01Behaviour>(o);
         EXPECT_EQ(z.animsWalk, Names{"walk3"});
         // Vector equality checks order too: death4 must stay ahead of death2. The extra
         // parentheses keep the macro from splitting the list at its comma.
         EXPECT_EQ(z.animsDeath, (Names{"death4", "death2"}));
         EXPECT_EQ(z.animsIdle, (Names{"idle1", "idle2"})) << "the constructor's list stays";
     }},
    {"Zombie02Behaviour", R"("animsAttack": ["attack4"])",
     [](const SceneObject& o) {
         EXPECT_EQ(Only<game::Zombie02Behaviour>(o).animsAttack, Names{"attack4"});
     }},
    {"Zombie03Behaviour", R"("animStunned": "stun", "animsIdle": ["fly2"])",
     [](const SceneObject& o) { EXPECT_EQ(Only<game::Zombie03Behaviour>(o).animsIdle, Names{"fly2"}); }},
    {"ZombieAIBehaviour",
     R"("maximumMoveDistance": 7, "idleTimeTicks": {"min": 2, "max": 4}, "targetScanRange": 3.5, "endReachedDistance": 0.3)",
     [](const SceneObject& o) {
         const auto& ai = Only<game::ZombieAIBehaviour>(o);
         EXPECT_FLOAT_EQ(ai.maximumMoveDistance, 7.0f);
         EXPECT_EQ(ai.idleTimeTicks.min, 2);
         EXPECT_EQ(ai.idleTimeTicks.max, 4);
         EXPECT_FLOAT_EQ(ai.targetScanRange, 3.5f);
     }},
    {"Zombie01AIBehaviour", R"("targetScanRange": 2)",
     [](const SceneObject& o) { EXPECT_FLOAT_EQ(Only<game::Zombie01AIBehaviour>(o).targetScanRange, 2.0f); }},
    {"Zombie02AIBehaviour", R"("idleTimeTicks": {"min": 1, "max": 1})",
     [](const SceneObject& o) { EXPECT_EQ(Only<game::Zombie02AIBehaviour>(o).idleTimeTicks.max, 1); }},
    {"PoisonousClawAbilityBehaviour", R"("chanceToPoison": 15, "duration": 4)",
     [](const SceneObject& o) {
         const auto& a = Only<E1::PoisonousClawAbilityBehaviour>(o);
         EXPECT_EQ(a.chanceToPoison, 15);
         EXPECT_FLOAT_EQ(a.duration, 4.0f);
     }},
    {"RottenFleshAbilityBehaviour", R"("chanceToBlock": 30, "damageReduction": 0.4)",
     [](const SceneObject& o) {
         const auto& a = Only<E1::RottenFleshAbilityBehaviour>(o);
         EXPECT_EQ(a.chanceToBlock, 30);
         EXPECT_FLOAT_EQ(a.damageReduction, 0.4f);
     }},
    {"ZombieRegenerationAbilityBehaviour", R"("regenerationAmount": 2, "regenerationInterval": 3)",
     [](const SceneObject& o) {
         const auto& a = Only<E1::ZombieRegenerationAbilityBehaviour>(o);
         EXPECT_FLOAT_EQ(a.regenerationAmount, 2.0f);
         EXPECT_FLOAT_EQ(a.regenerationInterval, 3.0f);
     }},
    {"ViciousBiteAbilityBehaviour",
     R"("biteDamage": {"min": 30, "max": 45}, "castType": "UNIT_TARGET", "castAnimation": "cast_bite")",
     [](const SceneObject& o) {
         const auto& a = Only<E1::ViciousBiteAbilityBehaviour>(o);
         EXPECT_FLOAT_EQ(a.biteDamage.min, 30.0f);
         EXPECT_FLOAT_EQ(a.biteDamage.max, 45.0f);
         EXPECT_EQ(a.castAnimation, "cast_bite");
     }},
    {"StraggleAbilityBehaviour", R"("baseDamage": 10, "incrementDamage": 1.5)",
     [](const SceneObject& o) {
         const auto& a = Only<E1::StraggleAbilityBehaviour>(o);
         EXPECT_FLOAT_EQ(a.baseDamage, 10.0f);
         EXPECT_FLOAT_EQ(a.incrementDamage, 1.5f);
     }},
    {"IronHideAbilityBehaviour",
     R"("enhanceThreshold": 0.3, "damageReduction": 0.15, "damageReductionEnhanced": 0.35)",
     [](const SceneObject& o) {
         const auto& a = Only<E2::IronHideAbilityBehaviour>(o);
         // The three numbers differ, so a value that landed in the wrong field would fail here.
         EXPECT_FLOAT_EQ(a.enhanceThreshold, 0.3f);
         EXPECT_FLOAT_EQ(a.damageReduction, 0.15f);
         EXPECT_FLOAT_EQ(a.damageReductionEnhanced, 0.35f);
     }},
    {"LifeDrainAbilityBehaviour", R"("healAmount": 0.25)",
     [](const SceneObject& o) { EXPECT_FLOAT_EQ(Only<E2::LifeDrainAbilityBehaviour>(o).healAmount, 0.25f); }},
    {"PowerThrowAbilityBehaviour", R"("throwDamage": 60, "castRange": 6, "areaOfEffect": 1.2)",
     [](const SceneObject& o) {
         const auto& a = Only<E2::PowerThrowAbilityBehaviour>(o);
         EXPECT_FLOAT_EQ(a.throwDamage, 60.0f);
         EXPECT_FLOAT_EQ(a.castRange, 6.0f);
         EXPECT_FLOAT_EQ(a.areaOfEffect, 1.2f);
     }},
};

// GoogleTest builds a new fixture object for each row, so the world, registry and probe template
// start afresh.
class ZombieFields : public ZombieTypes, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(ZombieFields, ArriveInTheCopiesOfATemplate) {
    const TypeCase& c = GetParam();
    SceneObject* prototype = LoadComponent(c.type, c.fields);
    // Stops before the null prototype is dereferenced below, and prints the load errors, which
    // tell more than the null does.
    ASSERT_NE(prototype, nullptr) << templates.LastErrors().Summary();
    test_support::ExpectFieldsInCopies(world, *prototype, c);
}

// ValuesIn copies the table, and test names end in the row's index, such as
// ArriveInTheCopiesOfATemplate/0, so inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, ZombieFields, ::testing::ValuesIn(kTypes));

// One bad set of fields and the end of the message it must produce. That end follows the
// component's path directly, so it brings its own colon or a further path step.
struct Refused {
    const char* type;
    const char* fields;
    const char* expected;  // after "assets/templates/probe.json: /components/0"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Refused's namespace. The
// fields are printed too because ZombieAIBehaviour has two rows.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.type << " " << c.fields;
}

// A rule on the component as a whole starts with a colon, while a value outside its field's range
// names the field first: 256, one above the limit of 255, is reported at
// /components/0/chanceToPoison. The zeros for regenerationInterval and castRange sit on the
// excluded bound itself.
const Refused kRefused[] = {
    {"ZombieAIBehaviour", R"("idleTimeTicks": {"min": 4, "max": 2})",
     ": idleTimeTicks must have 0 <= min <= max"},
    {"ZombieAIBehaviour", R"("targetScanRange": -1)",
     ": targetScanRange and maximumMoveDistance must not be negative"},
    {"RottenFleshAbilityBehaviour", R"("damageReduction": 1.5)",
     ": damageReduction must be within 0..1"},
    {"IronHideAbilityBehaviour", R"("damageReductionEnhanced": -0.2)",
     ": damageReduction and damageReductionEnhanced must be within 0..1"},
    {"ZombieRegenerationAbilityBehaviour", R"("regenerationInterval": 0)",
     ": regenerationInterval must be more than 0"},
    {"ViciousBiteAbilityBehaviour", R"("biteDamage": {"min": 9, "max": 3})",
     ": biteDamage.min must not be above max"},
    {"PowerThrowAbilityBehaviour", R"("castRange": 0)", ": castRange must be more than 0"},
    {"PoisonousClawAbilityBehaviour", R"("chanceToPoison": 256)",
     "/chanceToPoison: expected an integer from 0 to 255, got 256"},
};

class RefusedZombieFields : public ZombieTypes, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedZombieFields, FailTheLoadWithTheReason) {
    const Refused& c = GetParam();
    EXPECT_EQ(LoadComponent(c.type, c.fields), nullptr);
    // Read after the load above, whose errors it holds. The whole summary is compared, so an
    // additional error or a reworded message fails the row.
    EXPECT_EQ(templates.LastErrors().Summary(),
              std::string("assets/templates/probe.json: /components/0") + c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedZombieFields, ::testing::ValuesIn(kRefused));

}  // namespace
