#pragma once

#include "content/balance.hpp"
#include "content/items.hpp"
#include "protocol/datagrams.hpp"
#include "sim-core/region.hpp"

namespace zav::sim {

/// Metres from the low corner of the origin chunk; y is up.
struct Position {
    f32 x = 0;
    f32 y = 0;
    f32 z = 0;

    ZAV_RECORD(Position, x, y, z);
    Position operator+(Position other) const { return {x + other.x, y + other.y, z + other.z}; }
    Position operator-(Position other) const { return {x - other.x, y - other.y, z - other.z}; }
    Position operator*(f32 factor) const { return {x * factor, y * factor, z * factor}; }
};

/// The flags tell what the last step did; no step reads them.
struct BodyState {
    Position position;
    bool sprinting = false;
    bool climbing = false;
    bool moving = false;

    ZAV_RECORD(BodyState, position, sprinting, climbing, moving);
};

/// Everything that a step depends on besides the body and its input.
struct MoveContext {
    /// Derives the slope limits; the body starts out unladen.
    MoveContext(const Region& terrain, const content::MovementBalance& balance,
                const content::Modifiers& equipment = {});

    const Region& region;
    const content::MovementBalance& movement;
    content::Modifiers modifiers;
    f32 max_walk_slope;   // rise per metre
    f32 max_climb_slope;  // rise per metre
    f32 carry_kg = 0;
    bool carrying = false;  // another player
};

/// Advances a body by one tick of `dt` seconds.
///
/// The servers run the same step, and prediction relies on getting their result to the last bit: every operation is
/// in single precision, and its order counts. Any change here needs a new `protocol::SIM_VERSION`.
BodyState step(const BodyState& body, const protocol::InputRecord& input, const MoveContext& context, f32 dt);

}  // namespace zav::sim
