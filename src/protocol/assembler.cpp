/*
 * Collects fragments by tick until every slot is filled, then joins, decodes and applies the
 * snapshot. Applied states enter a bounded history that supplies both the baselines for later
 * deltas and the last tick, against which stale input is refused.
 */
#include "protocol/assembler.hpp"

#include <algorithm>

#include "base/endian.hpp"
#include "protocol/codec.hpp"

namespace zav::protocol {

FragmentOutcome SnapshotAssembler::push_fragment(SnapshotFragment fragment) {
    // The index check also refuses a count of 0, so a complete `parts` has a front.
    if (fragment.tick <= last_tick() || fragment.index >= fragment.count) return NoChange{};

    const auto pending = pending_.try_emplace(fragment.tick, fragment.count).first;
    PendingSnapshot& parts = pending->second;
    if (parts.size() != fragment.count) return NoChange{};
    parts[fragment.index] = std::move(fragment.data);

    if (!std::ranges::all_of(parts, &std::optional<Bytes>::has_value)) {
        // The lowest tick is dropped, which may be the one just added, so `parts` must not be used
        // after this.
        if (pending_.size() > MAX_PENDING_SNAPSHOTS) pending_.erase(pending_.begin());
        return NoChange{};
    }

    Bytes joined = std::move(*parts.front());
    for (size_t i = 1; i < parts.size(); ++i) append(joined, *parts[i]);
    pending_.erase(pending);
    std::optional<Snapshot> snapshot = decode<Snapshot>(joined);
    if (!snapshot) return DecodeFailed{};
    return apply(std::move(*snapshot));
}

FragmentOutcome SnapshotAssembler::apply(Snapshot snapshot) {
    // This tick comes from the decoded bytes and need not equal that of the fragments.
    if (snapshot.tick <= last_tick()) return NoChange{};

    EntityMap entities;
    if (snapshot.baseline != 0) {
        const auto baseline = std::ranges::find(history_, snapshot.baseline, &BaselineEntry::tick);
        if (baseline == history_.end()) return NoChange{};
        entities = baseline->entities;
    }
    entities = entities.with_delta(std::move(snapshot.entities), std::move(snapshot.removed));

    // Sets of fragments up to and including this tick could only yield stale snapshots now.
    pending_.erase(pending_.begin(), pending_.upper_bound(snapshot.tick));
    history_.push_back({snapshot.tick, entities});
    if (history_.size() > BASELINE_HISTORY) history_.pop_front();
    return AppliedSnapshot{snapshot.tick, std::move(entities), snapshot.me};
}

}  // namespace zav::protocol
