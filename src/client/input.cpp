/*
 * Turns a stick, a heading and frame times into the small integers and tick counts that sending
 * input needs.
 */
#include "client/input.hpp"

#include <algorithm>

#include "base/numeric.hpp"

namespace zav::client {
namespace {

using protocol::STICK_SCALE;

i8 quantise_axis(f32 value) {
    return saturate<i8>(limit(std::round(value * STICK_SCALE), -STICK_SCALE, STICK_SCALE));
}

}  // namespace

void set_motion(protocol::InputRecord& input, f32 move_x, f32 move_z, f32 yaw_radians) {
    const f32 length_squared = move_x * move_x + move_z * move_z;
    // Divides only above 1, so a gentle push stays gentle: (3, 4) becomes (0.6, 0.8), but (0.3,
    // 0.4) is kept.
    const f32 length = length_squared > 1 ? std::sqrt(length_squared) : 1;
    input.move_x = quantise_axis(move_x / length);
    input.move_z = quantise_axis(move_z / length);

    // `floor` brings negative headings into range: -0.25 turns becomes 0.75, stored as 49152.
    const f32 turns = yaw_radians / FULL_TURN;
    input.yaw = static_cast<u16>(saturate<u32>((turns - std::floor(turns)) * 65536));  // a whole turn wraps to 0
}

int TickAccumulator::advance(f64 delta, u32 tick_hz, f64 max_backlog) {
    const f64 step = 1.0 / tick_hz;
    // Time short of a whole step stays in `seconds_` for the next frame.
    seconds_ = std::fmin(seconds_ + delta, std::max(max_backlog, step));
    int ticks = 0;
    for (; seconds_ >= step; seconds_ -= step) ++ticks;
    return ticks;
}

}  // namespace zav::client
