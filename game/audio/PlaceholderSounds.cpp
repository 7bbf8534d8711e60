/*
 * Makes short effects and music tunes in code and hangs them in a tree of objects for the sound
 * manager. BuildSoundManager drives the rest: it creates the nodes, asks Sound and Music for a
 * clip by id, and has AddSource put each clip on an audio source of its own. Music objects also
 * get a MusicBehaviour, which does the fading, while the effects are bare sources.
 */
#include "game/audio/PlaceholderSounds.h"

#include "engine/audio/ClipSynth.h"

namespace game {

using engine::ClipSynth;
using engine::SoundDef;
using engine::Waveform;

// Each case gives the synthesizer a wave shape, a length, a start and end pitch, a volume and an
// envelope. The direction of the pitch helps tell the sounds apart: the button rises from 660 to
// 990 Hz, the warning falls an octave from 880 to 440 Hz.
std::shared_ptr<const engine::AudioClip> PlaceholderSounds::Sound(SoundManager::ID id) {
    switch (id) {
        case SoundManager::ID::BUTTON:
            return ClipSynth::Sound("button", {.waveform = Waveform::SQUARE,
                                               .duration = 0.09f,
                                               .startHz = 660.0f,
                                               .endHz = 990.0f,
                                               .volume = 0.25f,
                                               .envelope = {0.003f, 0.03f, 0.5f, 0.04f}});
        case SoundManager::ID::CLICK:
            return ClipSynth::Sound("click", {.waveform = Waveform::TRIANGLE,
                                              .duration = 0.04f,
                                              .startHz = 1400.0f,
                                              .endHz = 900.0f,
                                              .volume = 0.35f,
                                              .envelope = {0.001f, 0.01f, 0.4f, 0.02f}});
        case SoundManager::ID::TICK:
            // Start and end are equal, so the noise has no sweep.
            return ClipSynth::Sound("tick", {.waveform = Waveform::NOISE,
                                             .duration = 0.03f,
                                             .startHz = 6000.0f,
                                             .endHz = 6000.0f,
                                             .volume = 0.2f,
                                             .envelope = {0.001f, 0.01f, 0.3f, 0.015f},
                                             .seed = 7});
        case SoundManager::ID::WARN:
            return ClipSynth::Sound("warn", {.waveform = Waveform::SAW,
                                             .duration = 0.45f,
                                             .startHz = 880.0f,
                                             .endHz = 440.0f,
                                             .volume = 0.25f,
                                             .envelope = {0.01f, 0.1f, 0.7f, 0.1f}});
    }
    // Reached only by a value outside the cases above; the caller then gets a null clip.
    return nullptr;
}

// The clip names follow the object names used in BuildSoundManager rather than the track ids:
// LOBBY is "selection" and MAIN is "action".
std::shared_ptr<const engine::AudioClip> PlaceholderSounds::Music(SoundManager::TRACK_ID track) {
    switch (track) {
        case SoundManager::TRACK_ID::TITLE:
            return ClipSynth::MusicLoop("title", engine::MusicMood::BRIGHT);
        case SoundManager::TRACK_ID::LOBBY:
            return ClipSynth::MusicLoop("selection", engine::MusicMood::CALM);
        case SoundManager::TRACK_ID::MAIN:
            return ClipSynth::MusicLoop("action", engine::MusicMood::TENSE);
        case SoundManager::TRACK_ID::GAMEOVER:
            return ClipSynth::MusicLoop("gameover", engine::MusicMood::SOMBER);
    }
    return nullptr;
}

bool PlaceholderSounds::MusicLoops(SoundManager::TRACK_ID track) {
    // The flag ends up on the source. MusicBehaviour skips its near-end check for a looping
    // source, so only the game-over track fades out by itself.
    return track != SoundManager::TRACK_ID::GAMEOVER;
}

// Each source gets an object of its own, whose name MusicBehaviour writes to the log for a music
// track.
engine::AudioSource* PlaceholderSounds::AddSource(engine::World& world, engine::SceneObject& parent,
                                                  const char* name,
                                                  std::shared_ptr<const engine::AudioClip> clip,
                                                  bool loop) {
    auto* source = world.CreateObject(name, &parent)->AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLooping(loop);
    return source;
}

SoundManager* PlaceholderSounds::BuildSoundManager(engine::World& world,
                                                   engine::SceneObject* parent) {
    engine::SceneObject* root = world.CreateObject("SoundManager", parent);
    engine::SceneObject* musics = world.CreateObject("Musics", root);
    struct TrackNode {
        const char* name;
        SoundManager::TRACK_ID track;
    };
    for (const TrackNode& node : {TrackNode{"Title", SoundManager::TRACK_ID::TITLE},
                                  TrackNode{"Selection", SoundManager::TRACK_ID::LOBBY},
                                  TrackNode{"Action", SoundManager::TRACK_ID::MAIN},
                                  TrackNode{"Gameover", SoundManager::TRACK_ID::GAMEOVER}}) {
        engine::AudioSource* source =
            AddSource(world, *musics, node.name, Music(node.track), MusicLoops(node.track));
        // It sits on the same object as the source because MusicBehaviour looks the source up on
        // its own owner.
        source->Owner()->AddComponent<MusicBehaviour>();
    }
    engine::SceneObject* sounds = world.CreateObject("Sounds", root);
    AddSource(world, *sounds, "Click", Sound(SoundManager::ID::CLICK), false);
    auto* manager = root->AddComponent<SoundManager>();
    // The manager must exist before these lines, as they store the sources in its fields.
    manager->sndButton =
        AddSource(world, *sounds, "Button", Sound(SoundManager::ID::BUTTON), false);
    manager->sndTick = AddSource(world, *sounds, "Tick", Sound(SoundManager::ID::TICK), false);
    manager->sndWarn = AddSource(world, *sounds, "Warn", Sound(SoundManager::ID::WARN), false);
    return manager;
}

}  // namespace game
