/*
 * Loads a skeleton and builds a world around it: camera, ground, labels and the object that plays
 * its animations. Build does the loading that can fail before it creates any object, then gives
 * AnimationShowcase a label to write to and a handler for strikes. Each strike comes back through
 * that handler to OnStrike, which takes a blood effect from the pool set up by AddStrikeServices
 * and makes a damage number from the loaded template.
 */
#include "game/viewer/SkeletonViewer.h"

#include <memory>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/anim/SkeletonLoader.h"
#include "engine/data/LoadErrors.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/render/MeshDrawable.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/SkeletonMesh.h"
#include "engine/render/SpriteDrawable.h"
#include "engine/render/TextDrawable.h"
#include "engine/scene/World.h"
#include "game/core/BezierCurve2D.h"
#include "game/core/GlobalEventBehaviour.h"
#include "game/effects/FloatingTextBehaviour.h"
#include "game/effects/SpecialEffectBehaviour.h"
#include "game/effects/SpecialEffectPool.h"
#include "game/viewer/AnimationShowcase.h"

namespace game {

namespace {

// FindSkeleton looks the object up by this name, so Build must create it under the same one.
constexpr const char* kSkeletonObject = "Skeleton";
// World units per point of text: a 40-point label is about a tenth of the skeleton's height.
constexpr float kTextScale = 0.0025f;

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

// The sprites share the Background layer, where `order` decides which lies on top: the shadow has
// 1, the ground 0.
void AddSprite(engine::World& world, const char* name, engine::Vec2 at,
               std::shared_ptr<const engine::ShapeSprite> sprite, int32_t order) {
    engine::SceneObject* object = world.CreateObject(name);
    object->SetLocalPosition({at.x, at.y, 0.0f});
    auto* drawable = object->AddComponent<engine::SpriteDrawable>();
    drawable->SetSprite(std::move(sprite));
    drawable->SetSortingLayer("Background");
    drawable->SetSortingOrder(order);
}

engine::TextDrawable* AddText(engine::World& world, const char* name, engine::Vec2 at, int size,
                              engine::Color color) {
    engine::SceneObject* object = world.CreateObject(name);
    object->SetLocalPosition({at.x, at.y, 0.0f});
    auto* text = object->AddComponent<engine::TextDrawable>();
    text->SetFontSize(size);
    // Font size times this scale gives the height in the world: 48 points make 0.12 units, 26
    // points 0.065.
    text->SetCharacterSize(kTextScale);
    text->SetTint(color);
    text->SetSortingLayer("Overlay");
    return text;
}

}  // namespace

bool SkeletonViewer::Build(engine::World& world, engine::TemplateLibrary& templates,
                           std::string_view skeleton, std::string& error) {
    return Build(world, templates, engine::SkeletonLibrary::DefaultFolder(), skeleton, error);
}

bool SkeletonViewer::Check(std::string_view skeleton, std::string& error) {
    // The skeleton is loaded in full and dropped again, so a broken file fails here as well as a
    // missing one. The two strike templates are not tried, so Build can still fail afterwards.
    return Load(engine::SkeletonLibrary::DefaultFolder(), skeleton, error) != nullptr;
}

// A name of the folder comes first; what is not one may be a path (tab completion gives one,
// and an author may work on a file outside the game's folder). Neither look-up lets a file
// system error through: a name too long for a file is simply not found.
std::shared_ptr<const engine::SkeletonModel> SkeletonViewer::Load(
    const std::filesystem::path& folder, std::string_view skeleton, std::string& error) {
    engine::SkeletonLibrary library(folder);
    const std::filesystem::path path(skeleton);
    // With an error code to fill, is_regular_file returns false where it would otherwise throw.
    std::error_code ec;
    engine::LoadErrors errors;
    std::shared_ptr<const engine::SkeletonModel> model;
    // A skeleton of the folder wins over a file with the same name in the working directory.
    if (library.HasFile(skeleton)) {
        model = library.Get(skeleton, errors);
    } else if (std::filesystem::is_regular_file(path, ec)) {
        model = engine::SkeletonLoader::LoadFile(path, skeleton, errors);
    } else if (engine::SkeletonLibrary::NameProblem(skeleton).empty()) {
        // The text would do as a skeleton name, so the message says which folder was searched;
        // otherwise it speaks of a file.
        error = fmt::format("--viewer: no skeleton \"{0}\" in {1}", skeleton, library.Label());
        return nullptr;
    } else {
        error = fmt::format("--viewer: no skeleton file \"{0}\"", skeleton);
        return nullptr;
    }
    if (model == nullptr) {
        error = "--viewer: " + errors.Summary();
    }
    return model;
}

bool SkeletonViewer::Build(engine::World& world, engine::TemplateLibrary& templates,
                           const std::filesystem::path& folder, std::string_view skeleton,
                           std::string& error) {
    auto model = Load(folder, skeleton, error);
    // After a failed Load the templates are not touched, so `error` keeps the reason Load gave.
    engine::SceneObject* floatingText =
        model != nullptr ? AddStrikeServices(world, templates, error) : nullptr;
    if (floatingText == nullptr) {
        return false;
    }
    AddCamera(world);
    AddGround(world);
    // The name is read here, before the model is moved into the animator below.
    engine::TextDrawable* label = AddLabels(world, model->Name());

    engine::SceneObject* object = world.CreateObject(kSkeletonObject);
    object->SetLocalPosition({kStandPoint.x, kStandPoint.y, 0.0f});
    object->AddComponent<engine::SkeletonAnimator>(std::move(model));
    object->AddComponent<engine::MeshDrawable>()->SetSortingLayer("Actor");
    object->AddComponent<engine::SkeletonMesh>();
    auto* showcase = object->AddComponent<AnimationShowcase>();
    showcase->SetLabel(label);
    // The lambda holds the world by reference, so the world must outlive it; the number's template
    // is held as a Ref.
    showcase->SetStrikeHandler([&world, numbers = engine::Ref<engine::SceneObject>(floatingText)](
                                   engine::Vec2 where) { OnStrike(world, numbers.Get(), where); });
    return true;
}

engine::SceneObject* SkeletonViewer::FindSkeleton(const engine::World& world) {
    return world.FindByName(kSkeletonObject);
}

engine::SceneObject* SkeletonViewer::AddStrikeServices(engine::World& world,
                                                       engine::TemplateLibrary& templates,
                                                       std::string& error) {
    // Both templates load before anything is created. The second is not tried once the first has
    // failed, so LastErrors is asked right after the load that went wrong.
    engine::SceneObject* effect = templates.Load(kEffectTemplate);
    engine::SceneObject* floatingText =
        effect != nullptr ? templates.Load(kFloatingTextTemplate) : nullptr;
    if (floatingText == nullptr) {
        error = "--viewer: " + templates.LastErrors().Summary();
        return nullptr;
    }
    // The pool announces each effect it lends on the event hub.
    world.CreateObject("GlobalEvents")->AddComponent<GlobalEventBehaviour>();
    auto* pool = world.CreateObject("SpecialEffectPool")->AddComponent<SpecialEffectPool>();
    pool->effectTemplate = effect;
    pool->initialQuanity = 2;
    return floatingText;
}

void SkeletonViewer::OnStrike(engine::World& world, engine::SceneObject* floatingText,
                              engine::Vec2 where) {
    // Without a pool the blood is left out, but the number still appears.
    if (SpecialEffectPool* pool = SpecialEffectPool::Instance()) {
        pool->Take(SpecialEffectPool::PROFILE::RED_BLOOD, {where.x, where.y, 0.0f}, 0);
    }
    // Range leaves out its upper end, hence the + 1: the result runs from 10 to 99.
    const int32_t damage = world.Rng().Range(kDamageMin, kDamageMax + 1);
    // Up and a little aside, slowing as it goes; fading over the second half of its life.
    static const BezierCurve2D rise =
        BezierCurve2D::Create({{0.0f, 0.0f}, {0.05f, 0.25f}, {0.1f, 0.3f}});
    // The numbers share the address of one static curve, which stays valid however long a number
    // lives. With a life of 1 second, both half-life arguments are 0.5.
    FloatingTextBehaviour* number =
        FloatingTextBehaviour::Create(floatingText, nullptr, "Damage", std::to_string(damage),
                                      kNumberLife, kNumberLife * 0.5f, kNumberLife * 0.5f, &rise);
    if (number != nullptr) {
        number->Owner()->SetLocalPosition({where.x, where.y + 0.1f, 0.0f});
        number->SetTextColor({1.0f, 0.85f, 0.3f});
    }
}

void SkeletonViewer::AddCamera(engine::World& world) {
    engine::SceneObject* object = world.CreateObject("Camera");
    object->SetLocalPosition({kViewCentre.x, kViewCentre.y, 0.0f});
    auto* camera = object->AddComponent<engine::OrthoCamera>();
    // Around the centre at 0.5 this shows heights from -0.35 to 1.35, leaving room for the ground
    // below the feet.
    camera->SetHalfHeight(kViewHalfHeight);
    camera->SetBackground({0.16f, 0.18f, 0.24f});
}

void SkeletonViewer::AddGround(engine::World& world) {
    using Kind = engine::ShapeSprite::Shape;
    // The pivot is the middle of the top edge, so the surface lies at height 0, where the skeleton
    // stands, and the strip reaches down to -1, past the lower edge of the view.
    AddSprite(world, "Ground", {kViewCentre.x, 0.0f},
              Shape({6.0f, 1.0f}, {0.33f, 0.28f, 0.22f}, {0.5f, 1.0f}, Kind::RECTANGLE), 0);
    AddSprite(world, "Shadow", kStandPoint,
              Shape({0.5f, 0.08f}, {0.0f, 0.0f, 0.0f, 0.35f}, {0.5f, 0.5f}, Kind::ELLIPSE), 1);
}

engine::TextDrawable* SkeletonViewer::AddLabels(engine::World& world, std::string_view name) {
    // 0.5 + 0.85 = 1.35, the top edge of the view. The animation's name goes at 1.23 and the
    // skeleton's smaller one below it at 1.10.
    const float top = kViewCentre.y + kViewHalfHeight;
    AddText(world, "SkeletonName", {kViewCentre.x, top - 0.25f}, 26, {0.75f, 0.8f, 0.85f})
        ->SetText(name);
    return AddText(world, "AnimationName", {kViewCentre.x, top - 0.12f}, 48,
                   engine::Color::White());
}

}  // namespace game
