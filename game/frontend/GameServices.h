#pragma once

#include "engine/scene/World.h"

namespace game {

// The game's run-long services, started with the world: the game log picks its file and the
// player settings are read. Each frame the collected log text is written out (at most a second
// late) and Esc at the top level leaves the game; at exit the log is flushed.
class GameServices : public engine::WorldSystem {
public:
    explicit GameServices(engine::World& world);
    ~GameServices() override;
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    void OnFramePhase(engine::FramePhase phase) override;

private:
    engine::World& world_;
};

}  // namespace game
