#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceSlots.h"
#include "engine/audio/VoiceTimeline.h"

namespace engine {

// A backend without a device: voices only keep their play positions on the time source, so
// tests and headless runs see sources play, pause, loop and end as they would with sound.
class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(AudioTimeSource now = SteadyAudioTime());

    std::string_view Name() const override { return "null"; }
    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetLooping(VoiceId voice, bool loop) override;
    void Seek(VoiceId voice, double seconds) override;
    VoiceStatus Status(VoiceId voice) const override;
    void Update() override;

    // For tests of volume and mute: the gain last given to a voice (0 for an unknown one),
    // and the voice started last.
    float Gain(VoiceId voice) const;
    VoiceId LastStarted() const { return lastStarted_; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceTimeline timeline;
        float gain;
    };

    AudioTimeSource now_;
    VoiceSlots<Voice> voices_;
    VoiceId lastStarted_ = 0;
};

}  // namespace engine
