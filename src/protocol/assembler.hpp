#pragma once

#include <deque>
#include <map>
#include <variant>

#include "protocol/datagrams.hpp"
#include "protocol/entity_map.hpp"

namespace zav::protocol {

constexpr size_t MAX_PENDING_SNAPSHOTS = 8;
constexpr size_t BASELINE_HISTORY = 64;

/// The complete state of one tick.
struct AppliedSnapshot {
    u64 tick = 0;
    EntityMap entities;
    std::optional<SelfState> me;
};

/// The fragment was refused or is waiting for the rest, or its snapshot was stale or had no known baseline.
struct NoChange {};
struct DecodeFailed {};
using FragmentOutcome = std::variant<AppliedSnapshot, NoChange, DecodeFailed>;

/// Rebuilds snapshots from fragments that may be lost, repeated or reordered, and applies each to its baseline.
class SnapshotAssembler {
public:
    FragmentOutcome push_fragment(SnapshotFragment fragment);
    FragmentOutcome apply(Snapshot snapshot);

    /// The tick of the last applied snapshot, 0 before any. The client acknowledges it with every input.
    u64 last_tick() const { return history_.empty() ? 0 : history_.back().tick; }

private:
    struct BaselineEntry {
        u64 tick;
        EntityMap entities;
    };

    /// A slot for each fragment of the tick.
    using PendingSnapshot = std::vector<std::optional<Bytes>>;

    std::deque<BaselineEntry> history_;  // oldest first
    std::map<u64, PendingSnapshot> pending_;
};

}  // namespace zav::protocol
