/*
 * Packets are inserted in sequence order as they arrive and leave one per pop, which also decides
 * what stands in for a missing one. A push takes the buffer from Idle to Buffering, enough packets
 * or pops take it to Playing, and staying empty too long returns it to Idle. The two sides meet in
 * next_seq_, the frame due next: play moves it forward, and push measures lateness against it.
 */
#include "client-core/voice/jitter_buffer.hpp"

#include <algorithm>

namespace zav::core {

using enum JitterPop::Kind;

JitterBuffer::JitterBuffer(JitterSettings settings) : settings_(settings) {
    settings_.target_depth = std::max(settings_.target_depth, 1U);
    settings_.capacity = std::max(settings_.capacity, settings_.target_depth + 1);
    packets_.reserve(settings_.capacity + 1);
}

void JitterBuffer::push(u32 seq, Bytes bytes) {
    const bool behind = state_ == JitterState::Playing && seq < next_seq_;
    if (behind && next_seq_ - seq <= LATE_PACKET_WINDOW) return;
    if (behind || state_ == JitterState::Idle) {
        packets_.clear();
        state_ = JitterState::Buffering;
        misses_ = 0;
    }

    const auto place = std::ranges::lower_bound(packets_, seq, {}, &protocol::VoicePacket::seq);
    if (place != packets_.end() && place->seq == seq) return;
    packets_.insert(place, {seq, std::move(bytes)});
    if (packets_.size() > settings_.capacity) packets_.erase(packets_.begin());
}

JitterPop JitterBuffer::pop() {
    if (state_ == JitterState::Idle) return {};
    // With a target depth of 3, a lone packet gets two empty pops and starts playing on the third.
    if (state_ == JitterState::Buffering) {
        // A short remark may never reach the target depth, so the wait is bounded too.
        if (packets_.size() < settings_.target_depth && ++misses_ < settings_.target_depth) return {};
        state_ = JitterState::Playing;
        next_seq_ = packets_.front().seq;
    }
    return play();
}

JitterPop JitterBuffer::play() {
    if (packets_.size() >= settings_.capacity) {
        packets_.erase(packets_.begin(), packets_.end() - settings_.target_depth);
        return play_first_packet();
    }
    if (packets_.empty()) {
        if (misses_ < settings_.max_gap) return play_missing_frame({Conceal});
        state_ = JitterState::Idle;
        return {};
    }
    // This cannot wrap, because push lets nothing older than next_seq_ stay while playing. If 10
    // is due and 12 is in front, the pops give Conceal, then Fec from packet 12, then packet 12
    // itself.
    const u32 gap = packets_.front().seq - next_seq_;
    if (gap == 1) return play_missing_frame({Fec, packets_.front().data});
    if (gap > 1 && gap <= settings_.max_gap) return play_missing_frame({Conceal});
    return play_first_packet();
}

JitterPop JitterBuffer::play_first_packet() {
    next_seq_ = packets_.front().seq + 1;
    misses_ = 0;
    // The data moves out before the erase, so the returned view stays valid.
    playing_ = std::move(packets_.front().data);
    packets_.erase(packets_.begin());
    return {Packet, playing_};
}

JitterPop JitterBuffer::play_missing_frame(JitterPop substitute) {
    ++next_seq_;
    ++misses_;
    return substitute;
}

}  // namespace zav::core
