/*
 * Keeps a short history of snapshots and blends two of them into the entities to show at a given
 * tick. The newest snapshot decides which entities appear, while the two around the tick decide
 * where they stand. Blending walks three lists side by side, which works only because each is in
 * rising order of id.
 */
#include "client-core/interpolation.hpp"

#include <algorithm>

#include "base/numeric.hpp"

namespace zav::core {
namespace {

using protocol::EntityState;

f32 from_hundredths(i32 value) {
    return static_cast<f32>(value) / 100;
}

f32 yaw_of(const EntityState& entity) {
    // A full turn is 65536 steps, so 16384 is a quarter turn.
    return entity.yaw * (FULL_TURN / 65536);
}

/// Turns the short way round. Both angles lie within one turn.
f32 mix_yaw(f32 from, f32 to, f32 fraction) {
    // From 350 to 10 degrees the difference is -340, which becomes +20; halfway is then 360, not
    // 180.
    f32 turn = to - from;
    if (turn > FULL_TURN / 2) {
        turn -= FULL_TURN;
    } else if (turn < -FULL_TURN / 2) {
        turn += FULL_TURN;
    }
    return from + turn * fraction;
}

/// Looks up ids in rising order, all in one pass.
class Cursor {
public:
    explicit Cursor(std::span<const EntityState> entities = {}) : rest_(entities) {}

    // Ids passed over are gone for good, so a later call must not ask for a smaller one.
    const EntityState* seek(u32 id) {
        while (!rest_.empty() && rest_.front().id < id) rest_ = rest_.subspan(1);
        return !rest_.empty() && rest_.front().id == id ? &rest_.front() : nullptr;
    }

private:
    std::span<const EntityState> rest_;
};

}  // namespace

sim::Position position_of(const EntityState& entity) {
    return {from_hundredths(entity.x), from_hundredths(entity.y), from_hundredths(entity.z)};
}

void SnapshotRing::push(u64 tick, protocol::EntityMap entities) {
    // Strictly rising ticks keep the divisor in interpolate_at above zero.
    if (!snapshots_.empty() && tick <= snapshots_.back().tick) return;
    snapshots_.push_back({tick, std::move(entities)});
    if (snapshots_.size() > SNAPSHOT_BUFFER_LIMIT) snapshots_.pop_front();
}

std::vector<InterpolatedEntity> SnapshotRing::interpolate_at(f64 tick) const {
    if (snapshots_.empty()) return {};

    Cursor older;
    Cursor newer;
    f32 fraction = 0;
    const auto next = std::ranges::find_if(
        snapshots_, [&](const BufferedSnapshot& each) { return static_cast<f64>(each.tick) > tick; });
    // Before the oldest tick or from the newest on, both cursors stay empty. Between ticks 10 and
    // 20, tick 14 gives a fraction of 0.4.
    if (next != snapshots_.begin() && next != snapshots_.end()) {
        const BufferedSnapshot& previous = *std::prev(next);
        older = Cursor(previous.entities.all());
        newer = Cursor(next->entities.all());
        fraction = static_cast<f32>(
            limit((tick - static_cast<f64>(previous.tick)) / static_cast<f64>(next->tick - previous.tick), 0.0, 1.0));
    }

    const std::span<const EntityState> newest = snapshots_.back().entities.all();
    std::vector<InterpolatedEntity> shown;
    shown.reserve(newest.size());
    for (const EntityState& entity : newest) {
        const EntityState* from = older.seek(entity.id);
        const EntityState* to = newer.seek(entity.id);
        // An entity found in just one of the two snapshots stands still there; one found in
        // neither takes its newest place.
        if (!from) from = to ? to : &entity;
        if (!to) to = from;
        const sim::Position start = position_of(*from);
        shown.push_back({entity.id, start + (position_of(*to) - start) * fraction,
                         mix_yaw(yaw_of(*from), yaw_of(*to), fraction), from_hundredths(entity.value), entity.state,
                         entity.kind});
    }
    return shown;
}

}  // namespace zav::core
