#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AssetFiles;
}  // namespace engine

namespace game {

class BattleReport;
class GameplayBehaviour;

// One whole battle without a window, at the fixed step and as fast as the machine runs: the
// scene "action" from the shipped data, played by the autoplay player until it is won or lost
// (or a time limit passes), with its report.
class HeadlessBattle {
public:
    static constexpr float STEP = 1.0f / 60.0f;
    // Twenty waves take 580 s; a battle still undecided an hour later is cut off.
    static constexpr double TIME_LIMIT = 3600.0;

    HeadlessBattle();
    ~HeadlessBattle();
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;

    // Loads the scene and attaches the player and the report; false with a one-line reason.
    bool Load(uint64_t seed, bool autoplay, const engine::AssetFiles& files, std::string& error);
    // Whether the autoplay player casts the hero's abilities (before Load; the default is yes).
    void SetAutoplayAbilities(bool use) { autoplayAbilities_ = use; }
    // One frame.
    void Step();
    // Frames until the outcome (or the time limit).
    void RunToEnd();
    bool Finished() const;

    const BattleReport& Report() const;
    GameplayBehaviour* Battle() const;
    uint64_t Frames() const { return frames_; }
    uint64_t Seed() const { return seed_; }
    double GameTime() const;

    // Runs a battle for the command line and writes its report to `reportPath` (none: no file).
    // Returns the process status.
    static int RunFromCommandLine(uint64_t seed, bool autoplay, const std::string& reportPath,
                                  const engine::AssetFiles& files, bool autoplayAbilities = true);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    uint64_t frames_ = 0;
    uint64_t seed_ = 0;
    bool autoplayAbilities_ = true;
};

}  // namespace game
