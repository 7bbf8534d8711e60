#pragma once

#include <cstdint>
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

class FightSandboxControl;

// The fight stage: the hero and the wall from their templates against a few zombies of each
// kind walking in on several lanes, the hero driven by FightSandboxControl.
class FightSandbox {
public:
    static constexpr const char* kName = "fight";
    static constexpr const char* kZombieTemplates[] = {"zombie01.json", "zombie02.json",
                                                       "zombie03.json"};
    static constexpr engine::Vec3 kHeroStart{-3.6f, 0.0f, 0.0f};
    static constexpr engine::Vec3 kWallsAt{0.6f, 0.0f, 0.0f};
    static constexpr engine::Vec2 kViewCentre{0.3f, 0.5f};
    static constexpr float kViewHalfHeight = 2.6f;
    // The zombies' level: a battle's first waves.
    static constexpr uint8_t kZombieLevel = 20;

    // One zombie of the stage: its kind (index into kZombieTemplates), lane height and start.
    struct Spawn {
        int kind;
        float y;
        float x;
    };
    static constexpr Spawn kSpawns[] = {
        {0, 0.9f, 4.0f},  {2, 0.0f, 4.5f},  {1, -0.9f, 5.0f}, {0, -0.45f, 6.0f},
        {2, 1.2f, 6.5f},  {0, 0.45f, 7.0f}, {1, 0.0f, 8.0f},  {2, -1.2f, 8.5f},
        {0, -0.9f, 9.0f}, {0, -1.8f, 5.5f}, {2, 1.75f, 7.5f},
    };

    // Builds the stage; false, with a one-line reason, when a template does not load.
    static bool Build(engine::World& world, engine::TemplateLibrary& templates,
                      std::string& error);
    // The driver of a built stage (null otherwise).
    static FightSandboxControl* FindControl(const engine::World& world);

private:
    static void AddCamera(engine::World& world);
    static void AddGround(engine::World& world);
    static void GiveVoices(engine::SceneObject& actor);
};

}  // namespace game
