#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceSlots.h"
#include "engine/audio/VoiceTimeline.h"

struct Mix_Chunk;

namespace engine {

// Plays voices through SDL2_mixer, one mixer channel per voice. Play positions are kept on
// the time source like the null backend's, since the mixer reports none for sounds; the
// channel follows them (pause, seek, loop, volume). Clips are converted to the device format
// once, on first use, and dropped when the last owner of the clip lets go of it.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the audio device (SDL_AUDIODRIVER picks the driver); null with the reason in
    // `error` when none opens. One backend at a time owns the device.
    static std::unique_ptr<SdlAudioBackend> Open(AudioTimeSource now, std::string& error);
    // The SDL backend, or, when no device opens, the null backend and one engine-log line
    // saying the game goes on silent.
    static std::unique_ptr<AudioBackend> OpenOrSilent(AudioTimeSource now = SteadyAudioTime());

    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view Name() const override { return "sdl"; }
    VoiceId Start(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetLooping(VoiceId voice, bool loop) override;
    void Seek(VoiceId voice, double seconds) override;
    VoiceStatus Status(VoiceId voice) const override;
    void Update() override;

    // True while the mixer channel of the voice is sounding (not paused, not run out).
    bool ChannelSounding(VoiceId voice) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceTimeline timeline;
        int channel;
        float gain;
        Mix_Chunk* tail = nullptr;  // the clip from a seek point on; borrows the full chunk
    };
    struct CachedChunk {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk;
    };

    SdlAudioBackend(AudioTimeSource now, int deviceRate, int frameBytes);

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int TakeChannel();
    void StartChannel(Voice& voice, double from);
    void HaltChannel(Voice& voice);
    void Release(Voice& voice);
    void DropUnusedChunks();

    AudioTimeSource now_;
    int deviceRate_;
    int frameBytes_;
    VoiceSlots<Voice> voices_;
    std::unordered_map<uint64_t, CachedChunk> chunks_;
    std::vector<bool> channelBusy_;
};

}  // namespace engine
