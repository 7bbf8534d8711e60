/*
 * Checks that the game's component types can be filled from template data, that the values arrive
 * in copies of the template, and that bad data is refused with an exact message. Two tables drive
 * the parameterised tests: a row of the first holds a type, its JSON fields and a check of the
 * result, a row of the second holds bad fields and the expected error. The shared fixture
 * registers the probe kinds and loads a row's fields as one component. The last two tests cover
 * references between objects of a template and the writing of categories back to JSON.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ComponentTypeCase.h"
#include "support/ComponentTypeFixture.h"

#include "engine/app/EngineComponentTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldList.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/render/ShapeSprite.h"
#include "engine/scene/World.h"
#include "game/abilities/ActorAbilityBehaviour.h"
#include "game/abilities/ActorBuffBehaviour.h"
#include "game/abilities/ActorPassiveAbilityBehaviour.h"
#include "game/abilities/AndrenalineRushBuffBehaviour.h"
#include "game/abilities/AndrenalineRushDeBuffBehaviour.h"
#include "game/abilities/BleedStatusBehaviour.h"
#include "game/abilities/HealBuffBehaviour.h"
#include "game/abilities/ImmobilizeStatusBehaviour.h"
#include "game/abilities/KnockStatusBehaviour.h"
#include "game/abilities/PoisonStatusBehaviour.h"
#include "game/abilities/StunStatusBehaviour.h"
#include "game/abilities/TauntBuffBehaviour.h"
#include "game/actor/ActorAIBehaviour.h"
#include "game/actor/BuildingAttribute.h"
#include "game/actor/HeroAttribute.h"
#include "game/actor/ProjectileAttribute.h"
#include "game/actor/UnitBehaviour.h"
#include "game/actor/ZombieAttribute.h"
#include "game/audio/MusicBehaviour.h"
#include "game/audio/SoundManager.h"
#include "game/core/BezierCurveMovement.h"
#include "game/core/ExposableBehaviour.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/abilities/WeaponReloadAbilityBehaviour.h"
#include "game/effects/AnimatorDefaultState.h"
#include "game/effects/CameraShake.h"
#include "game/effects/Collider2DTriggerRedirectBehaviour.h"
#include "game/effects/ContactSource3D.h"
#include "game/effects/DepthBehaviour.h"
#include "game/effects/FloatingTextBehaviour.h"
#include "game/effects/MouseEventRedirectBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/effects/SpriterDepthBehaviour.h"
#include "game/effects/TextOutlineBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/frontend/GameSessionInformation.h"
#include "game/frontend/LanguageBehaviour.h"
#include "game/frontend/ResourceRequest.h"

namespace {

using engine::SceneObject;
using Flag = game::TargetCategory::FLAGS;

// Concrete kinds of the ability and buff bases, as the game's abilities and statuses will be.
class ProbeAbility : public game::ActorAbilityBehaviour {
public:
    // Inherit takes over the field list of the base, so the probe accepts keys such as abilityId
    // and castRange while it adds none of its own.
    static void DescribeFields(engine::FieldList<ProbeAbility>& f) {
        f.Inherit<game::ActorAbilityBehaviour>();
    }
};

class ProbePassive : public game::ActorPassiveAbilityBehaviour {
public:
    // The abilityId and duration that the ProbePassive row sets are known to the probe only
    // through this call.
    static void DescribeFields(engine::FieldList<ProbePassive>& f) {
        f.Inherit<game::ActorPassiveAbilityBehaviour>();
    }
};

class ProbeBuff : public game::ActorBuffBehaviour {
public:
    // A key that the inherited list lacks is refused under the probe's registered name, as the
    // ProbeBuff row with "id" in the refusal table expects.
    static void DescribeFields(engine::FieldList<ProbeBuff>& f) {
        f.Inherit<game::ActorBuffBehaviour>();
    }
};

// The protected settings of the actor behaviours, read through pointers to their members.
struct Peek : game::UnitBehaviour {
    // C++ lets a derived class form a pointer to a protected member only when it names the member
    // through itself, hence &Peek:: and not the base's name. The pointer's type still belongs to
    // the class that declares the member, so it can be applied to an ActorBehaviour or
    // HeroBehaviour that is no Peek. No Peek object is ever needed.
    static auto DynamicDepth() { return &Peek::dynamicDepth; }
    static auto AnimIdle() { return &Peek::animIdle; }
    static auto AnimStunned() { return &Peek::animStunned; }
    static auto AnimDeath() { return &Peek::animDeath; }
    static auto AnimMove() { return &Peek::animMove; }
    static auto AnimAttack() { return &Peek::animAttack; }
};

struct PeekAI : game::ActorAIBehaviour {
    // Needs a struct of its own, since Peek derives from UnitBehaviour and has no access to the
    // protected members of ActorAIBehaviour.
    static auto EndReachedDistance() { return &PeekAI::endReachedDistance; }
};

// A world with the engine's and the game's types and the probe kinds registered.
class GameTypes : public test_support::ComponentTypeFixture {
protected:
    // The names given here are what the "type" key of a template and the rows of both tables use,
    // and they come back in the error messages. A probe has to be registered before a template
    // that names it is loaded.
    GameTypes() {
        registry.Register<ProbeAbility>("ProbeAbility");
        registry.Register<ProbePassive>("ProbePassive");
        registry.Register<ProbeBuff>("ProbeBuff");
    }
};

template <class T>
T& Only(const SceneObject& object) {
    // The reference handed out is not const even for a const object, which lets the checks call
    // Build and Calculate on the component they find.
    T* found = object.FindComponent<T>();
    if (found == nullptr) {
        // Thrown because googletest's fatal assertions work only in functions that return void,
        // and this one has to return a reference. The framework reports the exception as a failure
        // of the running test, and the rest of the check is skipped.
        throw std::runtime_error("the copy has no component of the type");
    }
    return *found;
}

using test_support::TypeCase;

// A fragment without the outer braces, in the form LoadComponent takes. The stats use different
// kinds of bonus, so a bonus read into the wrong place shows up in one of the sums that
// ExpectUnitRecord checks.
constexpr const char* kUnitFields = R"("ownerId": "zombie", "targetFlag": "GROUND", "level": 3,
    "dataHitpoint": {"baseValue": 100, "bonusLevel": 10},
    "dataAttack": {"baseValue": 8, "bonusPercent": 0.5},
    "dataArmor": {"bonusFlat": 4, "bonusBase": 1},
    "dataMovementSpeed": {"baseValue": 3, "bonusLevel": 0.5},
    "attackTargets": "GROUND|ENEMY|ALIVE")";

// Build turns the stat records into the unit's values: they arrived whole.
void ExpectUnitRecord(game::UnitAttribute& unit) {
    // The raw record is compared before Build, so a value lost in loading is told apart from a
    // wrong sum.
    EXPECT_EQ(unit.ownerId, "zombie");
    EXPECT_EQ(unit.targetFlag, Flag::GROUND);
    EXPECT_EQ(unit.level, 3);
    EXPECT_EQ(unit.dataHitpoint.baseValue, 100.0f);
    EXPECT_EQ(unit.dataArmor.bonusBase, 1.0f);
    // The qualified name runs UnitAttribute's own Build, even on an object whose class overrides
    // it.
    unit.UnitAttribute::Build();
    // The level bonus counts from level 1: 100 + 10 * (3 - 1) = 120.
    EXPECT_EQ(unit.hitPoint, 120.0f);
    // The percentage is a fraction of the base value: 8 * (1 + 0.5) = 12.
    EXPECT_EQ(unit.attackPower, 12.0f);
    // There is no base value here, so the two bonuses alone make up the sum: 4 + 1 = 5.
    EXPECT_EQ(unit.armor, 5.0f);
    // The unit's level 3 does not enter the speed. The expected value is that of level 0: 3 + 0.5
    // * (0 - 1) = 2.5, where level 3 would give 4.
    EXPECT_EQ(unit.movementSpeed, 2.5f);
    EXPECT_EQ(unit.attackTargets, (game::TargetCategory{Flag::GROUND, Flag::ENEMY, Flag::ALIVE}));
}

// Each row holds the registered type name, the JSON fields without their outer braces, and a check
// that gets the object carrying the component. The values are meant to differ from what a fresh
// component holds, or a field that was never read would pass unnoticed. A new type is covered by
// adding a row, as the test below runs once per row.
const TypeCase kTypes[] = {
    {"ActorAttribute", R"("ownerId": "player", "persistent": true)",
     [](const SceneObject& o) {
         const auto& record = Only<game::ActorAttribute>(o);
         EXPECT_EQ(record.ownerId, "player");
         EXPECT_TRUE(record.persistent);
     }},
    {"UnitAttribute", kUnitFields,
     [](const SceneObject& o) { ExpectUnitRecord(Only<game::UnitAttribute>(o)); }},
    {"HeroAttribute",
     R"("level": 2, "heroClass": "TECHICAL", "dataTolerance": {"baseValue": 5, "bonusLevel": 1},
        "dataResistance": {"bonusFlat": 0.25})",
     [](const SceneObject& o) {
         // Not const, because Calculate below changes the record.
         auto& hero = Only<game::HeroAttribute>(o);
         EXPECT_EQ(hero.level, 2);
         EXPECT_EQ(hero.heroClass, game::GameConstants::HERO_CLASS::TECHICAL);
         // Turns the stat records into the plain values compared next. Tolerance is 5 + 1 * (0 -
         // 1) = 4, so the level 2 from the data plays no part in it, and resistance is the flat
         // bonus alone.
         hero.Calculate(false);
         EXPECT_EQ(hero.tolerance, 4.0f);  // stats of the hero's own scale at level 0
         EXPECT_EQ(hero.resistance, 0.25f);
     }},
    {"ZombieAttribute",
     R"("zombieSize": "LARGE", "attackRatio": 9, "attackSpeed": 1.2, "attackRange": 0.8,
        "multiHits": true, "dataToxicPower": {"baseValue": 3}, "movementSpeedVariant": 0.4,
        "attackEffect": 2, "attackEffectAlt": 5)",
     [](const SceneObject& o) {
         const auto& zombie = Only<game::ZombieAttribute>(o);
         // Enumerations are written by name in the data. A name outside the list is refused, as
         // the HUGE row of the second table shows.
         EXPECT_EQ(zombie.zombieSize, game::GameConstants::ZOMBIE_SIZE::LARGE);
         EXPECT_EQ(zombie.attackRatio, 9.0f);
         EXPECT_EQ(zombie.attackSpeed, 1.2f);
         EXPECT_EQ(zombie.attackRange, 0.8f);
         EXPECT_TRUE(zombie.multiHits);
         EXPECT_EQ(zombie.dataToxicPower.baseValue, 3.0f);
         EXPECT_EQ(zombie.movementSpeedVariant, 0.4f);
         // The two effect numbers differ, so a mix-up of the two similar keys would be noticed.
         EXPECT_EQ(zombie.attackEffect, 2);
         EXPECT_EQ(zombie.attackEffectAlt, 5);
     }},
    {"BuildingAttribute",
     R"("targetFlag": "BUILDING", "attackTargets": "NONE", "dataHitpoint": {"baseValue": 500},
        "spriteState": [{"size": [1, 2], "color": "#808080"}, {"size": [1, 1.5]}])",
     [](const SceneObject& o) {
         const auto& wall = Only<game::BuildingAttribute>(o);
         EXPECT_EQ(wall.targetFlag, Flag::BUILDING);
         // NONE is the written form of the empty category, not a flag that is set beside others.
         EXPECT_TRUE(wall.attackTargets.IsNone());
         EXPECT_EQ(wall.dataHitpoint.baseValue, 500.0f);
         // The size has to be right before the elements are indexed. A fatal assertion in a lambda
         // leaves only the lambda, which is enough here because nothing after it depends on the
         // result.
         ASSERT_EQ(wall.spriteState.size(), 2u);
         EXPECT_EQ(wall.spriteState[0]->size, engine::Vec2(1, 2));
         // The second state leaves out the color and is still accepted, so the keys of a sprite
         // are optional one by one.
         EXPECT_EQ(wall.spriteState[1]->size, engine::Vec2(1, 1.5f));
     }},
    {"ProjectileAttribute", R"("ownerId": "player")",
     [](const SceneObject& o) { EXPECT_EQ(Only<game::ProjectileAttribute>(o).ownerId, "player"); }},
    {"ActorBehaviour", R"("dynamicDepth": false)",
     [](const SceneObject& o) {
         // Bound to the base type, and the member pointer from Peek applies to it directly
         // although the object is no Peek.
         const game::ActorBehaviour& actor = Only<game::ActorBehaviour>(o);
         EXPECT_FALSE(actor.*Peek::DynamicDepth());
     }},
    {"UnitBehaviour",
     R"("dynamicDepth": false, "animIdle": "idle", "animStunned": "dizzy", "animDeath": "fall",
        "animMove": "walk", "animAttack": "swing")",
     [](const SceneObject& o) {
         const game::UnitBehaviour& unit = Only<game::UnitBehaviour>(o);
         EXPECT_FALSE(unit.*Peek::DynamicDepth());
         // The five animation names all differ, so a name stored in the wrong member fails its own
         // line.
         EXPECT_EQ(unit.*Peek::AnimIdle(), "idle");
         EXPECT_EQ(unit.*Peek::AnimStunned(), "dizzy");
         EXPECT_EQ(unit.*Peek::AnimDeath(), "fall");
         EXPECT_EQ(unit.*Peek::AnimMove(), "walk");
         EXPECT_EQ(unit.*Peek::AnimAttack(), "swing");
     }},
    {"HeroBehaviour", R"("dynamicDepth": false, "boneRotate": 12.5)",
     [](const SceneObject& o) {
         const auto& hero = Only<game::HeroBehaviour>(o);
         // The same pointer as for the base works on a HeroBehaviour, because a pointer to a base
         // member can be applied to a derived object.
         EXPECT_FALSE(hero.*Peek::DynamicDepth());
         EXPECT_EQ(hero.BoneRotate(), 12.5f);
     }},
    {"BuildingBehaviour", R"("dynamicDepth": true)",
     [](const SceneObject& o) {
         EXPECT_TRUE(Only<game::BuildingBehaviour>(o).*Peek::DynamicDepth());
     }},
    {"WeaponReloadAbilityBehaviour",
     R"("abilityId": "RELOAD", "castingTime": -1, "castAnimation": "pistol_reload")",
     [](const SceneObject& o) {
         const auto& reload = Only<game::WeaponReloadAbilityBehaviour>(o);
         EXPECT_EQ(reload.abilityId, "RELOAD");
         // The -1 in the data is the marker for casting at once, not a duration. Other negative
         // values are refused: see the row with -0.5 in the second table.
         EXPECT_EQ(reload.castingTime, game::ActorAbilityBehaviour::CAST_AT_ONCE);
         EXPECT_EQ(reload.castAnimation, "pistol_reload");
     }},
    {"ActorAIBehaviour", R"("endReachedDistance": 0.5)",
     [](const SceneObject& o) {
         const game::ActorAIBehaviour& ai = Only<game::ActorAIBehaviour>(o);
         // Protected like the settings of the units, so it is read through PeekAI.
         EXPECT_EQ(ai.*PeekAI::EndReachedDistance(), 0.5f);
     }},
    // Types with no field of their own still carry the "enabled" every behaviour has.
    {"GlobalEventBehaviour", R"("enabled": false)",
     [](const SceneObject& o) { EXPECT_FALSE(Only<game::GlobalEventBehaviour>(o).IsEnabled()); }},
    {"BezierCurveMovement", R"("enabled": false)",
     [](const SceneObject& o) { EXPECT_FALSE(Only<game::BezierCurveMovement>(o).IsEnabled()); }},
    {"ExposableBehaviour", R"("enabled": false)",
     [](const SceneObject& o) { EXPECT_FALSE(Only<game::ExposableBehaviour>(o).IsEnabled()); }},
    {"GameSessionInformation", R"("simulatedLoadingTime": 2.5)",
     [](const SceneObject& o) {
         EXPECT_EQ(Only<game::GameSessionInformation>(o).simulatedLoadingTime, 2.5f);
     }},
    {"LanguageBehaviour", R"("languageKey": "hud.victory.title", "componentType": "TextMesh")",
     [](const SceneObject& o) {
         const auto& language = Only<game::LanguageBehaviour>(o);
         EXPECT_EQ(language.LanguageKey(), "hud.victory.title");
         // Text and TextMesh are the two accepted names, and the data gives the one that has to be
         // told apart by its full spelling.
         EXPECT_EQ(language.Type(), game::LanguageBehaviour::ComponentType::TextMesh);
     }},
    {"ResourceRequest", "", [](const SceneObject& o) { Only<game::ResourceRequest>(o); }},
    {"ProbeAbility",
     R"("abilityId": "AB01", "abilityName": "Grenade", "castType": "GROUND_TARGET",
        "abilityIcon": {"shape": "ELLIPSE", "color": "#00ff00"},
        "castAnimation": "throw", "backswingAnimation": "recover", "areaOfEffect": 2,
        "castRange": 6, "cooldown": 12, "duration": 3, "castingTime": -1, "channelTime": 0.4,
        "maximumCharges": 2, "allowedTargets": "GROUND|ENEMY")",
     [](const SceneObject& o) {
         const auto& ability = Only<ProbeAbility>(o);
         EXPECT_EQ(ability.abilityId, "AB01");
         EXPECT_EQ(ability.abilityName, "Grenade");
         EXPECT_EQ(ability.castType, game::ActorAbilityBehaviour::CAST_TYPE::GROUND_TARGET);
         // The icon is held by pointer, so it has to be there before its shape is read.
         ASSERT_NE(ability.abilityIcon, nullptr);
         EXPECT_EQ(ability.abilityIcon->shape, engine::ShapeSprite::Shape::ELLIPSE);
         EXPECT_EQ(ability.castAnimation, "throw");
         EXPECT_EQ(ability.backswingAnimation, "recover");
         EXPECT_EQ(ability.areaOfEffect, 2.0f);
         EXPECT_EQ(ability.castRange, 6.0f);
         // Read through an accessor, unlike the settings around it that are plain public members.
         EXPECT_EQ(ability.Cooldown(), 12.0f);
         EXPECT_EQ(ability.duration, 3.0f);
         EXPECT_EQ(ability.castingTime, game::ActorAbilityBehaviour::CAST_AT_ONCE);
         EXPECT_EQ(ability.channelTime, 0.4f);
         EXPECT_EQ(ability.maximumCharges, 2);
         // Flags are joined with a bar in the data and become one category, equal to the one built
         // from the same flags in code.
         EXPECT_EQ(ability.allowedTargets, (game::TargetCategory{Flag::GROUND, Flag::ENEMY}));
     }},
    {"ProbePassive", R"("abilityId": "PS01", "duration": 5)",
     [](const SceneObject& o) {
         const auto& passive = Only<ProbePassive>(o);
         EXPECT_EQ(passive.abilityId, "PS01");
         EXPECT_EQ(passive.duration, 5.0f);
     }},
    {"ProbeBuff", R"("duration": 4, "level": 2, "clearOnDeath": false)",
     [](const SceneObject& o) {
         const auto& buff = Only<ProbeBuff>(o);
         EXPECT_EQ(buff.duration, 4.0f);
         EXPECT_EQ(buff.Level(), 2);
         EXPECT_FALSE(buff.clearOnDeath);
     }},
    {"KnockStatusBehaviour", R"("duration": 2, "level": 2)",
     [](const SceneObject& o) {
         const auto& knock = Only<game::KnockStatusBehaviour>(o);
         EXPECT_EQ(knock.duration, 2.0f);
         EXPECT_EQ(knock.Level(), 2);
         // The row does not mention clearOnDeath, so this is the value the type starts with. The
         // rows that set it to false show that data can override it.
         EXPECT_TRUE(knock.clearOnDeath);
     }},
    {"ImmobilizeStatusBehaviour", R"("duration": 1.5, "clearOnDeath": false)",
     [](const SceneObject& o) {
         const auto& root = Only<game::ImmobilizeStatusBehaviour>(o);
         EXPECT_EQ(root.duration, 1.5f);
         EXPECT_FALSE(root.clearOnDeath);
     }},
    {"StunStatusBehaviour", R"("duration": 3, "level": 3)",
     [](const SceneObject& o) {
         const auto& stun = Only<game::StunStatusBehaviour>(o);
         EXPECT_EQ(stun.duration, 3.0f);
         EXPECT_EQ(stun.Level(), 3);
     }},
    {"BleedStatusBehaviour", R"("duration": 6, "damagePerAction": 75, "cooldownBleed": 1.5)",
     [](const SceneObject& o) {
         const auto& bleed = Only<game::BleedStatusBehaviour>(o);
         EXPECT_EQ(bleed.duration, 6.0f);
         EXPECT_EQ(bleed.damagePerAction, 75.0f);
         EXPECT_EQ(bleed.cooldownBleed, 1.5f);
     }},
    {"PoisonStatusBehaviour", R"("damagePerSeconds": 20, "timeInterval": 0.5)",
     [](const SceneObject& o) {
         const auto& poison = Only<game::PoisonStatusBehaviour>(o);
         EXPECT_EQ(poison.damagePerSeconds, 20.0f);
         EXPECT_EQ(poison.timeInterval, 0.5f);
     }},
    {"TauntBuffBehaviour", R"("duration": 8, "damageReduction": 0.4)",
     [](const SceneObject& o) {
         const auto& taunt = Only<game::TauntBuffBehaviour>(o);
         EXPECT_EQ(taunt.duration, 8.0f);
         EXPECT_EQ(taunt.damageReduction, 0.4f);
     }},
    {"AndrenalineRushBuffBehaviour", R"("bonusAtk": 0.5, "bonusDef": 0.25)",
     [](const SceneObject& o) {
         const auto& rush = Only<game::AndrenalineRushBuffBehaviour>(o);
         EXPECT_EQ(rush.bonusAtk, 0.5f);
         EXPECT_EQ(rush.bonusDef, 0.25f);
         EXPECT_EQ(rush.attr.Get(), nullptr) << "the target's record, found when applied";
     }},
    {"AndrenalineRushDeBuffBehaviour", R"("bonusAtk": -0.3, "bonusSpeed": -0.5)",
     [](const SceneObject& o) {
         const auto& after = Only<game::AndrenalineRushDeBuffBehaviour>(o);
         EXPECT_EQ(after.bonusAtk, -0.3f);
         // Negative bonuses are valid for this type and must arrive with their sign.
         EXPECT_EQ(after.bonusSpeed, -0.5f);
     }},
    {"HealBuffBehaviour", R"("duration": 5, "healPerSeconds": 12, "timeInterval": 1)",
     [](const SceneObject& o) {
         const auto& heal = Only<game::HealBuffBehaviour>(o);
         EXPECT_EQ(heal.duration, 5.0f);
         EXPECT_EQ(heal.healPerSeconds, 12.0f);
         EXPECT_EQ(heal.timeInterval, 1.0f);
     }},
    {"SpecialEffectPool", R"("initialQuanity": 6, "effectTemplate": null)",
     [](const SceneObject& o) {
         const auto& pool = Only<game::SpecialEffectPool>(o);
         EXPECT_EQ(pool.initialQuanity, 6);
         // An explicit null is accepted for a reference and leaves it empty.
         EXPECT_EQ(pool.effectTemplate.Get(), nullptr);
     }},
    {"SpecialEffectBehaviour",
     R"("material": {"name": "effect", "color": [1, 0, 0, 0.5]}, "autoPlaySound": false)",
     [](const SceneObject& o) {
         const auto& sfx = Only<game::SpecialEffectBehaviour>(o);
         // The material is created from the nested object, so it has to exist before its name and
         // tint are read.
         ASSERT_NE(sfx.material, nullptr);
         EXPECT_EQ(sfx.material->Name(), "effect");
         // A color can be given as a list of red, green, blue and alpha from 0 to 1, besides the
         // hex text used in other rows.
         EXPECT_EQ(sfx.material->Tint(), engine::Color(1, 0, 0, 0.5f));
         EXPECT_FALSE(sfx.AutoPlaySound());
     }},
    {"FloatingTextBehaviour", R"("enabled": false)",
     [](const SceneObject& o) { EXPECT_FALSE(Only<game::FloatingTextBehaviour>(o).IsEnabled()); }},
    {"TextOutlineBehaviour",
     R"("pixelSize": 2.5, "outlineColor": "#102030", "resolutionDependant": true,
        "doubleResolution": 2048)",
     [](const SceneObject& o) {
         const auto& outline = Only<game::TextOutlineBehaviour>(o);
         EXPECT_EQ(outline.pixelSize, 2.5f);
         // The middle pair of #102030 is hex 20, which is 32 of 255. The three channels differ, so
         // a swapped order would be caught, and the tolerance covers the rounding of the division.
         EXPECT_NEAR(outline.outlineColor.g, 32.0f / 255.0f, 1e-6f);
         EXPECT_TRUE(outline.resolutionDependant);
         EXPECT_EQ(outline.doubleResolution, 2048);
     }},
    {"DepthBehaviour", R"("depthType": "DYNAMIC")",
     [](const SceneObject& o) {
         // The data key is depthType while the member is called type: in a component's JSON the
         // key "type" already names the component itself.
         EXPECT_EQ(Only<game::DepthBehaviour>(o).type, game::DepthBehaviour::TYPE::DYNAMIC);
     }},
    {"SpriterDepthBehaviour", R"("depthType": "DYNAMIC")",
     [](const SceneObject& o) {
         EXPECT_EQ(Only<game::SpriterDepthBehaviour>(o).type,
                   game::SpriterDepthBehaviour::TYPE::DYNAMIC);
     }},
    // The shaken node is the object itself: each copy shakes itself, not the prototype.
    {"CameraShake", R"("camTransform": ".", "shakeAmount": 0.3, "decreaseFactor": 2)",
     [](const SceneObject& o) {
         const auto& shake = Only<game::CameraShake>(o);
         // The path "." has to resolve to the object that was handed in, so its address is
         // compared and not only its name.
         EXPECT_EQ(shake.camTransform.Get(), &o);
         EXPECT_EQ(shake.shakeAmount, 0.3f);
         EXPECT_EQ(shake.decreaseFactor, 2.0f);
     }},
    {"AnimatorDefaultState",
     R"("defaultState": "idle", "defaultSpeed": 1.5, "buttonClickState": "press",
        "startingDelay": 0.25)",
     [](const SceneObject& o) {
         const auto& state = Only<game::AnimatorDefaultState>(o);
         EXPECT_EQ(state.defaultState, "idle");
         EXPECT_EQ(state.defaultSpeed, 1.5f);
         EXPECT_EQ(state.buttonClickState, "press");
         EXPECT_EQ(state.startingDelay, 0.25f);
     }},
    {"ContactSource3D", R"("enabled": false)",
     [](const SceneObject& o) { EXPECT_FALSE(Only<game::ContactSource3D>(o).IsEnabled()); }},
    {"MusicBehaviour", R"("volume": 0.4)",
     [](const SceneObject& o) { EXPECT_EQ(Only<game::MusicBehaviour>(o).Volume(), 0.4f); }},
};

// GameTypes is already a googletest fixture, so only the parameter interface is added. Deriving
// from TestWithParam as well would bring in a second Test base.
class GameTypeFields : public GameTypes, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(GameTypeFields, ArriveInTheCopiesOfATemplate) {
    const TypeCase& c = GetParam();
    SceneObject* prototype = LoadComponent(c.type, c.fields);
    // On a failed load the collected errors are printed, which names the field that was refused.
    // Stopping here also keeps the null prototype from being dereferenced below.
    ASSERT_NE(prototype, nullptr) << templates.LastErrors().Summary();
    // The row's check has to hold for copies of the prototype, so a field that is read from data
    // but not carried over by copying fails here.
    test_support::ExpectFieldsInCopies(world, *prototype, c);
}

INSTANTIATE_TEST_SUITE_P(Table, GameTypeFields, ::testing::ValuesIn(kTypes));

struct Refused {
    const char* type;
    const char* fields;
    // A text that starts with a slash goes on with the path to the field at fault. One that starts
    // with a colon is a rule about the component as a whole, such as a range, and names the field
    // in its words.
    const char* expected;  // after "assets/templates/probe.json: /components/0"
};

// Found by googletest through the type of its argument. Without it a failing row would be shown as
// the raw bytes of three pointers.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.type << " " << c.fields;
}

// Covers unknown keys, unknown names, wrong JSON types, values out of range and rules of a type.
// For targetFlag, GROUND|BUILDING and ENEMY are both made of known flags, so they can be read, but
// the rule wants exactly one of five kinds. FLYING is no flag at all and fails earlier, with a
// path to the field. In a list the path ends in the index: /spriteState/1 is the second element,
// and the 3 in that message is the value found there.
const Refused kRefused[] = {
    {"UnitAttribute", R"("targetFlag": "GROUND|BUILDING")",
     ": targetFlag must be one of HELPER, GROUND, BUILDING, PROJECTILE, CONSUMABLE"},
    {"UnitAttribute", R"("targetFlag": "ENEMY")",
     ": targetFlag must be one of HELPER, GROUND, BUILDING, PROJECTILE, CONSUMABLE"},
    {"UnitAttribute", R"("attackTargets": "GROUND|FLYING")",
     "/attackTargets: unknown member \"FLYING\", expected one of NONE, HELPER, GROUND, "
     "BUILDING, PROJECTILE, CONSUMABLE, SELF, ALLIED, ENEMY, PLAYER_UNIT, ALIVE, DEATH, "
     "VISIBLE, HIDDEN, ON_GROUND"},
    {"UnitAttribute", R"("level": 256)", "/level: expected an integer from 0 to 255, got 256"},
    {"UnitAttribute", R"("dataHitpoint": {"maxValue": 5})",
     "/dataHitpoint/maxValue: unknown field, expected one of baseValue, bonusLevel, bonusFlat, "
     "bonusBase, bonusPercent"},
    {"ZombieAttribute", R"("zombieSize": "HUGE")",
     "/zombieSize: unknown member \"HUGE\", expected one of SMALL, MEDIUM, LARGE"},
    {"HeroAttribute", R"("heroClass": "MAGE")",
     "/heroClass: unknown member \"MAGE\", expected one of TANK, TECHICAL"},
    {"BuildingAttribute", R"("spriteState": [{"size": [1, 2]}, 3])",
     "/spriteState/1: expected an object of name, shape, size, pivot, color, got 3"},
    {"ProbeAbility", R"("castingTime": -0.5)",
     ": castingTime must be -1 (cast at once) or 0 or more"},
    {"ProbeAbility", R"("castType": "AREA")",
     "/castType: unknown member \"AREA\", expected one of INSTANT, UNIT_TARGET, GROUND_TARGET"},
    {"ProbeBuff", R"("id": "ST03")", "/id: ProbeBuff has no field \"id\""},
    {"StunStatusBehaviour", R"("level": -1)", "/level: expected an integer from 0 to 255, got -1"},
    {"TauntBuffBehaviour", R"("damageReduction": 1.5)", ": damageReduction must be within 0..1"},
    {"AndrenalineRushDeBuffBehaviour", R"("bonusDef": 0.5)",
     "/bonusDef: AndrenalineRushDeBuffBehaviour has no field \"bonusDef\""},
    // The types without fields of their own refuse any: a stray key in data is not ignored.
    {"GlobalEventBehaviour", R"("events": [])",
     "/events: GlobalEventBehaviour has no field \"events\""},
    {"ExposableBehaviour", R"("exposed": true)",
     "/exposed: ExposableBehaviour has no field \"exposed\""},
    {"FloatingTextBehaviour", R"("text": "9")",
     "/text: FloatingTextBehaviour has no field \"text\""},
    {"ContactSource3D", R"("listeners": [])",
     "/listeners: ContactSource3D has no field \"listeners\""},
    {"GameSessionInformation", R"("simulatedLoadingTime": -1)",
     ": simulatedLoadingTime must not be negative"},
    {"LanguageBehaviour", R"("componentType": "Mesh")",
     "/componentType: unknown member \"Mesh\", expected one of Text, TextMesh"},
    {"LanguageBehaviour", R"("languageKey": 3)", "/languageKey: expected a string, got 3"},
    {"SpecialEffectPool", R"("initialQuanity": -1)", ": initialQuanity must not be negative"},
    {"SpecialEffectBehaviour", R"("material": {"tint": "#ffffff"})",
     "/material/tint: unknown field, expected one of name, color"},
    {"TextOutlineBehaviour", R"("doubleResolution": 0)", ": doubleResolution must be more than 0"},
    {"TextOutlineBehaviour", R"("pixelSize": -1)", ": pixelSize must not be negative"},
    {"DepthBehaviour", R"("depthType": "FLOATING")",
     "/depthType: unknown member \"FLOATING\", expected one of STATIC, DYNAMIC"},
    {"CameraShake", R"("decreaseFactor": 0)", ": decreaseFactor must be more than 0"},
    {"MusicBehaviour", R"("volume": 1.5)", ": volume must be within 0..1"},
};

class RefusedGameFields : public GameTypes, public ::testing::WithParamInterface<Refused> {};

// A refused field must fail the whole load: no object comes back, not one with the bad field left
// out.
TEST_P(RefusedGameFields, FailTheLoadWithTheReason) {
    const Refused& c = GetParam();
    EXPECT_EQ(LoadComponent(c.type, c.fields), nullptr);
    // The complete summary is compared, so a second error or a changed wording fails the row. The
    // fixed front part is the same for each row, because LoadComponent puts the fields into the
    // first component of one probe template. A new enumeration member or field changes the lists
    // quoted in the messages, and the table has to follow.
    EXPECT_EQ(templates.LastErrors().Summary(),
              std::string("assets/templates/probe.json: /components/0") + c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedGameFields, ::testing::ValuesIn(kRefused));

// The forwarders and the sound manager point at other objects of their template: every copy
// points at its own.
TEST_F(GameTypes, ReferencesOfEffectsAndSoundsPointIntoEachCopy) {
    // Three forms of path are in use: ".." is the parent of the object holding the component, "/"
    // is the root of the template, and "Sounds/Button" goes down from the holder by child names.
    // From the direct children ".." and "/" reach the same object, Wall. The name Button occurs
    // twice on purpose of the lookup: only the one under Sounds carries an AudioSource.
    files.AddInline("templates/linked.json", R"({"name": "Wall", "components": [
        {"type": "GlobalEventBehaviour"},
        {"type": "SoundManager", "sndButton": "Sounds/Button", "sndTick": "Sounds/Tick",
         "sndWarn": null}],
      "children": [
        {"name": "Trigger", "components": [{"type": "ContactSource3D"},
            {"type": "ColliderTriggerRedirectBehaviour", "targetRedirect": ".."}]},
        {"name": "Trigger2D", "components": [
            {"type": "Collider2DTriggerRedirectBehaviour", "targetRedirect": "/"}]},
        {"name": "Button", "components": [
            {"type": "MouseEventRedirectBehaviour", "targetRedirect": ".."}]},
        {"name": "Sounds", "children": [
            {"name": "Button", "components": [{"type": "AudioSource"}]},
            {"name": "Tick", "components": [{"type": "AudioSource"}]}]}]})");
    // The name is relative to the templates folder in which the text was entered above.
    SceneObject* prototype = templates.Load("linked.json");
    ASSERT_NE(prototype, nullptr) << templates.LastErrors().Summary();
    // The prototype stays alive beside the copy, so a reference that still pointed into it would
    // be a valid pointer to the wrong object. Comparing with components found in the copy tells
    // the two apart.
    SceneObject* copy = world.Instantiate(*prototype);
    ASSERT_NE(copy, nullptr);
    // This one component of the copy's root is the target expected of all three forwarders below.
    const auto* events = copy->FindComponent<game::GlobalEventBehaviour>();
    EXPECT_EQ(
        Only<game::ColliderTriggerRedirectBehaviour>(*copy->FindChild("Trigger")).TargetRedirect(),
        events);
    // Reached through "/", which must mean the root of this copy and not the prototype's root.
    EXPECT_EQ(Only<game::Collider2DTriggerRedirectBehaviour>(*copy->FindChild("Trigger2D"))
                  .TargetRedirect(),
              events);
    EXPECT_EQ(
        Only<game::MouseEventRedirectBehaviour>(*copy->FindChild("Button")).targetRedirect.Get(),
        events);
    const auto& sounds = Only<game::SoundManager>(*copy);
    // The expected sources are looked up below Sounds, since the Button directly under the root is
    // the one with the mouse forwarder.
    const SceneObject* shelf = copy->FindChild("Sounds");
    EXPECT_EQ(sounds.sndButton.Get(),
              shelf->FindChild("Button")->FindComponent<engine::AudioSource>());
    EXPECT_EQ(sounds.sndTick.Get(), shelf->FindChild("Tick")->FindComponent<engine::AudioSource>());
    // The null in the data leaves this reference empty while its two neighbours are set.
    EXPECT_EQ(sounds.sndWarn.Get(), nullptr);
}

// Categories are written back by their flag names, the empty one as NONE.
TEST_F(GameTypes, TargetCategoriesAreWrittenByFlagNames) {
    // Categories can also be given as a number: 130 is 2 + 128, the bits of GROUND and ENEMY,
    // which is why the names are expected back below.
    SceneObject* prototype =
        LoadComponent("UnitAttribute", R"("attackTargets": 130, "targetFlag": "HELPER")");
    ASSERT_NE(prototype, nullptr) << templates.LastErrors().Summary();
    const engine::FieldWriter writer(prototype);
    auto& unit = Only<game::UnitAttribute>(*prototype);
    // The registry entry is found by C++ type here, not by name, and its Write turns the
    // component's current fields into JSON.
    nlohmann::json written = registry.Find<game::UnitAttribute>()->Write(unit, writer);
    EXPECT_EQ(written.at("attackTargets"), "GROUND|ENEMY");
    EXPECT_EQ(written.at("targetFlag"), "HELPER");
    // Changed in memory and not through data, so the second Write has to read the component
    // afresh. The empty category must come out as a name that loading accepts again, as the
    // BuildingAttribute row does with NONE.
    unit.attackTargets = game::TargetCategory::NONE;
    written = registry.Find<game::UnitAttribute>()->Write(unit, writer);
    EXPECT_EQ(written.at("attackTargets"), "NONE");
}

}  // namespace
