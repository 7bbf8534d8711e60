/*
 * Checks that the hero ability components can be filled from template data and that bad values are
 * refused with a precise message. Two tables drive it: rows of kTypes load a component and verify
 * its fields on copies of the template, while rows of kRefused must fail to load and leave an
 * exact error text. Both go through LoadComponent of the shared fixture, which takes a type name
 * and a fragment of JSON fields. Covering another ability or rule means adding a row.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/app/EngineComponentTypes.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/scene/World.h"
#include "game/abilities/AndrenalineRushAbilityBehaviour.h"
#include "game/abilities/EarthSlamAbilityBehaviour.h"
#include "game/abilities/ItemGrenadeAbilityBehaviour.h"
#include "game/abilities/ItemHealAbilityBehaviour.h"
#include "game/abilities/JumpWallAbilityBehaviour.h"
#include "game/abilities/MeleeMasteryAbilityBehaviour.h"
#include "game/abilities/RepairWallAbilityBehaviour.h"
#include "game/abilities/TauntAbilityBehaviour.h"
#include "game/abilities/VeteranFighterAbilityBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "support/ComponentTypeCase.h"
#include "support/ComponentTypeFixture.h"

namespace {

using engine::SceneObject;
using test_support::TypeCase;
using CAST = game::ActorAbilityBehaviour::CAST_TYPE;

// Common base of the two parameterised suites below. They need separate fixtures because their
// parameters have different types.
class HeroAbilityTypes : public test_support::ComponentTypeFixture {};

using test_support::Only;

// Each row holds the registered type name, the JSON fields without the enclosing braces, and a
// check that receives an object carrying the component.
const TypeCase kTypes[] = {
    {"JumpWallAbilityBehaviour",
     R"("castType": "UNIT_TARGET", "castAnimation": "jump", "channelTime": 0.85, "cooldown": 2)",
     [](const SceneObject& o) {
         const auto& jump = Only<game::JumpWallAbilityBehaviour>(o);
         EXPECT_EQ(jump.castType, CAST::UNIT_TARGET);
         EXPECT_EQ(jump.castAnimation, "jump");
         // Floats are compared without tolerance: 0.85 in the template must arrive as exactly the
         // float 0.85f. The other rows do the same.
         EXPECT_EQ(jump.channelTime, 0.85f);
         EXPECT_EQ(jump.cooldown, 2.0f);
     }},
    {"RepairWallAbilityBehaviour", R"("repairAmount": 0.2, "castAnimation": "cast_repair")",
     [](const SceneObject& o) {
         const auto& repair = Only<game::RepairWallAbilityBehaviour>(o);
         EXPECT_EQ(repair.repairAmount, 0.2f);
         EXPECT_EQ(repair.castAnimation, "cast_repair");
     }},
    {"ItemHealAbilityBehaviour",
     R"("healBase": 0.1, "healIncrement": 0.01, "healOTBase": 0.2, "healOTIncrement": 0.005,
        "maximumCharges": 3, "duration": 4)",
     [](const SceneObject& o) {
         const auto& heal = Only<game::ItemHealAbilityBehaviour>(o);
         // The four shares have different values, so a loader that stored one in another's place
         // would fail here.
         EXPECT_EQ(heal.healBase, 0.1f);
         EXPECT_EQ(heal.healIncrement, 0.01f);
         EXPECT_EQ(heal.healOTBase, 0.2f);
         EXPECT_EQ(heal.healOTIncrement, 0.005f);
         EXPECT_EQ(heal.maximumCharges, 3);
         EXPECT_EQ(heal.duration, 4.0f);
     }},
    {"ItemGrenadeAbilityBehaviour",
     R"("explosionDamage": 400, "halfDamageRadius": 0.6, "castType": "GROUND_TARGET",
        "castRange": 8, "areaOfEffect": 2.4)",
     [](const SceneObject& o) {
         const auto& grenade = Only<game::ItemGrenadeAbilityBehaviour>(o);
         // The JSON has whole numbers such as 400 and 8 for float fields, so this row also shows
         // that a number without a decimal point is accepted.
         EXPECT_EQ(grenade.explosionDamage, 400.0f);
         EXPECT_EQ(grenade.halfDamageRadius, 0.6f);
         EXPECT_EQ(grenade.castType, CAST::GROUND_TARGET);
         EXPECT_EQ(grenade.castRange, 8.0f);
         EXPECT_EQ(grenade.areaOfEffect, 2.4f);
     }},
    {"TauntAbilityBehaviour", R"("damageReduction": 0.4, "duration": 8)",
     [](const SceneObject& o) {
         // The template names the type without its namespace, while the class lives in game::Hero.
         // The hero's own abilities below work the same way with game::HeroBrak.
         const auto& taunt = Only<game::Hero::TauntAbilityBehaviour>(o);
         EXPECT_EQ(taunt.damageReduction, 0.4f);
         EXPECT_EQ(taunt.duration, 8.0f);
     }},
    {"AndrenalineRushAbilityBehaviour",
     R"("buffPositiveAtk": 0.3, "buffPositiveDef": 0.25, "buffNegativeAtk": -0.15,
        "buffNegativeSpeed": -0.2, "durationDebuff": 5)",
     [](const SceneObject& o) {
         const auto& rush = Only<game::HeroBrak::AndrenalineRushAbilityBehaviour>(o);
         EXPECT_EQ(rush.buffPositiveAtk, 0.3f);
         EXPECT_EQ(rush.buffPositiveDef, 0.25f);
         // The penalties are stored with their sign, so -0.15 must load as a negative number. The
         // duration of the same component is refused when negative, as kRefused shows.
         EXPECT_EQ(rush.buffNegativeAtk, -0.15f);
         EXPECT_EQ(rush.buffNegativeSpeed, -0.2f);
         EXPECT_EQ(rush.durationDebuff, 5.0f);
     }},
    {"EarthSlamAbilityBehaviour", R"("explosionDamage": 150, "damagePerLevel": 10)",
     [](const SceneObject& o) {
         const auto& slam = Only<game::HeroBrak::EarthSlamAbilityBehaviour>(o);
         EXPECT_EQ(slam.explosionDamage, 150.0f);
         EXPECT_EQ(slam.damagePerLevel, 10.0f);
     }},
    {"MeleeMasteryAbilityBehaviour",
     R"("meleeDamageBonus": 0.25, "armorPiercing": 0.2, "armorPiercingLarge": 0.4)",
     [](const SceneObject& o) {
         const auto& mastery = Only<game::HeroBrak::MeleeMasteryAbilityBehaviour>(o);
         EXPECT_EQ(mastery.meleeDamageBonus, 0.25f);
         EXPECT_EQ(mastery.armorPiercing, 0.2f);
         EXPECT_EQ(mastery.armorPiercingLarge, 0.4f);
     }},
    {"VeteranFighterAbilityBehaviour",
     R"("bonusAttack": 0.02, "bonusArmor": 0.03, "maximumStacks": 10)",
     [](const SceneObject& o) {
         const auto& veteran = Only<game::HeroBrak::VeteranFighterAbilityBehaviour>(o);
         EXPECT_EQ(veteran.bonusAttack, 0.02f);
         EXPECT_EQ(veteran.bonusArmor, 0.03f);
         EXPECT_EQ(veteran.maximumStacks, 10);
         // The counterpart is in kRefused, where a template that names currentStack fails to load.
         EXPECT_EQ(veteran.currentStack, 0) << "stacks are earned, never loaded";
     }},
};

class HeroAbilityFields : public HeroAbilityTypes,
                          public ::testing::WithParamInterface<TypeCase> {};

TEST_P(HeroAbilityFields, ArriveInTheCopiesOfATemplate) {
    const TypeCase& c = GetParam();
    SceneObject* prototype = LoadComponent(c.type, c.fields);
    // Stops the test here on a failed load, because the next line dereferences the prototype; the
    // library's own errors explain the failure.
    ASSERT_NE(prototype, nullptr) << templates.LastErrors().Summary();
    test_support::ExpectFieldsInCopies(world, *prototype, c);
}

// The suite is built from the array, so a new row becomes a test without further registration.
INSTANTIATE_TEST_SUITE_P(Table, HeroAbilityFields, ::testing::ValuesIn(kTypes));

// A template fragment that must not load, and the end of the message it must produce. The text
// starts with ": " when the component as a whole is refused, and with "/maximumCharges: " or the
// like when the error belongs to one field.
struct Refused {
    const char* type;
    const char* fields;
    const char* expected;  // after "assets/templates/probe.json: /components/0"
};

// GoogleTest finds this through the argument's namespace, so it must stay beside Refused. Without
// it a failing case would be shown as raw bytes.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.type << " " << c.fields;
}

// Each row sets a single field, so one rule is broken at a time. The rows cover values outside a
// rule's limits, such as a reduction of 1.2 where 0..1 is allowed, an integer too large for its
// field (300 against 255), and a field the component does not offer to templates.
const Refused kRefused[] = {
    {"RepairWallAbilityBehaviour", R"("repairAmount": -0.1)",
     ": repairAmount must not be negative"},
    {"ItemHealAbilityBehaviour", R"("healOTBase": -0.2)", ": heal shares must not be negative"},
    {"ItemHealAbilityBehaviour", R"("maximumCharges": 300)",
     "/maximumCharges: expected an integer from 0 to 255, got 300"},
    {"ItemGrenadeAbilityBehaviour", R"("halfDamageRadius": -1)",
     ": explosionDamage and halfDamageRadius must not be negative"},
    {"TauntAbilityBehaviour", R"("damageReduction": 1.2)", ": damageReduction must be within 0..1"},
    {"AndrenalineRushAbilityBehaviour", R"("durationDebuff": -5)",
     ": durationDebuff must not be negative"},
    {"EarthSlamAbilityBehaviour", R"("damagePerLevel": -10)",
     ": explosionDamage and damagePerLevel must not be negative"},
    {"MeleeMasteryAbilityBehaviour", R"("armorPiercingLarge": -0.4)",
     ": melee mastery values must not be negative"},
    {"VeteranFighterAbilityBehaviour", R"("currentStack": 3)",
     "/currentStack: VeteranFighterAbilityBehaviour has no field \"currentStack\""},
    {"JumpWallAbilityBehaviour", R"("castingTime": -2)",
     ": castingTime must be -1 (cast at once) or 0 or more"},
};

class RefusedHeroAbilityFields : public HeroAbilityTypes,
                                 public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedHeroAbilityFields, FailTheLoadWithTheReason) {
    const Refused& c = GetParam();
    EXPECT_EQ(LoadComponent(c.type, c.fields), nullptr);
    // Compares the whole summary, so a changed wording, a wrong path or an additional error fails
    // the test as well. The index 0 is the place of the component in the probe template.
    EXPECT_EQ(templates.LastErrors().Summary(),
              std::string("assets/templates/probe.json: /components/0") + c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedHeroAbilityFields, ::testing::ValuesIn(kRefused));

}  // namespace
