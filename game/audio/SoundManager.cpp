/*
 * Turns track and sound ids into audio components and controls how they play. Initialize looks up
 * the tracks, and until it has run Track finds none, so PlayMusic does nothing. PlayMusic records
 * the current track in playingMusic_, which pausing, resuming and stopping then act on. Sound
 * effects share soundVolume_, set by UpdateSettings.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/data/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/core/Logger.h"

namespace game {

void SoundManager::DescribeFields(engine::FieldList<SoundManager>& f) {
    f.Add("sndButton", &SoundManager::sndButton)
        .Add("sndTick", &SoundManager::sndTick)
        .Add("sndWarn", &SoundManager::sndWarn);
}

void SoundManager::Construct() {
    Singleton::Construct();
    SetInstance(this);
    Owner()->SetName("SoundManager");
    // The volumes and the current track live in this object, so they survive a scene change only
    // because its owner does.
    OwnerWorld()->KeepAcrossLoads(Owner());
}

// "Title" is looked up as "Musics/Title". A missing node or component gives null, which the
// callers of Track treat as a track to skip.
MusicBehaviour* SoundManager::FindTrack(const char* name) const {
    const engine::SceneObject* node = Owner()->Find(std::string("Musics/") + name);
    return node != nullptr ? node->FindComponent<MusicBehaviour>() : nullptr;
}

void SoundManager::Initialize() {
    soundOn_ = true;
    musicOn_ = true;
    musTitle_ = FindTrack("Title");
    musLobby_ = FindTrack("Selection");
    musMain_ = FindTrack("Action");
    musGameover_ = FindTrack("Gameover");
    const engine::SceneObject* click = Owner()->Find("Sounds/Click");
    sndClick_ = click != nullptr ? click->FindComponent<engine::AudioSource>() : nullptr;
    // Has to come last: it reaches the tracks and the click sound through the references filled
    // above and skips those still null.
    UpdateSettings(1.0f, 1.0f);
}

void SoundManager::SetMusicOn(bool on) {
    for (MusicBehaviour* music : {musLobby_.Get(), musMain_.Get(), musGameover_.Get()}) {
        // A track may exist without an audio source, so both are checked.
        if (music != nullptr && music->Music() != nullptr) {
            music->Music()->SetMuted(!on);
        }
    }
    musicOn_ = on;
}

void SoundManager::UpdateSettings(float volBgm, float volSfx) {
    for (auto track : {TRACK_ID::TITLE, TRACK_ID::LOBBY, TRACK_ID::MAIN, TRACK_ID::GAMEOVER}) {
        if (MusicBehaviour* music = Track(track)) {
            music->SetVolume(volBgm);
        }
    }
    // Only the sound volume is clamped here, so 1.4 becomes 1.0 and -0.2 becomes 0; the music
    // volume is handed on as given.
    soundVolume_ = std::clamp(volSfx, 0.0f, 1.0f);
    // Play starts these four without setting a volume, so they must get it here. A new ID needs a
    // place in this list too.
    for (ID id : {ID::BUTTON, ID::CLICK, ID::TICK, ID::WARN}) {
        if (engine::AudioSource* own = Sound(id)) {
            own->SetVolume(soundVolume_);
        }
    }
}

void SoundManager::ApplyPlayerVolumes(float music, bool musicMuted, float sound,
                                      bool soundMuted) {
    // With music 0.8 muted and sound 0.5 this passes 0 and 0.5. The 0.8 is not stored here, so
    // unmuting takes another call with the real volume.
    UpdateSettings(musicMuted ? 0.0f : music, soundMuted ? 0.0f : sound);
}

void SoundManager::UpdateSoundSetting(engine::AudioSource* snd) {
    if (snd == nullptr) {
        return;
    }
    snd->SetVolume(soundVolume_);
    // Clears only the source's own mute. A player who muted sounds still hears nothing, since
    // soundVolume_ is then 0.
    snd->SetMuted(false);
}

void SoundManager::PlaySound(engine::AudioSource* snd) {
    if (snd == nullptr) {
        return;
    }
    UpdateSoundSetting(snd);
    snd->Play();
}

engine::AudioSource* SoundManager::Sound(ID id) const {
    switch (id) {
        case ID::BUTTON:
            return sndButton.Get();
        case ID::CLICK:
            return sndClick_.Get();
        case ID::TICK:
            return sndTick.Get();
        case ID::WARN:
            return sndWarn.Get();
    }
    return nullptr;
}

void SoundManager::Play(ID id) {
    if (engine::AudioSource* source = Sound(id)) {
        source->Play();
    }
}

MusicBehaviour* SoundManager::Track(TRACK_ID track) const {
    switch (track) {
        case TRACK_ID::TITLE:
            return musTitle_.Get();
        case TRACK_ID::LOBBY:
            return musLobby_.Get();
        case TRACK_ID::MAIN:
            return musMain_.Get();
        case TRACK_ID::GAMEOVER:
            return musGameover_.Get();
    }
    return nullptr;
}

std::string SoundManager::TrackName(const MusicBehaviour& music) {
    const engine::AudioSource* source = music.Music();
    return source != nullptr ? source->Owner()->Name() : music.Owner()->Name();
}

void SoundManager::PlayMusic(TRACK_ID track, bool fadeIn) {
    MusicBehaviour* music = Track(track);
    if (music == nullptr) {
        return;
    }
    MusicBehaviour* current = playingMusic_.Get();
    // Asking for the current track again must not fade out the very track that is started below.
    if (current != nullptr && current != music) {
        current->FadeOut(false);
    }
    playingMusic_ = music;
    if (fadeIn) {
        music->FadeIn(false);
    } else {
        music->Play();
    }
    Logger::Instance().Buffer("SoundManager: Start music `{0}`", TrackName(*music));
}

void SoundManager::ResumeMusic() {
    MusicBehaviour* music = playingMusic_.Get();
    if (music == nullptr) {
        return;
    }
    Logger::Instance().Buffer("SoundManager: Resume music `{0}`", TrackName(*music));
    // The true here pairs with the one in PauseMusic; starting and stopping a track pass false.
    music->FadeIn(true);
}

void SoundManager::PauseMusic() {
    MusicBehaviour* music = playingMusic_.Get();
    if (music == nullptr) {
        return;
    }
    Logger::Instance().Buffer("SoundManager: Pause music `{0}`", TrackName(*music));
    // playingMusic_ stays set, so that ResumeMusic knows which track to bring back.
    music->FadeOut(true);
}

void SoundManager::StopMusic() {
    MusicBehaviour* music = playingMusic_.Get();
    if (music == nullptr) {
        return;
    }
    Logger::Instance().Buffer("SoundManager: Stop music `{0}`", TrackName(*music));
    music->FadeOut(false);
    // Forgetting the track makes a later ResumeMusic or PauseMusic do nothing until PlayMusic
    // picks one.
    playingMusic_ = nullptr;
}

}  // namespace game
