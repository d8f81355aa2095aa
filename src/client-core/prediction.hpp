#pragma once

#include <deque>
#include <optional>

#include "sim-core/movement.hpp"

namespace zav::core {

constexpr size_t PENDING_INPUT_LIMIT = 120;

/// A miss of more metres than this is a teleport, and is shown at once.
constexpr f32 CORRECTION_LIMIT = 3;

/// Runs the local player's body ahead of the server. When the server disagrees, the body is corrected at once and
/// the picture gently: the miss is kept as an offset that fades.
class PredictionState {
public:
    /// Does nothing until the server has said where the body is.
    void advance(const protocol::InputRecord& input, const sim::MoveContext& context, f32 dt);

    /// Restarts from the server's position after input `ack`, and replays the inputs that it has not seen.
    void reconcile(sim::Position server_position, u32 ack, const sim::MoveContext& context, f32 dt);

    void snap(sim::Position server_position);

    /// Once a frame, with the frame's length in seconds.
    void fade_correction(f64 delta);

    /// Where to draw the body; none until the first `snap` or `reconcile`.
    std::optional<sim::Position> shown_position() const;

    sim::Position correction() const { return correction_; }

private:
    std::optional<sim::BodyState> predicted_;
    std::deque<protocol::InputRecord> pending_;  // oldest first
    sim::Position correction_;
};

}  // namespace zav::core
