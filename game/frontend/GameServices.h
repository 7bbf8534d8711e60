#pragma once

#include "engine/scene/World.h"

namespace game {

// The game's run-long services, started with the world: the game log picks its file and the
// interface sounds and music are offered to the audio sources by name (the player settings are
// read by the launcher scene at the first launch). Each frame the collected log text is written out
// (at most a second late) and Esc at the top level leaves the game (in a battle, whose pause
// dialog takes Esc, it does not); at exit the log is flushed.
class GameServices : public engine::WorldSystem {
public:
    explicit GameServices(engine::World& world);
    ~GameServices() override;
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    void OnFramePhase(engine::FramePhase phase) override;

private:
    void RegisterPlaceholderClips();

    engine::World& world_;
};

}  // namespace game
