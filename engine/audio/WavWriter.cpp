/*
 * Serialises a clip into a 44-byte header followed by its samples. ByteWriter does no bounds
 * checks, so the writes in Encode must total exactly the size it was built with.
 */
#include "engine/audio/WavWriter.h"

namespace engine {

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint16_t kPcmFormat = 1;
constexpr uint16_t kBitsPerSample = 16;

// Writes into a buffer sized up front. WAVE fields are little-endian whatever the host's order.
class ByteWriter {
public:
    explicit ByteWriter(size_t size) : bytes_(size) {}
    void U16(uint16_t v) {
        bytes_[at_++] = static_cast<uint8_t>(v & 0xff);
        bytes_[at_++] = static_cast<uint8_t>(v >> 8);
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v & 0xffff));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void Tag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i) {
            bytes_[at_++] = static_cast<uint8_t>(tag[i]);
        }
    }
    // Moves the buffer out, so it must be the last call on the writer.
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

}  // namespace

std::vector<uint8_t> WavWriter::Encode(const AudioClip& clip) {
    const auto channels = static_cast<uint16_t>(clip.Channels());
    const auto rate = static_cast<uint32_t>(clip.SampleRate());
    // Bytes in one frame across all channels: 2 for mono, 4 for stereo.
    const auto blockAlign = static_cast<uint16_t>(channels * (kBitsPerSample / 8));
    const auto dataBytes = static_cast<uint32_t>(clip.Samples().size() * 2);

    ByteWriter out(kHeaderBytes + dataBytes);
    out.Tag("RIFF");
    // The RIFF size leaves out its own tag and size field. With 100 mono samples there are 200
    // data bytes, so it is 236 in a 244-byte file.
    out.U32(kHeaderBytes - 8 + dataBytes);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(16);
    out.U16(kPcmFormat);
    out.U16(channels);
    out.U32(rate);
    out.U32(rate * blockAlign);
    out.U16(blockAlign);
    out.U16(kBitsPerSample);
    out.Tag("data");
    out.U32(dataBytes);
    for (int16_t sample : clip.Samples()) {
        // The cast keeps the two's complement bits: -1 is written as ff ff.
        out.U16(static_cast<uint16_t>(sample));
    }
    return out.Take();
}

}  // namespace engine
