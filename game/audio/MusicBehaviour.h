#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"
#include "game/core/BehaviourBase.h"

namespace engine {
template <class T>
class FieldList;
}  // namespace engine

namespace game {

// One music track: the audio source on its own object and a small fade state machine. Fades
// run on unscaled time, so the music keeps fading while the game is paused, at FADE_SPEED
// volume units per second: two seconds from full volume to silence. A track that does not
// loop starts fading out by itself two seconds before its end. Every change of state is
// written to the game log under the name of the source's object.
class MusicBehaviour : public BehaviourBase {
public:
    static void DescribeFields(engine::FieldList<MusicBehaviour>& f);

    enum class STATE : int32_t { IDLE = 0, PLAYING = 1, FADE_IN = 2, FADE_OUT = 3 };

    static constexpr float FADE_SPEED = 0.5f;
    static constexpr double NEAR_END_SECONDS = 2.0;

    // The source on the track's own object unless another was set.
    engine::AudioSource* Music() const { return Source(); }
    void SetMusic(engine::AudioSource* source) { music_ = source; }
    // The track's full volume. Writing clamps to 0..1, the range a source plays at, and sets
    // the source's volume at once.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    STATE State() const { return state_; }
    bool PauseOnly() const { return pauseOnly_; }
    bool IsPlaying() const { return state_ == STATE::PLAYING; }
    // The source stands still at the end of its clip.
    bool HasEnded() const;

    // Starts the source from the beginning at full volume.
    void Play();
    void Stop();
    // Rises from silence to full volume; resume continues a paused source, otherwise the
    // source starts from the beginning.
    void FadeIn(bool resume);
    // Falls to silence, then pauses (pause) or stops the source.
    void FadeOut(bool pause);

protected:
    void Construct() override;
    void Tick() override;

private:
    void TickPlaying(engine::AudioSource& source);
    void TickFadeOut(engine::AudioSource& source, float delta);
    void TickFadeIn(engine::AudioSource& source, float delta);
    engine::AudioSource* Source() const;
    std::string TrackName() const;

    STATE state_ = STATE::IDLE;
    bool pauseOnly_ = false;
    float volume_ = 1.0f;
    mutable engine::Ref<engine::AudioSource> music_;
};

}  // namespace game
