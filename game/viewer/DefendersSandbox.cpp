/*
 * Puts together a complete practice stage in a given world. Build loads its five templates first
 * and gives up before creating an object if one fails; then it adds the shared services, the
 * scenery, the walls, the hero and the dummies. Last comes a DefendersSandboxControl, which
 * receives the hero, the wall segments and the floating text template and runs the stage from then
 * on. The class holds no state of its own: what it builds lives in the world, and FindHero finds
 * the hero again by name.
 */
#include "game/viewer/DefendersSandbox.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/physics/ColliderBox.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/scene/World.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/UnitAttribute.h"
#include "game/audio/PlaceholderSounds.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/viewer/DefendersSandboxControl.h"
#include "game/viewer/SandboxTarget.h"

namespace game {

namespace {

constexpr const char* kHeroObject = "Hero";

// The pivot is a fraction of the size: {0.5, 0} puts the position at the middle of the bottom
// edge, {0.5, 1} at the middle of the top edge.
std::shared_ptr<const engine::ShapeSprite> Shape(engine::Vec2 size, engine::Color color,
                                                 engine::Vec2 pivot,
                                                 engine::ShapeSprite::Shape shape) {
    auto sprite = std::make_shared<engine::ShapeSprite>();
    sprite->size = size;
    sprite->color = color;
    sprite->pivot = pivot;
    sprite->shape = shape;
    return sprite;
}

// The position is local to the parent; a null parent is used for scenery that stands on its own.
// All sprites get z 0, so what covers what is settled by the sorting layer and order.
engine::SpriteDrawable* AddSprite(engine::World& world, engine::SceneObject* parent,
                                  const char* name, engine::Vec2 at,
                                  std::shared_ptr<const engine::ShapeSprite> sprite,
                                  const char* layer, int32_t order) {
    engine::SceneObject* object = world.CreateObject(name, parent);
    object->SetLocalPosition({at.x, at.y, 0.0f});
    auto* drawable = object->AddComponent<engine::SpriteDrawable>();
    drawable->SetSprite(std::move(sprite));
    drawable->SetSortingLayer(layer);
    drawable->SetSortingOrder(order);
    return drawable;
}

}  // namespace

bool DefendersSandbox::Check(std::string_view name, std::string& error) {
    if (name == kName) {
        return true;
    }
    // For "arena" this reads: --sandbox: no sandbox "arena" (there is: defenders). The error is
    // left untouched when the name matches.
    error = "--sandbox: no sandbox \"" + std::string(name) + "\" (there is: " + kName + ")";
    return false;
}

engine::SceneObject* DefendersSandbox::Load(engine::TemplateLibrary& templates, const char* file,
                                            std::string& error) {
    engine::SceneObject* prototype = templates.Load(file);
    // Keeps the first failure: later loads still run but do not replace its message. The fixed
    // prefix makes the error non-empty even with an empty summary, so Build notices each null
    // prototype.
    if (prototype == nullptr && error.empty()) {
        error = "--sandbox: " + templates.LastErrors().Summary();
    }
    return prototype;
}

bool DefendersSandbox::Build(engine::World& world, engine::TemplateLibrary& templates,
                             std::string& error) {
    // An empty error is Build's sign of success. Text left over from the caller would make it fail
    // and would also keep Load from writing the real reason.
    error.clear();
    engine::SceneObject* effect = Load(templates, kEffectTemplate, error);
    engine::SceneObject* numbers = Load(templates, kFloatingTextTemplate, error);
    engine::SceneObject* projectiles = Load(templates, kProjectilePoolTemplate, error);
    engine::SceneObject* heroTemplate = Load(templates, kHeroTemplate, error);
    engine::SceneObject* wallsTemplate = Load(templates, kWallsTemplate, error);
    // Past this point all five prototypes are non-null, which the dereferences below depend on.
    if (!error.empty()) {
        return false;
    }
    ActorHelpers::Init();
    // Must exist before the control is constructed, since the control subscribes to damage events
    // only if it finds an instance.
    world.CreateObject("GlobalEvents")->AddComponent<GlobalEventBehaviour>();
    PlaceholderSounds::BuildSoundManager(world);
    auto* effects = world.CreateObject("SpecialEffectPool")->AddComponent<SpecialEffectPool>();
    effects->effectTemplate = effect;
    effects->initialQuanity = 8;
    world.Instantiate(*projectiles);
    AddCamera(world);
    AddGround(world);

    engine::SceneObject* walls = world.Instantiate(*wallsTemplate);
    walls->SetLocalPosition(kWallsAt);
    engine::SceneObject* hero = world.Instantiate(*heroTemplate);
    // FindHero searches for this name, so the instance must not keep the template's own.
    hero->SetName(kHeroObject);
    hero->SetLocalPosition(kHeroStart);
    GiveHeroVoices(*hero);
    AddTargets(world);

    auto* control = world.CreateObject("SandboxControl")->AddComponent<DefendersSandboxControl>();
    control->hero = hero->FindComponent<HeroBehaviour>();
    // The order of the children matters: the control damages the second and third segments by
    // index. A child without a BuildingBehaviour still takes a place as a null entry, which the
    // control skips.
    for (size_t i = 0; i < walls->ChildCount(); ++i) {
        control->walls.emplace_back(walls->Child(i)->FindComponent<BuildingBehaviour>());
    }
    // This is the prototype itself, not an instance; the control makes a new text from it for each
    // number.
    control->floatingText = numbers;
    return true;
}

engine::SceneObject* DefendersSandbox::FindHero(const engine::World& world) {
    return world.FindByName(kHeroObject);
}

// Until recorded sounds exist, the hero's voices and his weapons' sounds borrow the
// interface's synthesized ones.
void DefendersSandbox::GiveHeroVoices(engine::SceneObject& node) {
    // Walks the whole subtree, so sources on nested weapon and ability nodes are reached too. A
    // source that already has a clip keeps it.
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        GiveHeroVoices(*node.Child(i));
    }
    auto* source = node.FindComponent<engine::AudioSource>();
    if (source == nullptr || source->Clip() != nullptr) {
        return;
    }
    const std::string& name = node.Name();
    const auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
    // The first match wins and case counts. "MeleeCritical" gets WARN because "Critical" is tested
    // before "Melee", while a name with none of these parts gets TICK.
    const SoundManager::ID id = has("Death") || has("Critical") ? SoundManager::ID::WARN
                                : has("ChangeWeapon")           ? SoundManager::ID::CLICK
                                : has("Melee") || has("Hit")    ? SoundManager::ID::BUTTON
                                                                : SoundManager::ID::TICK;
    source->SetClip(PlaceholderSounds::Sound(id));
}

void DefendersSandbox::AddCamera(engine::World& world) {
    engine::SceneObject* object = world.CreateObject("Camera");
    object->SetLocalPosition({kViewCentre.x, kViewCentre.y, 0.0f});
    auto* camera = object->AddComponent<engine::OrthoCamera>();
    // With the centre at y 0.6 and a half height of 2.6 the view covers y from -2.0 to 3.2.
    camera->SetHalfHeight(kViewHalfHeight);
    camera->SetBackground({0.16f, 0.18f, 0.24f});
}

void DefendersSandbox::AddGround(engine::World& world) {
    using Kind = engine::ShapeSprite::Shape;
    // Hangs from its top edge, so it fills y from 1.6 down to -1.8 and all the lane lines below
    // lie on it.
    AddSprite(world, nullptr, "Ground", {kViewCentre.x, 1.6f},
              Shape({12.0f, 3.4f}, {0.33f, 0.3f, 0.24f}, {0.5f, 1.0f}, Kind::RECTANGLE),
              "Background", 0);
    // Eight thin lines from y 1.35 down to -1.31, 0.38 apart. The hero's start at y 0 falls
    // between the fourth (0.21) and the fifth (-0.17).
    for (int lane = 0; lane < 8; ++lane) {
        const float y = 1.35f - 0.38f * static_cast<float>(lane);
        AddSprite(world, nullptr, "Lane", {kViewCentre.x + 1.0f, y},
                  Shape({9.0f, 0.015f}, {0.4f, 0.36f, 0.3f}, {0.5f, 0.5f}, Kind::RECTANGLE),
                  "Background", 1);
    }
}

// Dummies in the hero's lane: a straw body on a post, its foot on the ground line.
void DefendersSandbox::AddTargets(engine::World& world) {
    using Kind = engine::ShapeSprite::Shape;
    for (int i = 0; i < kTargetCount; ++i) {
        engine::SceneObject* root = world.CreateObject("Target" + std::to_string(i + 1));
        // The dummies stand at x 0.8, 2.0, 3.2 and 4.4.
        root->SetLocalPosition({kFirstTargetX + kTargetSpacing * static_cast<float>(i),
                                kHeroStart.y, 0.0f});
        auto* record = root->AddComponent<UnitAttribute>();
        record->ownerId = "zombie";
        record->targetFlag = TargetCategory::FLAGS::GROUND;
        record->level = 1;
        record->dataHitpoint.baseValue = kTargetHitPoints;
        root->AddComponent<SandboxTarget>();
        // Hangs on the root and not on Body, so moving or turning Body leaves the shadow on the
        // ground.
        AddSprite(world, root, "Shadow", {0.0f, 0.0f},
                  Shape({0.6f, 0.14f}, {0.0f, 0.0f, 0.0f, 0.35f}, {0.5f, 0.5f}, Kind::ELLIPSE),
                  "Actor", -1);
        engine::SceneObject* body = world.CreateObject("Body", root);
        body->SetLayer(engine::PhysicsLayers::ACTOR);
        // The offset of half the height lifts the box to stand on the foot: it spans y 0 to 1.1,
        // the same as the post.
        body->AddComponent<engine::ColliderBox>(
            engine::ColliderBoxDef{.size = {0.4f, 1.1f}, .offset = {0.0f, 0.55f}, .trigger = true});
        AddSprite(world, body, "Post", {0.0f, 0.0f},
                  Shape({0.08f, 1.1f}, {0.45f, 0.3f, 0.18f}, {0.5f, 0.0f}, Kind::RECTANGLE),
                  "Actor", 0);
        // The parts stack by their bottom edges: straw from 0.45 to 0.95, then the head from 0.95
        // to 1.19. The rising sorting orders keep each part in front of the one before.
        AddSprite(world, body, "Straw", {0.0f, 0.45f},
                  Shape({0.38f, 0.5f}, {0.85f, 0.72f, 0.35f}, {0.5f, 0.0f}, Kind::ELLIPSE),
                  "Actor", 1);
        AddSprite(world, body, "Head", {0.0f, 0.95f},
                  Shape({0.24f, 0.24f}, {0.9f, 0.8f, 0.45f}, {0.5f, 0.0f}, Kind::ELLIPSE),
                  "Actor", 2);
        AddSprite(world, body, "Mark", {0.0f, 0.68f},
                  Shape({0.14f, 0.14f}, {0.8f, 0.15f, 0.1f}, {0.5f, 0.5f}, Kind::ELLIPSE),
                  "Actor", 3);
        // A low box centred on the foot, 0.15 up and down, separate from the tall one on Body.
        engine::SceneObject* contact = world.CreateObject("BoxContact", root);
        contact->SetLayer(engine::PhysicsLayers::ACTOR);
        contact->AddComponent<engine::ColliderBox>(
            engine::ColliderBoxDef{.size = {0.4f, 0.3f}, .trigger = true});
    }
}

}  // namespace game
