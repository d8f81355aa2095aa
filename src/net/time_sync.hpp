#pragma once

#include <deque>

#include "protocol/datagrams.hpp"

namespace zav::net {

constexpr size_t TIME_SYNC_SAMPLES = 16;

/// Estimates the round trip and the server's tick from pongs. It trusts the fastest ones, since delay only ever
/// adds. Times are milliseconds since the session began.
class TimeSyncState {
public:
    explicit TimeSyncState(u32 tick_rate) : tick_rate_(tick_rate) {}

    /// Also holds for the pongs already taken.
    void set_tick_rate(u32 tick_rate) { tick_rate_ = tick_rate; }

    void add(const protocol::Pong& pong, u64 now_ms);

    /// The mean of the faster half of the round trips; 0 before the first.
    f64 smoothed_rtt() const;

    /// Carried forward from the pong with the fastest round trip; 0 before the first.
    f64 server_tick_at(u64 now_ms) const;

private:
    struct Sample {
        f64 rtt_ms;
        f64 local_ms;
        f64 pong_tick;
    };

    std::deque<Sample> samples_;  // oldest first
    f64 tick_rate_;
};

}  // namespace zav::net
