#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/audio/SoundManager.h"

namespace game {

// Synthesized stand-ins for the interface sounds and music tracks until recorded ones
// exist: a short blip for a button, a tick for a click, a dry tock for the clock, a falling
// alarm for a warning, and one looping tune per track in a fitting mood. The game-over track
// is a sombre piece that plays once and fades out near its end.
class PlaceholderSounds {
public:
    static std::shared_ptr<const engine::AudioClip> Sound(SoundManager::ID id);
    static std::shared_ptr<const engine::AudioClip> Music(SoundManager::TRACK_ID track);
    static bool MusicLoops(SoundManager::TRACK_ID track);

    // The sound manager's object as a scene would hold it: "Musics" with the four tracks,
    // "Sounds" with "Click", "Button", "Tick" and "Warn", each with its placeholder clip.
    // Initialize is left to the title screen.
    static SoundManager* BuildSoundManager(engine::World& world,
                                           engine::SceneObject* parent = nullptr);

private:
    static engine::AudioSource* AddSource(engine::World& world, engine::SceneObject& parent,
                                          const char* name,
                                          std::shared_ptr<const engine::AudioClip> clip, bool loop);
};

}  // namespace game
