#include "game/viewer/SkeletonViewer.h"

#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimator.h"
#include "engine/anim/SkeletonLibrary.h"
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
    text->SetCharacterSize(kTextScale);
    text->SetTint(color);
    text->SetSortingLayer("Overlay");
    return text;
}

}  // namespace

bool SkeletonViewer::Build(engine::World& world, engine::TemplateLibrary& templates,
                           std::string_view name, std::string& error) {
    return Build(world, templates, engine::SkeletonLibrary::DefaultFolder(), name, error);
}

bool SkeletonViewer::Check(std::string_view name, std::string& error) {
    return Load(engine::SkeletonLibrary::DefaultFolder(), name, error) != nullptr;
}

std::shared_ptr<const engine::SkeletonModel> SkeletonViewer::Load(
    const std::filesystem::path& folder, std::string_view name, std::string& error) {
    if (!std::filesystem::is_regular_file(folder / (std::string(name) + ".json"))) {
        error = "--viewer: no skeleton \"" + std::string(name) + "\" in " + folder.string();
        return nullptr;
    }
    engine::SkeletonLibrary library(folder);
    std::string reason;
    auto model = library.Get(name, reason);
    if (model == nullptr) {
        error = "--viewer: " + reason;
    }
    return model;
}

bool SkeletonViewer::Build(engine::World& world, engine::TemplateLibrary& templates,
                           const std::filesystem::path& folder, std::string_view name,
                           std::string& error) {
    auto model = Load(folder, name, error);
    engine::SceneObject* floatingText =
        model != nullptr ? AddStrikeServices(world, templates, error) : nullptr;
    if (floatingText == nullptr) {
        return false;
    }
    AddCamera(world);
    AddGround(world);
    engine::TextDrawable* label = AddLabels(world, name);

    engine::SceneObject* skeleton = world.CreateObject(kSkeletonObject);
    skeleton->SetLocalPosition({kStandPoint.x, kStandPoint.y, 0.0f});
    skeleton->AddComponent<engine::SkeletonAnimator>(std::move(model));
    skeleton->AddComponent<engine::MeshDrawable>()->SetSortingLayer("Actor");
    skeleton->AddComponent<engine::SkeletonMesh>();
    auto* showcase = skeleton->AddComponent<AnimationShowcase>();
    showcase->SetLabel(label);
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
    if (SpecialEffectPool* pool = SpecialEffectPool::Instance()) {
        pool->Take(SpecialEffectPool::PROFILE::RED_BLOOD, {where.x, where.y, 0.0f}, 0);
    }
    const int32_t damage = world.Rng().Range(kDamageMin, kDamageMax + 1);
    // Up and a little aside, slowing as it goes; fading over the second half of its life.
    static const BezierCurve2D rise =
        BezierCurve2D::Create({{0.0f, 0.0f}, {0.05f, 0.25f}, {0.1f, 0.3f}});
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
    camera->SetHalfHeight(kViewHalfHeight);
    camera->SetBackground({0.16f, 0.18f, 0.24f});
}

void SkeletonViewer::AddGround(engine::World& world) {
    using Kind = engine::ShapeSprite::Shape;
    AddSprite(world, "Ground", {kViewCentre.x, 0.0f},
              Shape({6.0f, 1.0f}, {0.33f, 0.28f, 0.22f}, {0.5f, 1.0f}, Kind::RECTANGLE), 0);
    AddSprite(world, "Shadow", kStandPoint,
              Shape({0.5f, 0.08f}, {0.0f, 0.0f, 0.0f, 0.35f}, {0.5f, 0.5f}, Kind::ELLIPSE), 1);
}

engine::TextDrawable* SkeletonViewer::AddLabels(engine::World& world, std::string_view name) {
    const float top = kViewCentre.y + kViewHalfHeight;
    AddText(world, "SkeletonName", {kViewCentre.x, top - 0.25f}, 26, {0.75f, 0.8f, 0.85f})
        ->SetText(name);
    return AddText(world, "AnimationName", {kViewCentre.x, top - 0.12f}, 48,
                   engine::Color::White());
}

}  // namespace game
