#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/NamedAsset.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class FieldList;

// A component that plays one clip through the World's audio system. Play starts the clip
// from the beginning (or from a position set while stopped); Pause and Unpause hold and
// continue it; Stop ends it and rewinds. A one-shot clip that played to its end stops by
// itself with its play position at the clip's length. Disabling the component stops it.
// Without a clip or without an audio system in the world, Play logs once and does nothing.
//
// In data the clip is named ("clip": "button"): the source finds it among the clips of its
// world's audio system when it comes to life.
class AudioSource : public Component {
public:
    // Data fields: "clip" (a clip name of the audio system, or null), "volume" (0..1), "mute",
    // "loop".
    static void DescribeFields(FieldList<AudioSource>& f);

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_.asset; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    double ClipLength() const { return clip_.asset ? clip_.asset->Length() : 0.0; }

    // --- Transport
    void Play();
    void Stop();
    // Pause affects a playing source only; Unpause a paused one only.
    void Pause();
    void Unpause();
    // Playing and not paused.
    bool IsPlaying() const;
    bool IsPaused() const;

    // Seconds into the clip. Setting it seeks a playing or paused source, and otherwise sets
    // where the next Play starts. Clamped to [0, clip length].
    double PlayPosition() const;
    void SetPlayPosition(double seconds);

    // --- Mix
    // Volume in 0..1 (clamped); mute silences without forgetting the volume.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool IsMuted() const { return muted_; }
    void SetMuted(bool muted);
    bool IsLooping() const { return loop_; }
    void SetLooping(bool loop);

protected:
    void OnCreated() override { FindNamedClip(); }
    void OnDisabled() override { Stop(); }
    void OnDestroyed() override { Stop(); }

private:
    AudioBackend* Backend() const;
    VoiceStatus Status() const;
    float EffectiveGain() const { return muted_ ? 0.0f : volume_; }
    bool CanStart();
    // Looks the clip named by data up in the world's audio system.
    void FindNamedClip();

    NamedAsset<AudioClip> clip_;
    VoiceId voice_ = 0;     // the voice since the last Play, until Stop; may have ended
    double startAt_ = 0.0;  // where the next Play starts
    float volume_ = 1.0f;
    bool muted_ = false;
    bool loop_ = false;
    bool warned_ = false;  // a failed Play was logged already
};

}  // namespace engine
