#pragma once

#include "base/time.hpp"
#include "base/types.hpp"

namespace zav::core {

/// The client's running estimate of the server's tick. Between updates it advances at the tick rate.
class ClockSync {
public:
    ClockSync(u64 tick, u32 tick_rate, Instant now)
        : sync_at_(now), server_tick_(static_cast<f64>(tick)), tick_rate_(tick_rate) {}

    /// Snapshots set the clock only until the first estimate, which knows about the delay that they do not.
    void on_snapshot(u64 tick, Instant now);

    /// Moves half way to the estimate, or all the way if it is the first or more than a second off.
    void on_estimate(f64 estimate, Instant now);

    f64 now_tick(Instant now) const;

private:
    Instant sync_at_;
    f64 server_tick_;  // at `sync_at_`
    f64 tick_rate_;
    bool synced_ = false;
};

}  // namespace zav::core
