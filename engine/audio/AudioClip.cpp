/*
 * Builds immutable sound clips behind a checking factory. Create refuses bad input with a reason,
 * and only then calls the private constructor, which takes its values as given and stamps the clip
 * with a serial.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>

#include <fmt/format.h>

namespace engine {

namespace {

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 192000;

// The atomic counter gives different numbers even to clips made on different threads; the first is
// 1.
uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)),
      serial_(NextSerial()) {}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                                   std::vector<int16_t> samples,
                                                   std::string& error) {
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
        error = fmt::format("audio clip \"{0}\": sample rate {1} is outside {2}..{3}", name,
                            sampleRate, kMinSampleRate, kMaxSampleRate);
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        error = fmt::format("audio clip \"{0}\": {1} channels (only 1 or 2 are supported)", name,
                            channels);
        return nullptr;
    }
    // The channel check above has to come first, as it keeps the divisor from being zero. Five
    // samples in stereo leave a remainder of 1 and are refused; an empty list passes as a clip of
    // zero length.
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        error = fmt::format("audio clip \"{0}\": {1} samples do not make whole {2}-channel frames",
                            name, samples.size(), channels);
        return nullptr;
    }
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

}  // namespace engine
