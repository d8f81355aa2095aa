#pragma once

#include <optional>

#include "client-core/voice/dsp.hpp"

// Opus. Its failures are not reported: a frame that cannot be encoded is not sent, and one that cannot be decoded is
// concealed.

namespace zav::core {

/// The longest that one packet can decode to: 120 ms.
constexpr size_t MAX_PACKET_SAMPLES = 6 * FRAME_SAMPLES;

struct VoiceConfig {
    u32 bitrate = 24'000;
    u8 complexity = 9;
    bool fec = true;  // each packet also carries a rough copy of the frame before it
    bool dtx = true;  // silence is not sent
};

class VoiceEncoder {
public:
    static std::optional<VoiceEncoder> open(const VoiceConfig& config);

    /// Forgets all earlier frames.
    void reset();

    /// None if there is nothing to send.
    std::optional<Bytes> encode_frame(std::span<const f32, FRAME_SAMPLES> frame);

private:
    VoiceEncoder() = default;

    Bytes state_;  // libopus works in memory that we provide
};

/// Each call gives the decoded samples, valid until the next call, or none if libopus fails.
class VoiceDecoder {
public:
    static std::optional<VoiceDecoder> open();

    std::span<const f32> decode(ByteView packet) {
        return run(packet, packet.empty() ? FRAME_SAMPLES : MAX_PACKET_SAMPLES, false);
    }

    /// The frame before `next_packet`, from the copy that it carries.
    std::span<const f32> restore(ByteView next_packet) { return run(next_packet, FRAME_SAMPLES, !next_packet.empty()); }

    /// A guess at a lost frame, from what came before it.
    std::span<const f32> conceal() { return decode({}); }

private:
    VoiceDecoder() = default;

    std::span<const f32> run(ByteView packet, size_t room, bool fec);

    Bytes state_;
    std::vector<f32> scratch_ = std::vector<f32>(MAX_PACKET_SAMPLES);
};

}  // namespace zav::core
