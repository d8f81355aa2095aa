/*
 * Extrapolates the server's tick from one reference point, a tick and its moment, which updates
 * replace.
 */
#include "client-core/clock_sync.hpp"

#include <algorithm>
#include <cmath>

namespace zav::core {

void ClockSync::on_snapshot(u64 tick, Instant now) {
    if (synced_) return;
    server_tick_ = static_cast<f64>(tick);
    sync_at_ = now;
}

void ClockSync::on_estimate(f64 estimate, Instant now) {
    const f64 predicted = now_tick(now);
    const f64 error = estimate - predicted;
    // At 20 ticks a second and a prediction of 100, an estimate of 110 gives 105, while 130 is
    // taken whole.
    server_tick_ = !synced_ || std::abs(error) > tick_rate_ ? estimate : predicted + 0.5 * error;
    sync_at_ = now;
    synced_ = true;
}

f64 ClockSync::now_tick(Instant now) const {
    const std::chrono::duration<f64> elapsed = std::max(now, sync_at_) - sync_at_;
    return server_tick_ + elapsed.count() * tick_rate_;
}

}  // namespace zav::core
