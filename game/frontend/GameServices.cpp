#include "game/frontend/GameServices.h"

#include "engine/app/QuitSignal.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "game/audio/PlaceholderSounds.h"
#include "game/battle/PauseMenuBehaviour.h"
#include "game/core/Logger.h"

namespace game {

GameServices::GameServices(engine::World& world) : world_(world) {
    Logger::Instance().Initialize();
    RegisterPlaceholderClips();
    world_.AddSystem(this);
}

// The sound manager's sources name their clips; until recorded ones exist the synthesized
// stand-ins answer to those names.
void GameServices::RegisterPlaceholderClips() {
    auto* audio = world_.FindSystem<engine::AudioSystem>();
    if (audio == nullptr) {
        return;
    }
    for (int32_t id = 0; id <= static_cast<int32_t>(SoundManager::ID::WARN); ++id) {
        audio->AddClip(PlaceholderSounds::Sound(static_cast<SoundManager::ID>(id)));
    }
    for (int32_t id = 0; id <= static_cast<int32_t>(SoundManager::TRACK_ID::GAMEOVER); ++id) {
        audio->AddClip(PlaceholderSounds::Music(static_cast<SoundManager::TRACK_ID>(id)));
    }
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
    // In a battle Esc is the pause key (and cancels an aim); elsewhere it leaves the game.
    if (input != nullptr && input->State().KeyPressed(engine::Key::ESCAPE) &&
        world_.FindFirst<PauseMenuBehaviour>() == nullptr) {
        engine::QuitSignal::Request();
    }
}

}  // namespace game
