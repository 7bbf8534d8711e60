/*
 * Plays voices through SDL_mixer, one mixer channel per voice, with each clip converted once to
 * the device format and cached by its serial. A VoiceTimeline runs beside the channel and answers
 * Status, so position and end come from the injected clock and not from the mixer. Start, Seek and
 * SetLooping all begin sound through StartChannel. Update has to run regularly: it releases
 * finished voices, restarts loops that began partway and frees chunks whose clips are gone.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kFirstChannelCount = 16;

int MixerVolume(float gain) {
    // The mixer's scale ends at MIX_MAX_VOLUME, which is 128, so a gain of 0.5 becomes 64.
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(AudioTimeSource now, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kBufferFrames) != 0) {
        error = Mix_GetError();
        // Balances the successful init above, so a failed open leaves no audio subsystem reference
        // behind.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    // The device may run in another format than requested, and StartChannel computes byte offsets
    // in the real one. 16-bit stereo gives 2 * 2 = 4 bytes per frame.
    Mix_QuerySpec(&rate, &format, &channels);
    const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(now), rate, frameBytes));
}

std::unique_ptr<AudioBackend> SdlAudioBackend::OpenOrSilent(AudioTimeSource now) {
    std::string error;
    if (auto backend = Open(now, error)) {
        return backend;
    }
    Log::Warning(
        fmt::format("Audio: no sound device opened ({0}); the game goes on silent", error));
    return std::make_unique<NullAudioBackend>(std::move(now));
}

SdlAudioBackend::SdlAudioBackend(AudioTimeSource now, int deviceRate, int frameBytes)
    : now_(std::move(now)), deviceRate_(deviceRate), frameBytes_(frameBytes) {
    channelBusy_.resize(static_cast<size_t>(Mix_AllocateChannels(kFirstChannelCount)), false);
}

SdlAudioBackend::~SdlAudioBackend() {
    // Teardown order matters: channels stop first, then the chunks they were reading are freed,
    // and the device closes last.
    voices_.Sweep([this](VoiceId, Voice& v) {
        HaltChannel(v);
        return false;
    });
    for (auto& [serial, cached] : chunks_) {
        Mix_FreeChunk(cached.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The mixer converts a WAV it loads to the device format; the clip is encoded as one in memory
// for that. A clip that fails to convert plays silently, its position still running.
Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto found = chunks_.find(clip->Serial());
    // A failed conversion is cached as null, so it is logged once and not retried on each start.
    if (found != chunks_.end()) {
        return found->second.chunk;
    }
    const std::vector<uint8_t> wav = WavWriter::Encode(*clip);
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (chunk == nullptr) {
        Log::Error(fmt::format("Audio: clip \"{0}\" cannot be converted ({1})", clip->Name(),
                               Mix_GetError()));
    }
    // The entry does not keep the clip alive; DropUnusedChunks relies on seeing it expire.
    chunks_.emplace(clip->Serial(), CachedChunk{clip, chunk});
    return chunk;
}

int SdlAudioBackend::TakeChannel() {
    auto free = std::find(channelBusy_.begin(), channelBusy_.end(), false);
    if (free == channelBusy_.end()) {
        // With every channel taken the pool doubles, for example from 16 to 32, and the first new
        // channel is the one at the old size. The resize invalidates the iterator, so it is
        // computed again.
        const size_t had = channelBusy_.size();
        channelBusy_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(had * 2))),
                            false);
        free = channelBusy_.begin() + static_cast<std::ptrdiff_t>(had);
    }
    *free = true;
    return static_cast<int>(free - channelBusy_.begin());
}

// A start past the beginning plays a borrowed view of the chunk from that frame on; the
// mixer cannot loop such a view back to the start, so Update restarts a looping voice on the
// full chunk once the view has run out.
void SdlAudioBackend::StartChannel(Voice& voice, double from) {
    Mix_Chunk* full = ChunkFor(voice.clip);
    if (full == nullptr) {
        return;
    }
    const auto frames = static_cast<Uint32>(std::max(std::llround(from * deviceRate_), 0LL));
    // Counting in whole frames keeps the channels aligned: 0.5 s at 44100 Hz is 22050 frames, or
    // 88200 bytes at 4 bytes each. The min keeps the offset inside the chunk.
    const Uint32 offset = std::min(frames * static_cast<Uint32>(frameBytes_), full->alen);
    Mix_Chunk* chunk = full;
    int loops = voice.timeline.IsLooping() ? -1 : 0;
    if (offset > 0) {
        // Nothing is left to play, so the channel stays idle.
        if (offset == full->alen) {
            return;
        }
        // The view points into the full chunk's buffer without copying, so that chunk must outlive
        // it. The voice's hold on the clip ensures this, as the cache frees only chunks of expired
        // clips.
        voice.tail = Mix_QuickLoad_RAW(full->abuf + offset, full->alen - offset);
        chunk = voice.tail;
        loops = 0;
    }
    Mix_PlayChannel(voice.channel, chunk, loops);
    // A mixer channel keeps its volume between sounds, so the level left by its previous voice has
    // to be replaced.
    Mix_Volume(voice.channel, MixerVolume(voice.gain));
    // Seek and SetLooping can restart a paused voice; without this it would sound while its
    // timeline stands still.
    if (voice.timeline.IsPaused()) {
        Mix_Pause(voice.channel);
    }
}

void SdlAudioBackend::HaltChannel(Voice& voice) {
    // The channel stops before the tail is freed, since the mixer could still be reading it. The
    // channel stays reserved for the voice, so a restart can reuse it; Release is what gives it
    // back.
    Mix_HaltChannel(voice.channel);
    if (voice.tail != nullptr) {
        Mix_FreeChunk(voice.tail);
        voice.tail = nullptr;
    }
}

void SdlAudioBackend::Release(Voice& voice) {
    HaltChannel(voice);
    channelBusy_[static_cast<size_t>(voice.channel)] = false;
}

VoiceId SdlAudioBackend::Start(const VoiceStart& start) {
    if (!start.clip) {
        return 0;
    }
    VoiceTimeline timeline(start.clip->Length(), start.fromSeconds, start.loop, now_());
    // Taken from the timeline, not from the request, because the timeline clamps the start and
    // wraps a loop that starts at its very end back to 0.
    const double from = timeline.Position(now_());
    const VoiceId id = voices_.Add(Voice{start.clip, timeline, TakeChannel(), start.gain});
    // The voice must be in the table first, because StartChannel stores the tail in it.
    StartChannel(*voices_.Find(id), from);
    return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = voices_.Find(voice)) {
        // Has to come before Remove, which destroys the voice that knows its channel and tail.
        Release(*v);
        voices_.Remove(voice);
    }
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    Voice* v = voices_.Find(voice);
    if (v == nullptr) {
        return;
    }
    if (paused) {
        // Timeline and channel are held and resumed together; changing just one would let the
        // reported position drift from the sound.
        v->timeline.Pause(now_());
        Mix_Pause(v->channel);
    } else {
        v->timeline.Resume(now_());
        Mix_Resume(v->channel);
    }
}

void SdlAudioBackend::SetGain(VoiceId voice, float gain) {
    if (Voice* v = voices_.Find(voice)) {
        v->gain = gain;
        Mix_Volume(v->channel, MixerVolume(gain));
    }
}

// The mixer fixes a channel's loop count when it starts, so a change restarts the channel at
// the voice's position.
void SdlAudioBackend::SetLooping(VoiceId voice, bool loop) {
    Voice* v = voices_.Find(voice);
    if (v == nullptr || v->timeline.IsLooping() == loop) {
        return;
    }
    // The same instant is used to re-anchor and to read the position, so the channel restarts
    // exactly where the timeline stands.
    const double now = now_();
    v->timeline.SetLooping(loop, now);
    HaltChannel(*v);
    StartChannel(*v, v->timeline.Position(now));
}

void SdlAudioBackend::Seek(VoiceId voice, double seconds) {
    if (Voice* v = voices_.Find(voice)) {
        const double now = now_();
        v->timeline.Seek(seconds, now);
        HaltChannel(*v);
        StartChannel(*v, v->timeline.Position(now));
    }
}

VoiceStatus SdlAudioBackend::Status(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    if (v == nullptr) {
        return {};
    }
    const double now = now_();
    return {true, v->timeline.IsPaused(), v->timeline.IsFinished(now), v->timeline.Position(now)};
}

bool SdlAudioBackend::ChannelSounding(VoiceId voice) const {
    const Voice* v = voices_.Find(voice);
    // Mix_Playing also counts paused channels, so the pause state is checked separately.
    return v != nullptr && Mix_Playing(v->channel) != 0 && Mix_Paused(v->channel) == 0;
}

void SdlAudioBackend::Update() {
    const double now = now_();
    voices_.Sweep([this, now](VoiceId, Voice& v) {
        // The clock decides the end, so a voice whose clip failed to convert is still released on
        // time.
        if (v.timeline.IsFinished(now)) {
            Release(v);
            return false;
        }
        // A 10 s loop started at 7 s plays a 3 s tail; the first Update after it runs out restarts
        // the full chunk at 0 with endless looping. HaltChannel clears the tail, so this does not
        // repeat until another partway start.
        if (v.tail != nullptr && v.timeline.IsLooping() && !v.timeline.IsPaused() &&
            Mix_Playing(v.channel) == 0) {
            HaltChannel(v);
            StartChannel(v, 0.0);
        }
        return true;
    });
    // Runs after the sweep, so a clip whose last owner was a voice removed just now loses its
    // chunk in the same call.
    DropUnusedChunks();
}

// Playing voices own their clips, so a clip nobody holds any more has no channel using it.
void SdlAudioBackend::DropUnusedChunks() {
    std::erase_if(chunks_, [](auto& entry) {
        if (!entry.second.clip.expired()) {
            return false;
        }
        Mix_FreeChunk(entry.second.chunk);
        return true;
    });
}

}  // namespace engine
