/*
 * Tests the three parts that decide where things are shown, each without a network. ClockSync
 * estimates the server's tick, SnapshotRing places other entities between snapshots at such a
 * tick, and PredictionState replays the player's unacknowledged inputs on top of the server's
 * position. Times and ticks are passed in by hand, so results can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "client-core/clock_sync.hpp"
#include "client-core/interpolation.hpp"
#include "client-core/prediction.hpp"
#include "support/world.hpp"

namespace zav::core {
namespace {

using namespace std::chrono_literals;
using protocol::EntityState;

TEST(ClockSync, FollowsSnapshotsOnlyUntilTheFirstEstimate) {
    const Instant start;
    ClockSync clock(1000, 30, start);
    EXPECT_EQ(clock.now_tick(start + 2s), 1060);
    clock.on_snapshot(1003, start + 2s);
    // An instant before the snapshot's reads as the snapshot's tick; the clock does not count
    // backwards to 943.
    EXPECT_EQ(clock.now_tick(start), 1003);

    // The first estimate is taken whole, even though it lies behind the snapshot's 1003.
    clock.on_estimate(1000, start + 2s);
    clock.on_snapshot(7, start + 2s);
    clock.on_estimate(1020, start + 2500ms);
    // The clock had reached 1015, and an estimate 5 ticks ahead moves it only half the way.
    EXPECT_EQ(clock.now_tick(start + 2500ms), 1017.5);
    clock.on_estimate(1048, start + 2500ms);
    // An error of 30.5 ticks is too large to smooth, so the clock jumps.
    EXPECT_EQ(clock.now_tick(start + 2500ms), 1048);
}

class Prediction : public testing::Test {
protected:
    /// Each input walks 0.34 m towards +x.
    void walk(u32 first_seq, u32 last_seq) {
        for (u32 seq = first_seq; seq <= last_seq; ++seq) prediction.advance({seq, 127}, context, 0.1F);
    }

    void reconcile(f32 x, u32 ack) { prediction.reconcile({x, 3, 0}, ack, context, 0.1F); }
    f32 shown_x() const { return prediction.shown_position().value().x; }

    // Must stay above context, which is initialised from it.
    sim::Region region = sim::Region::flat();
    sim::MoveContext context{region, test::test_content()->balance.movement};
    PredictionState prediction;
};

TEST_F(Prediction, ReplaysWhatTheServerHasNotSeenAndHidesTheMiss) {
    walk(1, 2);
    EXPECT_FALSE(prediction.shown_position());
    reconcile(0, 0);
    // Inputs 1 and 2 came before the first position and are not replayed, or this would be 0.68.
    EXPECT_EQ(shown_x(), 0);

    walk(3, 7);
    // Inputs 3 and 4 had led to 0.68. Replaying 5 to 7 from 1.68 gives 2.7, and a correction of
    // one metre keeps 1.7 on show.
    reconcile(1.68F, 4);  // a metre further than we thought
    EXPECT_NEAR(shown_x(), 1.7, 1e-5);
    prediction.fade_correction(-1);
    EXPECT_NEAR(shown_x(), 1.7, 1e-5);
    prediction.fade_correction(1.0 / 60);
    // A sixtieth of a second takes off a fifth of the metre.
    EXPECT_NEAR(shown_x(), 1.9, 1e-5);
    // A time that is not a number ends the correction at once instead of spoiling the position.
    prediction.fade_correction(std::nan(""));
    EXPECT_NEAR(shown_x(), 2.7, 1e-5);

    // This ack covers every input, so nothing is replayed.
    reconcile(6, UINT32_MAX);  // too far to hide
    EXPECT_EQ(shown_x(), 6);
}

TEST_F(Prediction, KeepsAtMost120Inputs) {
    reconcile(0, 0);
    walk(1, 200);
    reconcile(0, 0);
    // Of the 200 inputs only the last 120 are replayed. The drop from 68 m to 40.8 m is too far to
    // hide, so it shows at once.
    EXPECT_NEAR(shown_x(), 120 * 0.34, 1e-3);
}

protocol::EntityMap entities(std::vector<EntityState> states) {
    return protocol::EntityMap().with_delta(std::move(states), {});
}

std::vector<f32> xs_at(const SnapshotRing& ring, f64 tick) {
    std::vector<f32> xs;
    for (const InterpolatedEntity& entity : ring.interpolate_at(tick)) xs.push_back(entity.position.x);
    return xs;
}

TEST(SnapshotRing, PlacesTheNewestEntitiesBetweenTheSnapshotsAroundTheTick) {
    SnapshotRing ring;
    ring.push(100, entities({{.id = 1, .x = 100}, {.id = 2, .x = 200}, {.id = 3}}));
    ring.push(102, entities({{.id = 1, .x = 300}, {.id = 3}, {.id = 4, .x = 400}}));
    ring.push(104, entities({{.id = 1, .x = 900, .state = 7, .value = -150},
                             {.id = 2, .x = 900},
                             {.id = 4, .x = 900},
                             {.id = 5, .x = 900}}));
    // A second snapshot for the same tick is ignored; if it replaced the first, no entities would
    // be left.
    ring.push(104, {});

    // Entity 1 lies between two snapshots, 2 and 4 are in only one of them and stay where it has
    // them, and 5 is in neither and takes its newest place. Entity 3 is missing from the newest
    // snapshot and so from the result.
    EXPECT_EQ(xs_at(ring, 101), (std::vector<f32>{2, 2, 4, 9}));
    EXPECT_EQ(xs_at(ring, 100)[0], 1);
    // Even a tick before the oldest snapshot shows the newest one.
    for (const f64 outside : {99.0, 104.0, 1e30}) EXPECT_EQ(xs_at(ring, outside), (std::vector<f32>{9, 9, 9, 9}));

    const InterpolatedEntity first = ring.interpolate_at(101)[0];
    // Value and state come from the newest snapshot, not from around tick 101.
    EXPECT_EQ(first.value, -1.5F);
    EXPECT_EQ(first.state, 7);
}

TEST(SnapshotRing, TurnsTheShortWayAcrossZeroInBothDirections) {
    SnapshotRing ring;
    ring.push(100, entities({{.id = 1, .yaw = 65000}, {.id = 2, .yaw = 1560}}));
    ring.push(102, entities({{.id = 1, .yaw = 1560}, {.id = 2, .yaw = 65000}}));
    const std::vector<InterpolatedEntity> halfway = ring.interpolate_at(101);
    // A turn has 65536 steps, so the short way is 536 + 1560 = 2096. Half of it from 65000 leads
    // to 66048, one turn and 512 steps; the angle is not wrapped.
    EXPECT_NEAR(halfway[0].yaw, 6.2831853 * (1 + 512.0 / 65536), 1e-5);
    EXPECT_NEAR(halfway[1].yaw, 6.2831853 * 512.0 / 65536, 1e-5);
}

TEST(SnapshotRing, KeepsThirtyTwo) {
    SnapshotRing ring;
    for (i32 tick = 1; tick <= 33; ++tick) ring.push(tick, entities({{.x = 100 * tick}}));
    // Tick 1 has been pushed out, so 1.5 lies before the oldest snapshot and shows the newest.
    EXPECT_EQ(xs_at(ring, 1.5)[0], 33);
    EXPECT_EQ(xs_at(ring, 2.5)[0], 2.5F);
}

}  // namespace
}  // namespace zav::core
