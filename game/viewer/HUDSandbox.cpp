#include "game/viewer/HUDSandbox.h"

#include <memory>

#include "engine/data/TemplateLibrary.h"
#include "engine/render/ShapeSprite.h"
#include "engine/scene/World.h"
#include "game/battle/HUDManagerBehaviour.h"
#include "game/control/DeviceControlBehaviour.h"
#include "game/control/PlayerManager.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/viewer/DefendersSandbox.h"
#include "game/viewer/DefendersSandboxControl.h"
#include "game/viewer/HUDSandboxControl.h"

namespace game {

namespace {

using CastType = ActorAbilityBehaviour::CAST_TYPE;

// One row of the table below, copied field by field into a SandboxAbility. Charges of 0 go with
// the abilities held back by their cooldown alone; the two items start with 3.
struct StandIn {
    const char* node;
    const char* id;
    const char* icon;
    CastType type;
    float cooldown;
    uint8_t charges;
    float castRange;
};

// The hero's seven buttons and the jump, as the battle gives them.
constexpr StandIn kStandIns[] = {
    {"Skill01", "SK01", "ability_earth_slam", CastType::GROUND_TARGET, 8.0f, 0, 4.0f},
    {"Skill02", "SK02", "ability_taunt", CastType::INSTANT, 12.0f, 0, 0.0f},
    {"Skill03", "SK03", "ability_adrenaline_rush", CastType::INSTANT, 20.0f, 0, 0.0f},
    {"ItemHeal", "IT01", "ability_heal", CastType::INSTANT, 3.0f, 3, 0.0f},
    {"ItemGrenade", "IT02", "ability_grenade", CastType::GROUND_TARGET, 2.0f, 3, 5.0f},
    {"Repair", "RP01", "ability_repair", CastType::UNIT_TARGET, 6.0f, 0, 1.0f},
    {"Jump", "JP01", "ability_jump", CastType::UNIT_TARGET, 1.0f, 0, 1.0f},
};

}  // namespace

// The hero must have an "Abilities" child for the new objects to hang under. The node names become
// part of their paths, as in "Abilities/Skill01", so renaming one changes where it is found.
void HUDSandbox::GiveAbilities(engine::World& world, engine::SceneObject& hero) {
    engine::SceneObject* abilities = hero.FindChild("Abilities");
    for (const StandIn& s : kStandIns) {
        auto* ability = world.CreateObject(s.node, abilities)->AddComponent<SandboxAbility>();
        ability->abilityId = s.id;
        ability->castType = s.type;
        ability->cooldown = s.cooldown;
        ability->maximumCharges = s.charges;
        // Starts at the maximum, so the grenade begins with 3 of 3.
        ability->currentCharges = s.charges;
        ability->castRange = s.castRange;
        ability->castingTime = ActorAbilityBehaviour::CAST_AT_ONCE;
        auto icon = std::make_shared<engine::ShapeSprite>();
        // Only the name is set, no size or colour, so the name alone tells one icon from another.
        icon->name = s.icon;
        ability->abilityIcon = icon;
    }
    // Reload is not in the table because it belongs to the hero's own template: its ability stays
    // as it is and only receives an icon.
    if (engine::SceneObject* reload = hero.Find("Abilities/Reload")) {
        auto icon = std::make_shared<engine::ShapeSprite>();
        icon->name = "ability_reload";
        reload->FindComponent<ActorAbilityBehaviour>()->abilityIcon = icon;
    }
}

bool HUDSandbox::Build(engine::World& world, engine::TemplateLibrary& templates,
                       std::string& error) {
    // Loaded before the stage is built, so a missing HUD template fails with nothing yet created
    // in the world.
    engine::SceneObject* hudTemplate = templates.Load(kHudTemplate);
    if (hudTemplate == nullptr) {
        error = "--sandbox: " + templates.LastErrors().Summary();
        return false;
    }
    if (!DefendersSandbox::Build(world, templates, error)) {
        return false;
    }
    // The stage's own keys would walk and arm the hero twice: the player manager plays him.
    if (engine::SceneObject* stageControl = world.FindByName("SandboxControl")) {
        // The control is switched off, not removed, so it can still be found in the world.
        stageControl->FindComponent<DefendersSandboxControl>()->SetEnabled(false);
    }
    engine::SceneObject* hero = DefendersSandbox::FindHero(world);
    // Comes before the HUD and the player manager are created, so neither meets the hero without
    // his abilities.
    GiveAbilities(world, *hero);
    engine::SceneObject* canvas = world.Instantiate(*hudTemplate);
    engine::SceneObject* player = world.CreateObject("Player1", world.CreateObject("Gameplay"));
    auto* manager = player->AddComponent<PlayerManager>();
    // The hero is set before the device control joins the same object, so the manager already has
    // someone to play by then.
    manager->hero = hero->FindComponent<HeroBehaviour>();
    player->AddComponent<DeviceControlBehaviour>();
    auto* control = world.CreateObject("HUDSandboxControl")->AddComponent<HUDSandboxControl>();
    control->hero = manager->hero;
    control->hud = canvas->FindComponent<HUDManagerBehaviour>();
    return true;
}

}  // namespace game
