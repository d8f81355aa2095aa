/*
 * Keeps a sliding window of pong samples and derives a smoothed round trip and the server's tick
 * at a given moment from it.
 */
#include "net/time_sync.hpp"

#include <algorithm>
#include <numeric>

namespace zav::net {

void TimeSyncState::add(const protocol::Pong& pong, u64 now_ms) {
    // An echo later than now gives 0 instead of wrapping around.
    const u64 rtt_ms = now_ms - std::min(pong.echo_ms, now_ms);
    samples_.push_back({static_cast<f64>(rtt_ms), static_cast<f64>(now_ms), static_cast<f64>(pong.server_tick)});
    if (samples_.size() > TIME_SYNC_SAMPLES) samples_.pop_front();
}

f64 TimeSyncState::smoothed_rtt() const {
    if (samples_.empty()) return 0;
    std::vector<f64> round_trips;
    for (const Sample& sample : samples_) round_trips.push_back(sample.rtt_ms);
    std::ranges::sort(round_trips);
    // Rounding up keeps at least one: 5 round trips leave 3, and 1 leaves 1.
    round_trips.resize((round_trips.size() + 1) / 2);
    return std::accumulate(round_trips.begin(), round_trips.end(), 0.0) / static_cast<f64>(round_trips.size());
}

f64 TimeSyncState::server_tick_at(u64 now_ms) const {
    if (samples_.empty()) return 0;
    const Sample& fastest = *std::ranges::min_element(samples_, {}, &Sample::rtt_ms);
    // Half the round trip counts as the pong's way back: 100 ms at 20 ticks per second add 1 tick.
    const f64 tick_on_arrival = fastest.pong_tick + 0.5 * fastest.rtt_ms / 1000 * tick_rate_;
    return tick_on_arrival + (static_cast<f64>(now_ms) - fastest.local_ms) / 1000 * tick_rate_;
}

}  // namespace zav::net
