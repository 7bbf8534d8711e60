#pragma once

#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"
#include "game/audio/MusicBehaviour.h"
#include "game/core/Singleton.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// The scene-wide sound manager, kept across scene changes. It owns the four music tracks
// (children "Title", "Selection", "Action" and "Gameover" of its child "Musics"), switches
// between them with fades, and plays one-shot sounds for every other part of the game, which
// hands it its own audio sources. Music changes are written to the game log.
class SoundManager : public Singleton<SoundManager> {
public:
    static void DescribeFields(engine::FieldList<SoundManager>& f);

    enum class ID : int32_t { BUTTON = 0, CLICK = 1, TICK = 2, WARN = 3 };
    enum class TRACK_ID : int32_t { TITLE = 0, LOBBY = 1, MAIN = 2, GAMEOVER = 3 };

    // Set by the scene. The click sound is found by Initialize.
    engine::Ref<engine::AudioSource> sndButton;
    engine::Ref<engine::AudioSource> sndTick;
    engine::Ref<engine::AudioSource> sndWarn;

    // --- Flags
    // The sound flag is only remembered; nothing reads it.
    bool SoundOn() const { return soundOn_; }
    void SetSoundOn(bool on) { soundOn_ = on; }
    bool MusicOn() const { return musicOn_; }
    // Mutes or unmutes every track but the title track, which always sounds.
    void SetMusicOn(bool on);

    // --- Set-up
    // Finds the tracks and the click sound, sets both flags and full volumes. Called once by
    // the title screen.
    void Initialize();
    // Every track's full volume and the volume of the sounds played from here on.
    void UpdateSettings(float volBgm, float volSfx);
    // The player's volumes: a mute plays at 0 and keeps the volume for later. The music changes
    // at once, fades included; sounds take the new volume from their next play.
    void ApplyPlayerVolumes(float music, bool musicMuted, float sound, bool soundMuted);
    float SoundVolume() const { return soundVolume_; }

    // --- Sounds
    // The player's sound volume (full until set), unmuted.
    void UpdateSoundSetting(engine::AudioSource* snd);
    // Plays a sound of another part at the player's sound volume; nothing for a missing source.
    void PlaySound(engine::AudioSource* snd);
    // Plays one of the manager's own sounds; ids outside ID do nothing.
    void Play(ID id);

    // --- Music
    // Makes `track` the current one, fading out the one that was current; asking again for
    // the current track restarts it. Values outside TRACK_ID do nothing.
    void PlayMusic(TRACK_ID track, bool fadeIn);
    // Each of these does nothing while no track is current.
    void ResumeMusic();
    void PauseMusic();
    void StopMusic();

    MusicBehaviour* Track(TRACK_ID track) const;
    MusicBehaviour* PlayingMusic() const { return playingMusic_.Get(); }
    engine::AudioSource* Sound(ID id) const;

protected:
    void Construct() override;

private:
    static std::string TrackName(const MusicBehaviour& music);
    MusicBehaviour* FindTrack(const char* name) const;

    bool soundOn_ = true;
    bool musicOn_ = true;
    float soundVolume_ = 1.0f;
    engine::Ref<engine::AudioSource> sndClick_;
    engine::Ref<MusicBehaviour> musTitle_;
    engine::Ref<MusicBehaviour> musLobby_;
    engine::Ref<MusicBehaviour> musMain_;
    engine::Ref<MusicBehaviour> musGameover_;
    engine::Ref<MusicBehaviour> playingMusic_;
};

}  // namespace game
