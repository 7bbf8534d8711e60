/*
 * Assembles the fight stage in an empty world and hands its pieces to a FightSandboxControl, which
 * runs the fight from then on. Build loads every template before it creates an object, so a
 * template that fails to load leaves the world as it was. After that come the shared services
 * (events, sounds, effects, projectiles), then the camera and ground, then the actors. The control
 * gets references to the walls, the hero and the zombies as they are instantiated, and FindControl
 * later finds it again by its object's name.
 */
#include "game/viewer/FightSandbox.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/scene/World.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/ZombieAttribute.h"
#include "game/audio/PlaceholderSounds.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/viewer/FightSandboxControl.h"
#include "game/zombies/ZombieBehaviour.h"

namespace game {

namespace {

constexpr const char* kControlObject = "FightControl";
constexpr int kEffectsAtStart = 24;

// Keeps only the first failure's text: error is written while it is still empty, so later failures
// do not replace it. That is why Build clears it first and can test it once after all the loads.
engine::SceneObject* Load(engine::TemplateLibrary& templates, const char* file,
                          std::string& error) {
    engine::SceneObject* prototype = templates.Load(file);
    if (prototype == nullptr && error.empty()) {
        error = "--sandbox: " + templates.LastErrors().Summary();
    }
    return prototype;
}

// Places a flat rectangle on the "Background" layer. The pivot decides which point of the
// rectangle sits at the given position, and the order ranks the rectangles within that layer.
void AddSprite(engine::World& world, const char* name, engine::Vec2 at, engine::Vec2 size,
               engine::Color color, engine::Vec2 pivot, int32_t order) {
    auto sprite = std::make_shared<engine::ShapeSprite>();
    sprite->size = size;
    sprite->color = color;
    sprite->pivot = pivot;
    sprite->shape = engine::ShapeSprite::Shape::RECTANGLE;
    engine::SceneObject* object = world.CreateObject(name);
    object->SetLocalPosition({at.x, at.y, 0.0f});
    auto* drawable = object->AddComponent<engine::SpriteDrawable>();
    drawable->SetSprite(std::move(sprite));
    drawable->SetSortingLayer("Background");
    drawable->SetSortingOrder(order);
}

}  // namespace

bool FightSandbox::Build(engine::World& world, engine::TemplateLibrary& templates,
                         std::string& error) {
    error.clear();
    engine::SceneObject* effect = Load(templates, "special_effect.json", error);
    engine::SceneObject* numbers = Load(templates, "floating_text.json", error);
    engine::SceneObject* projectiles = Load(templates, "projectile_pool.json", error);
    engine::SceneObject* heroTemplate = Load(templates, "hero_brak.json", error);
    engine::SceneObject* wallsTemplate = Load(templates, "walls.json", error);
    // Spawn::kind indexes this array, so its size and the loop bound must both match the number of
    // entries in kZombieTemplates.
    engine::SceneObject* kinds[3] = {};
    for (int i = 0; i < 3; ++i) {
        kinds[i] = Load(templates, kZombieTemplates[i], error);
    }
    // Past this point every template pointer is set, so the code below dereferences them without
    // further checks.
    if (!error.empty()) {
        return false;
    }
    ActorHelpers::Init();
    world.CreateObject("GlobalEvents")->AddComponent<GlobalEventBehaviour>();
    PlaceholderSounds::BuildSoundManager(world);
    auto* effects = world.CreateObject("SpecialEffectPool")->AddComponent<SpecialEffectPool>();
    effects->effectTemplate = effect;
    effects->initialQuanity = kEffectsAtStart;
    world.Instantiate(*projectiles);
    AddCamera(world);
    AddGround(world);

    // The control is added with its references still empty and they are filled below. Its
    // Construct subscribes to the hero and zombies it finds there, so they must be in place before
    // Construct runs.
    auto* control = world.CreateObject(kControlObject)->AddComponent<FightSandboxControl>();
    engine::SceneObject* walls = world.Instantiate(*wallsTemplate);
    walls->SetLocalPosition(kWallsAt);
    // Each child of the walls object adds an entry, with or without a BuildingBehaviour; the
    // control skips the empty ones.
    for (size_t i = 0; i < walls->ChildCount(); ++i) {
        control->walls.emplace_back(walls->Child(i)->FindComponent<BuildingBehaviour>());
    }
    engine::SceneObject* hero = world.Instantiate(*heroTemplate);
    hero->SetName("Hero");
    hero->SetLocalPosition(kHeroStart);
    GiveVoices(*hero);
    control->hero = hero->FindComponent<HeroBehaviour>();

    engine::SceneObject* enemies = world.CreateObject("Enemies");
    int serial = 0;
    for (const Spawn& spawn : kSpawns) {
        engine::SceneObject* zombie = world.Instantiate(*kinds[spawn.kind], enemies);
        // The control counts kills by the part of this name before the first underscore, so a
        // template's root name must not contain one. The serial runs on across the kinds: the
        // third zombie ends in "_3" whatever its kind.
        zombie->SetName(kinds[spawn.kind]->Name() + "_" + std::to_string(++serial));
        zombie->SetLocalPosition({spawn.x, spawn.y, 0.0f});
        if (auto* record = zombie->FindComponent<ZombieAttribute>()) {
            record->level = kZombieLevel;
        }
        GiveVoices(*zombie);
        control->zombies.emplace_back(zombie->FindComponent<ZombieBehaviour>());
    }
    // This is the template itself, not an instance: the control makes a new number from it for
    // each hit.
    control->floatingText = numbers;
    return true;
}

FightSandboxControl* FightSandbox::FindControl(const engine::World& world) {
    const engine::SceneObject* object = world.FindByName(kControlObject);
    return object != nullptr ? object->FindComponent<FightSandboxControl>() : nullptr;
}

// Until recorded sounds exist, voices borrow the interface's synthesized ones.
void FightSandbox::GiveVoices(engine::SceneObject& actor) {
    // An actor without a "Sounds" child is left as it is, since the loop condition tests the
    // pointer before it is used.
    engine::SceneObject* sounds = actor.FindChild("Sounds");
    for (size_t i = 0; sounds != nullptr && i < sounds->ChildCount(); ++i) {
        engine::SceneObject* child = sounds->Child(i);
        auto* source = child->FindComponent<engine::AudioSource>();
        if (source == nullptr) {
            continue;
        }
        const std::string& name = child->Name();
        // "Death" must match exactly, while "Hit" may stand anywhere in the name: a child called
        // "HitHeavy" gets BUTTON, and a name that fits neither gets TICK.
        const SoundManager::ID id = name == "Death"                       ? SoundManager::ID::WARN
                                    : name.find("Hit") != std::string::npos ? SoundManager::ID::BUTTON
                                                                          : SoundManager::ID::TICK;
        source->SetClip(PlaceholderSounds::Sound(id));
    }
}

void FightSandbox::AddCamera(engine::World& world) {
    engine::SceneObject* object = world.CreateObject("Camera");
    object->SetLocalPosition({kViewCentre.x, kViewCentre.y, 0.0f});
    auto* camera = object->AddComponent<engine::OrthoCamera>();
    camera->SetHalfHeight(kViewHalfHeight);
    camera->SetBackground({0.16f, 0.18f, 0.24f});
}

void FightSandbox::AddGround(engine::World& world) {
    // The pivot lies on the top edge, so the strip reaches from y 1.75 down to 1.75 - 3.6 = -1.85
    // and takes in the outermost lanes, 1.75 and -1.8.
    AddSprite(world, "Ground", {kViewCentre.x, 1.75f}, {14.0f, 3.6f}, {0.33f, 0.3f, 0.24f},
              {0.5f, 1.0f}, 0);
    // One line for each spawn, not for each lane: zombies that share a height, such as the two at
    // 0.0, get two lines in the same place. Order 1 ranks them over the ground's 0.
    for (const Spawn& spawn : kSpawns) {
        AddSprite(world, "Lane", {kViewCentre.x + 1.5f, spawn.y}, {10.0f, 0.015f},
                  {0.4f, 0.36f, 0.3f}, {0.5f, 0.5f}, 1);
    }
}

}  // namespace game
