#pragma once

#include "protocol/datagrams.hpp"

namespace zav::client {

/// Quantises a script's stick and heading into `input`. A stick longer than 1 is shortened; NaN counts as 0.
void set_motion(protocol::InputRecord& input, f32 move_x, f32 move_z, f32 yaw_radians);

/// Turns frames of any length into ticks of one length.
class TickAccumulator {
public:
    /// How many ticks are due after `delta` more seconds. Of a stall only `max_backlog` seconds are made up for, or
    /// one tick if that is longer.
    int advance(f64 delta, u32 tick_hz, f64 max_backlog);

private:
    f64 seconds_ = 0;
};

}  // namespace zav::client
