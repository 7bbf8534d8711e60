#pragma once

// The battle screen as shipped with a crowd of a chosen size: the scene "action" (background,
// eight lanes, the three wall segments, the hero, the HUD and its controls) loaded with every
// system a window's run has, the battle started, the autoplay player steering the hero, and N
// zombies of the three shipped kinds in turn spread over the eight lanes from the wall to 30
// units out, as the waves spread them. About half of them stand inside the camera's view.
//
// So that the frame measured is the same frame after frame: the zombies, the walls and the
// hero cannot die; strike effects and the zombies' voices are left out (the effect pool's and
// the mixer's costs, measured on their own); the wave table's first wave is due 10 s after the
// start, and a measurement ends before it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/WorldData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"
#include "game/actor/ActorHelpers.h"
#include "game/actor/BuildingAttribute.h"
#include "game/actor/HeroAttribute.h"
#include "game/actor/ZombieAttribute.h"
#include "game/audio/PlaceholderSounds.h"
#include "game/audio/SoundManager.h"
#include "game/battle/AutoplayPlayer.h"
#include "game/battle/GameplayBehaviour.h"
#include "game/battle/WaveTable.h"
#include "game/defenders/BuildingBehaviour.h"
#include "game/defenders/HeroBehaviour.h"
#include "game/frontend/GameComponentTypes.h"
#include "game/zombies/ZombieBehaviour.h"

namespace bench_support {

// Marks the moments of a frame at which it hears a phase, so a benchmark can tell how much of
// the frame went where. Systems hear a phase in the order they joined the world.
class PhaseClock : public engine::WorldSystem {
public:
    using Clock = std::chrono::steady_clock;

    explicit PhaseClock(engine::World& world) : world_(world) { world_.AddSystem(this); }
    ~PhaseClock() override { world_.RemoveSystem(this); }
    PhaseClock(const PhaseClock&) = delete;
    PhaseClock& operator=(const PhaseClock&) = delete;

    void OnFramePhase(engine::FramePhase phase) override {
        heard_[static_cast<size_t>(phase)] = Clock::now();
    }
    Clock::time_point Heard(engine::FramePhase phase) const {
        return heard_[static_cast<size_t>(phase)];
    }

private:
    engine::World& world_;
    Clock::time_point heard_[4];
};

class BattleFrameField {
public:
    static constexpr int kLanes = 8;
    static constexpr float kCrowdStart = -2.5f;  // just right of the wall
    static constexpr float kCrowdDepth = 30.0f;
    // Frames before measuring: every zombie has come to life and walks or strikes by then.
    static constexpr int kWarmUpFrames = 240;
    // Frames measured, ending before the first wave is due (10 s after the start).
    static constexpr int kMeasuredFrames = 300;

    explicit BattleFrameField(int count) {
        engine::Log::SetMinimumLevel(engine::Log::Level::ERROR);
        world.Time().SetFixedStep(1.0f / 60.0f);
        game::ActorHelpers::Init();
        game::SoundManager* sound = game::PlaceholderSounds::BuildSoundManager(world);
        world.KeepAcrossLoads(sound->Owner());
        auto load = world.LoadScene("action");
        for (int i = 0; i < 10 && !load->IsDone(); ++i) {
            world.Step();
        }
        if (load->Failed() || !load->IsDone() || battle() == nullptr) {
            Fail("the scene \"action\" did not load: " + data.Scenes().LastErrors().Summary());
        }
        world.CreateObject("Autoplay")->AddComponent<game::AutoplayPlayer>();
        for (int i = 0; i < 10 && !battle()->GameReady(); ++i) {
            world.Step();
        }
        if (!battle()->GameReady()) {
            Fail("the battle did not start");
        }
        MakeDefendersLast();
        AddCrowd(count);
        battle()->PrepareForCrowd(static_cast<size_t>(count));
    }

    static game::GameplayBehaviour* battle() { return game::GameplayBehaviour::Instance(); }

    void WarmUp() {
        for (int i = 0; i < kWarmUpFrames; ++i) {
            world.Step();
        }
    }

    // Seconds of the frame spent on drawing: from the end of the ticks (the systems' after-
    // ticks work done) to the late ticks' systems, where skeleton meshes hand out their poses,
    // and the render phase itself. Only the render system joins the world before afterRender.
    double DrawingSeconds() const {
        using engine::FramePhase;
        const auto late = afterRender.Heard(FramePhase::AFTER_LATE_TICKS) -
                          last.Heard(FramePhase::AFTER_TICKS);
        const auto drawn = afterRender.Heard(FramePhase::RENDER) -
                           last.Heard(FramePhase::AFTER_LATE_TICKS);
        return std::chrono::duration<double>(late + drawn).count();
    }

    engine::World world{11};
    engine::NullRenderBackend backend;
    engine::RenderSystem render{world, &backend};
    PhaseClock afterRender{world};
    engine::UISystem ui{world, render};
    engine::PhysicsWorld2D physics{world};
    engine::InputSystem input{world};
    engine::AudioSystem audio{world, std::make_unique<engine::NullAudioBackend>()};
    engine::WorldData data{world, physics.Layers(), engine::AssetFiles(EIGHTLANES_SOURCE_ASSETS),
                           game::RegisterGameComponentTypes};
    std::vector<game::ZombieBehaviour*> zombies;
    PhaseClock last{world};  // joins after every system above

private:
    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "battle frame: %s\n", why.c_str());
        std::abort();
    }

    void MakeDefendersLast() {
        for (size_t i = 0; i < 3; ++i) {
            game::BuildingBehaviour* wall = battle()->Wall(i);
            if (wall == nullptr) {
                Fail("the battle has no wall segment " + std::to_string(i + 1));
            }
            wall->Owner()->FindComponent<game::BuildingAttribute>()->dataHitpoint.baseValue = 1e9f;
            wall->RefreshStatus();
        }
        game::HeroBehaviour* hero = battle()->PlayerHero();
        if (hero == nullptr) {
            Fail("the battle has no hero");
        }
        auto* record = hero->Owner()->FindComponent<game::HeroAttribute>();
        record->dataHitpoint.baseValue = 1e9f;
        record->Calculate(true);
        hero->RefreshStatus();
    }

    void AddCrowd(int count) {
        const char* kinds[] = {"zombie01.json", "zombie02.json", "zombie03.json"};
        engine::SceneObject* templates[3];
        for (int k = 0; k < 3; ++k) {
            templates[k] = data.Templates().Load(kinds[k]);
            if (templates[k] == nullptr) {
                Fail(data.Templates().LastErrors().Summary());
            }
        }
        engine::SceneObject* enemies = battle()->Enemies();
        const int perLane = count / kLanes + 1;
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* z = world.Instantiate(*templates[i % 3], enemies);
            const int lane = i % kLanes;
            const float depth = kCrowdDepth * static_cast<float>(i / kLanes) /
                                static_cast<float>(perLane);
            z->SetLocalPosition({kCrowdStart + depth,
                                 game::WaveTable::FIRST_LANE_Y +
                                     game::WaveTable::LANE_SPACING * static_cast<float>(lane),
                                 0.0f});
            auto* record = z->FindComponent<game::ZombieAttribute>();
            record->level = 20;
            record->dataHitpoint.baseValue = 1e7f;
            record->attackEffect = 0;
            record->attackEffectAlt = 0;
            if (engine::SceneObject* sounds = z->FindChild("Sounds")) {
                sounds->SetName("Muted");
            }
            zombies.push_back(z->FindComponent<game::ZombieBehaviour>());
        }
    }
};

}  // namespace bench_support
