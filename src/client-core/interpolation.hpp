#pragma once

#include <deque>
#include <vector>

#include "protocol/entity_map.hpp"
#include "sim-core/movement.hpp"

namespace zav::core {

constexpr size_t SNAPSHOT_BUFFER_LIMIT = 32;

/// An entity as it is shown.
struct InterpolatedEntity {
    u32 id = 0;
    sim::Position position;
    f32 yaw = 0;  // radians, not reduced to any range
    f32 value = 0;
    u8 state = 0;
    protocol::EntityKind kind{};
};

/// In metres.
sim::Position position_of(const protocol::EntityState& entity);

/// The newest snapshots, for showing the world as it was a moment ago.
class SnapshotRing {
public:
    /// One that is not newer than the newest is dropped.
    void push(u64 tick, protocol::EntityMap entities);

    /// The entities of the newest snapshot in order of id, each placed between the two snapshots around `tick`.
    /// Nothing is extrapolated: outside the ring they stand where the newest snapshot has them.
    std::vector<InterpolatedEntity> interpolate_at(f64 tick) const;

private:
    struct BufferedSnapshot {
        u64 tick;
        protocol::EntityMap entities;
    };

    std::deque<BufferedSnapshot> snapshots_;  // oldest first
};

}  // namespace zav::core
