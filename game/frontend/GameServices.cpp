#include "game/frontend/GameServices.h"

#include "engine/app/QuitSignal.h"
#include "engine/input/InputSystem.h"
#include "game/core/Logger.h"
#include "game/frontend/PlayerSettings.h"

namespace game {

GameServices::GameServices(engine::World& world) : world_(world) {
    Logger::Instance().Initialize();
    PlayerSettings::Instance().Initialize();
    world_.AddSystem(this);
}

GameServices::~GameServices() {
    world_.RemoveSystem(this);
    Logger::Instance().Flush();
}

void GameServices::OnFramePhase(engine::FramePhase phase) {
    if (phase != engine::FramePhase::AFTER_LATE_TICKS) {
        return;
    }
    Logger::Instance().Pump();
    auto* input = world_.FindSystem<engine::InputSystem>();
    if (input != nullptr && input->State().KeyPressed(engine::Key::ESCAPE)) {
        engine::QuitSignal::Request();
    }
}

}  // namespace game
