#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Encodes a clip as a complete RIFF/WAVE file (16-bit PCM) in memory, the form in which
// sound libraries load and convert sounds they did not read from disk.
class WavWriter {
public:
    static std::vector<uint8_t> Encode(const AudioClip& clip);
};

}  // namespace engine
