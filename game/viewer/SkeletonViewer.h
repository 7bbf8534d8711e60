#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vec2.h"

namespace engine {
class SceneObject;
class SkeletonModel;
class TemplateLibrary;
class TextDrawable;
class World;
}  // namespace engine

namespace game {

// The skeleton viewer scene: one skeleton (from assets/skeletons or a file of its own) standing on
// a strip of ground, playing each of its animations in turn (AnimationShowcase) under a label
// naming the one playing, with a blood effect from the game's effect pool and a floating damage
// number at every strike. For authoring skeletons and checking them by eye.
class SkeletonViewer {
public:
    // Where the skeleton stands, and how much of the world the camera shows above and below
    // the centre of the picture.
    static constexpr engine::Vec2 kStandPoint{0.0f, 0.0f};
    static constexpr engine::Vec2 kViewCentre{0.25f, 0.5f};
    static constexpr float kViewHalfHeight = 0.85f;

    // The effect and the floating number of a strike.
    static constexpr const char* kEffectTemplate = "special_effect.json";
    static constexpr const char* kFloatingTextTemplate = "floating_text.json";
    static constexpr int32_t kDamageMin = 10;
    static constexpr int32_t kDamageMax = 99;
    static constexpr float kNumberLife = 1.0f;

    // Builds the scene for `skeleton`: the name of a skeleton of `folder` (assets/skeletons
    // by default), else the path of a skeleton file of its own; the strike's effect and number
    // come from `templates`. False, building nothing, with a one-line reason when the skeleton
    // is missing or does not load, or a template does not load.
    static bool Build(engine::World& world, engine::TemplateLibrary& templates,
                      std::string_view skeleton, std::string& error);
    static bool Build(engine::World& world, engine::TemplateLibrary& templates,
                      const std::filesystem::path& folder, std::string_view skeleton,
                      std::string& error);

    // Whether Build would find and load the skeleton, with the same reasons when not.
    static bool Check(std::string_view skeleton, std::string& error);

    // The object carrying the skeleton, once built (null otherwise).
    static engine::SceneObject* FindSkeleton(const engine::World& world);

    // What the viewer shows at each "attack_point" strike: a blood effect out of the pool and
    // a damage number (kDamageMin..kDamageMax, from the world's generator) made from
    // `floatingText`, rising from there.
    static void OnStrike(engine::World& world, engine::SceneObject* floatingText,
                         engine::Vec2 where);

private:
    static std::shared_ptr<const engine::SkeletonModel> Load(const std::filesystem::path& folder,
                                                             std::string_view skeleton,
                                                             std::string& error);
    static void AddCamera(engine::World& world);
    static void AddGround(engine::World& world);
    // The event hub and the effect pool; the floating-text template, or null with the reason
    // when a template does not load.
    static engine::SceneObject* AddStrikeServices(engine::World& world,
                                                  engine::TemplateLibrary& templates,
                                                  std::string& error);
    // The skeleton's name, and the label the showcase writes the animation's name into.
    static engine::TextDrawable* AddLabels(engine::World& world, std::string_view name);
};

}  // namespace game
