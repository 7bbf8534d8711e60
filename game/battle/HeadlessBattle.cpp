/*
 * Plays one battle in a private world, with no window, and sums it up in a report. Load builds the
 * parts, loads the scene and attaches the report; Step then advances the world and feeds the
 * report, and RunToEnd repeats that until an outcome or the time limit. RunFromCommandLine drives
 * the whole path and turns the result into JSON and a process status. Load must have run before
 * Step, Finished, Report or GameTime, which dereference the parts it creates.
 */
#include "game/battle/HeadlessBattle.h"

#include "engine/data/AssetFiles.h"

#include <chrono>
#include <fstream>
#include <iostream>

#include "engine/app/WorldData.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/World.h"
#include "game/actor/ActorHelpers.h"
#include "game/audio/PlaceholderSounds.h"
#include "game/audio/SoundManager.h"
#include "game/battle/AutoplayPlayer.h"
#include "game/battle/BattleReport.h"
#include "game/battle/GameplayBehaviour.h"
#include "game/frontend/GameComponentTypes.h"

namespace game {

namespace {

// Upper bound on the steps Load spends waiting for the scene; a load still pending after them
// counts as failed.
constexpr int kLoadFrames = 3;

}  // namespace

// Declaration order matters: physics is built on the world, and data needs both the world and the
// physics layers. Destruction runs the other way, so the world goes last.
struct HeadlessBattle::Parts {
    explicit Parts(const engine::AssetFiles& files)
        : data(world, physics.Layers(), files, RegisterGameComponentTypes) {}

    engine::World world;
    engine::PhysicsWorld2D physics{world};
    engine::WorldData data;
    BattleReport report;
};

HeadlessBattle::HeadlessBattle() = default;

// Detaches the report while the world it observed still exists. The parts are null if Load was
// never called.
HeadlessBattle::~HeadlessBattle() {
    if (parts_ != nullptr) {
        parts_->report.Detach();
    }
}

bool HeadlessBattle::Load(uint64_t seed, bool autoplay, const engine::AssetFiles& files,
                          std::string& error) {
    parts_ = std::make_unique<Parts>(files);
    seed_ = seed;
    engine::World& world = parts_->world;
    // The step and the seed are set before the scene loads, so whatever the load steps draw
    // already comes from the given seed.
    world.Time().SetFixedStep(STEP);
    world.Rng().Seed(seed);
    ActorHelpers::Init();
    // Until recorded sounds exist the battle's music and clicks are the synthesized ones; the
    // manager outlives the scene load, as the launcher's would.
    SoundManager* sound = PlaceholderSounds::BuildSoundManager(world);
    world.KeepAcrossLoads(sound->Owner());
    auto load = world.LoadScene("action");
    // Stepping the world is what moves the load forward. These steps are not counted in frames_
    // and do not reach the report.
    for (int i = 0; i < kLoadFrames && !load->IsDone(); ++i) {
        world.Step();
    }
    if (load->Failed() || !load->IsDone()) {
        error = "--battle: the scene \"action\" did not load: " +
                parts_->data.Scenes().LastErrors().Summary();
        return false;
    }
    GameplayBehaviour* battle = GameplayBehaviour::Instance();
    if (battle == nullptr) {
        error = "--battle: the scene \"action\" has no GameplayBehaviour";
        return false;
    }
    parts_->report.Attach(*battle);
    if (autoplay) {
        // The ability flag is handed over here, so changing it after Load has no effect on this
        // player.
        world.CreateObject("Autoplay")
            ->AddComponent<AutoplayPlayer>()
            ->SetUseAbilities(autoplayAbilities_);
    }
    return true;
}

void HeadlessBattle::Step() {
    // The world steps first, so the report is given the time at the end of the frame.
    parts_->world.Step();
    ++frames_;
    parts_->report.Frame(parts_->world.Time().TimePrecise());
}

bool HeadlessBattle::Finished() const {
    return parts_->report.Finished();
}

void HeadlessBattle::RunToEnd() {
    // Both conditions are tested before a step, so a finished battle is not stepped again. At 1/60
    // s of game time per step the limit comes to about 216,000 frames.
    while (!Finished() && GameTime() < TIME_LIMIT) {
        Step();
    }
}

const BattleReport& HeadlessBattle::Report() const {
    return parts_->report;
}

GameplayBehaviour* HeadlessBattle::Battle() const {
    return GameplayBehaviour::Instance();
}

double HeadlessBattle::GameTime() const {
    return parts_->world.Time().TimePrecise();
}

// Status 0 means the report was delivered, whether the battle was won, lost or cut off; 1 means
// the load or the writing failed.
int HeadlessBattle::RunFromCommandLine(uint64_t seed, bool autoplay, const std::string& reportPath,
                                       const engine::AssetFiles& files, bool autoplayAbilities) {
    // The battle's voices have no recorded clips yet; only errors are worth a line here.
    engine::Log::SetMinimumLevel(engine::Log::Level::ERROR);
    HeadlessBattle battle;
    battle.SetAutoplayAbilities(autoplayAbilities);
    std::string error;
    if (!battle.Load(seed, autoplay, files, error)) {
        std::cerr << "eightlanes: " << error << '\n';
        return 1;
    }
    // Loading is left out of the measured time, and a steady clock is unaffected by changes to the
    // system time.
    const auto start = std::chrono::steady_clock::now();
    battle.RunToEnd();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const std::string text = battle.Report().ToJson(seed, battle.Frames(), took.count());
    if (reportPath.empty()) {
        std::cout << text;
        return 0;
    }
    // Binary mode keeps line ends as they are on Windows.
    std::ofstream file(reportPath, std::ios::binary);
    file << text;
    // A stream that failed to open stays failed through the insertion, so this check also covers a
    // bad path.
    if (!file) {
        std::cerr << "eightlanes: --report: cannot write \"" << reportPath << "\"\n";
        return 1;
    }
    return 0;
}

}  // namespace game
