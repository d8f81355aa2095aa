#pragma once

#include <vector>

#include "protocol/datagrams.hpp"

namespace zav::core {

struct JitterSettings {
    u32 target_depth = 3;  // packets to collect before playing
    u32 capacity = 8;      // a buffer this full is cut back to the target depth
    u32 max_gap = 3;       // frames to conceal before skipping ahead or falling silent
};

/// A packet further behind than this is not late: its sender has started again.
constexpr u32 LATE_PACKET_WINDOW = 250;

/// What to play for the next 20 ms.
struct JitterPop {
    enum class Kind { Packet, Fec, Conceal, Nothing };

    Kind kind = Kind::Nothing;
    ByteView bytes;  // the packet, or for `Fec` the one after the missing frame; valid until the buffer is next used
};

/// Turns one speaker's late, lost and reordered packets into a steady sequence of frames.
class JitterBuffer {
public:
    explicit JitterBuffer(JitterSettings settings = {});

    void push(u32 seq, Bytes bytes);
    JitterPop pop();

private:
    enum class JitterState { Idle, Buffering, Playing };

    JitterPop play();
    JitterPop play_first_packet();
    JitterPop play_missing_frame(JitterPop substitute);

    JitterSettings settings_;
    JitterState state_ = JitterState::Idle;
    std::vector<protocol::VoicePacket> packets_;  // in order of `seq`
    Bytes playing_;
    u32 next_seq_ = 0;
    u32 misses_ = 0;  // pops in a row that played no packet of their own
};

}  // namespace zav::core
