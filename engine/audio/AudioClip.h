#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: interleaved signed 16-bit PCM samples at a sample rate, mono or
// stereo. Clips are immutable and shared: sources and playing voices keep them alive.
class AudioClip {
public:
    // A validated clip, or null with a one-line reason in `error` (bad rate, channel count, or
    // a sample count that is not a whole number of frames).
    static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate, int channels,
                                                   std::vector<int16_t> samples,
                                                   std::string& error);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    size_t FrameCount() const { return samples_.size() / static_cast<size_t>(channels_); }
    // The playing time in seconds.
    double Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }
    const std::vector<int16_t>& Samples() const { return samples_; }
    // Unique for the life of the process; backends key their converted copies on it.
    uint64_t Serial() const { return serial_; }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<int16_t> samples_;
    uint64_t serial_;
};

}  // namespace engine
