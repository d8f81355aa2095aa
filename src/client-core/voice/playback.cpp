/*
 * Incoming packets are only queued; the listener's pull drives decoding, one frame at a time, and
 * keeps what is left over for the next pull. A frame that is lost or does not decode is concealed,
 * and a pop with nothing to play becomes silence. Each decoded frame also updates the smoothed
 * level that is_speaking consults.
 */
#include "client-core/voice/playback.hpp"

#include <algorithm>

#include "base/find.hpp"

namespace zav::core {
namespace {

using namespace std::chrono_literals;

constexpr auto SPEAKING_AFTER_PACKET = 300ms;
constexpr auto LISTENING_AFTER_PULL = 500ms;
constexpr f32 SPEAKING_LEVEL = 0.25F;

}  // namespace

PeerVoice::PeerVoice() {
    playback_.reserve(MAX_PACKET_SAMPLES);
}

void PeerVoice::receive(u32 seq, Bytes packet, Instant now) {
    jitter_.push(seq, std::move(packet));
    last_packet_at_ = now;
}

void PeerVoice::pull(std::span<f32> out, Instant now) {
    last_pull_at_ = now;
    while (!out.empty()) {
        if (playback_.empty()) decode_next_frame();
        const size_t count = std::min(out.size(), playback_.size());
        std::copy_n(playback_.begin(), count, out.begin());
        playback_.erase(playback_.begin(), playback_.begin() + count);
        out = out.subspan(count);
    }
}

void PeerVoice::decode_next_frame() {
    const std::span<const f32> samples = decode(jitter_.pop());
    level_ = smooth_level(level_, frame_level(samples));
    playback_.assign(samples.begin(), samples.end());
    // The loop in pull ends only because each round leaves samples here. Without this frame of
    // silence it would copy nothing and spin forever.
    if (samples.empty()) playback_.resize(FRAME_SAMPLES);
}

std::span<const f32> PeerVoice::decode(const JitterPop& next) {
    if (!decoder_ || next.kind == JitterPop::Kind::Nothing) return {};
    std::span<const f32> samples;
    if (next.kind == JitterPop::Kind::Packet) samples = decoder_->decode(next.bytes);
    if (next.kind == JitterPop::Kind::Fec) samples = decoder_->restore(next.bytes);
    return samples.empty() ? decoder_->conceal() : samples;
}

bool PeerVoice::is_speaking(Instant now) const {
    if (now - last_packet_at_ > SPEAKING_AFTER_PACKET) return false;
    // The level changes only while frames are pulled, so without a recent pull it is stale and
    // arriving packets alone decide. With the last packet 200 ms ago and the last pull 600 ms ago,
    // the answer is true at any level.
    const bool listened_to = last_pull_at_ && now - *last_pull_at_ < LISTENING_AFTER_PULL;
    return !listened_to || level_ >= SPEAKING_LEVEL;
}

bool VoicePlayback::receive(u32 net_id, u32 seq, Bytes packet, Instant now) {
    const auto [peer, is_new] = peers_.try_emplace(net_id);
    peer->second.receive(seq, std::move(packet), now);
    return is_new;
}

void VoicePlayback::pull_playback(u32 net_id, std::span<f32> out, Instant now) {
    if (PeerVoice* peer = find(peers_, net_id)) {
        peer->pull(out, now);
    } else {
        std::ranges::fill(out, 0.0F);
    }
}

}  // namespace zav::core
