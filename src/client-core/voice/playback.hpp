#pragma once

#include <map>

#include "base/time.hpp"
#include "client-core/voice/codec.hpp"
#include "client-core/voice/jitter_buffer.hpp"

namespace zav::core {

/// One remote speaker. Nothing is decoded until it is pulled.
class PeerVoice {
public:
    PeerVoice();

    void receive(u32 seq, Bytes packet, Instant now);
    void pull(std::span<f32> out, Instant now);

    /// Packets are arriving and, if anybody is listening, they are not just noise.
    bool is_speaking(Instant now) const;
    f32 level() const { return level_; }

private:
    void decode_next_frame();
    std::span<const f32> decode(const JitterPop& next);

    JitterBuffer jitter_;
    std::optional<VoiceDecoder> decoder_ = VoiceDecoder::open();
    std::vector<f32> playback_;  // decoded and not yet pulled
    Instant last_packet_at_;
    std::optional<Instant> last_pull_at_;
    f32 level_ = 0;
};

/// The receiving half of voice. A speaker is known from the first packet to the end of the session.
class VoicePlayback {
public:
    /// True if this is the speaker's first packet.
    bool receive(u32 net_id, u32 seq, Bytes packet, Instant now);

    /// Fills all of `out`, with silence where there is nothing to play.
    void pull_playback(u32 net_id, std::span<f32> out, Instant now);

    /// By net id.
    const std::map<u32, PeerVoice>& peers() const { return peers_; }

private:
    std::map<u32, PeerVoice> peers_;
};

}  // namespace zav::core
