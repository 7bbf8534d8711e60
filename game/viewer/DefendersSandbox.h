#pragma once

#include <string>
#include <string_view>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {
class SceneObject;
class TemplateLibrary;
class World;
}  // namespace engine

namespace game {

// The developer stages opened with --sandbox, and the defenders' stage: the hero behind the
// three wall segments, facing a row of practice dummies that take his shots, show the
// numbers and fall (DefendersSandboxControl runs it).
class DefendersSandbox {
public:
    static constexpr const char* kName = "defenders";
    static constexpr const char* kHeroTemplate = "hero_brak.json";
    static constexpr const char* kWallsTemplate = "walls.json";
    static constexpr const char* kEffectTemplate = "special_effect.json";
    static constexpr const char* kFloatingTextTemplate = "floating_text.json";
    static constexpr const char* kProjectilePoolTemplate = "projectile_pool.json";

    static constexpr engine::Vec3 kHeroStart{-3.6f, 0.0f, 0.0f};
    static constexpr engine::Vec3 kWallsAt{0.6f, 0.0f, 0.0f};
    static constexpr float kFirstTargetX = 0.8f;
    static constexpr float kTargetSpacing = 1.2f;
    static constexpr int kTargetCount = 4;
    static constexpr float kTargetHitPoints = 400.0f;
    static constexpr engine::Vec2 kViewCentre{0.3f, 0.6f};
    static constexpr float kViewHalfHeight = 2.6f;

    // Whether `name` names a sandbox; otherwise a one-line reason.
    static bool Check(std::string_view name, std::string& error);
    // Builds the stage; false, with a one-line reason, when a template does not load.
    static bool Build(engine::World& world, engine::TemplateLibrary& templates,
                      std::string& error);

    // The hero of a built stage (null otherwise).
    static engine::SceneObject* FindHero(const engine::World& world);

private:
    static engine::SceneObject* Load(engine::TemplateLibrary& templates, const char* file,
                                     std::string& error);
    static void AddCamera(engine::World& world);
    static void AddGround(engine::World& world);
    static void AddTargets(engine::World& world);
    static void GiveHeroVoices(engine::SceneObject& hero);
};

}  // namespace game
