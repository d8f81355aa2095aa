/*
 * Tests how snapshots are put together from fragments and then applied. `push_fragment` collects
 * the parts of a tick and, once they are complete, decodes and applies them; `apply` takes a whole
 * snapshot and is called directly where only baselines matter. Both report whether the entities
 * changed, and a tick is applied only if it is newer than the last one. How many incomplete ticks
 * and old baselines are kept is limited, and the tests probe both sides of each limit.
 */
#include "protocol/assembler.hpp"

#include <gmock/gmock.h>

#include "support/world.hpp"

namespace zav::protocol {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

bool applied(const FragmentOutcome& outcome) {
    return std::holds_alternative<AppliedSnapshot>(outcome);
}

// Throws unless the snapshot was applied. The entities are copied so that they outlive the
// outcome.
std::vector<EntityState> entities_of(const FragmentOutcome& outcome) {
    const auto entities = std::get<AppliedSnapshot>(outcome).entities.all();
    return {entities.begin(), entities.end()};
}

EntityState entity(u32 id, i32 value) {
    return {.id = id, .value = value};
}

/// One of the two fragments of an empty snapshot.
SnapshotFragment half(u64 tick, u8 index) {
    return test::fragments_of({.tick = tick}, 4).at(index);
}

TEST(Assembler, JoinsFragmentsInAnyOrderOnce) {
    SnapshotAssembler assembler;
    const Snapshot snapshot = test::crowd_snapshot(5, 200);
    const auto parts = test::fragments_of(snapshot);
    ASSERT_EQ(parts.size(), 3U);

    EXPECT_FALSE(applied(assembler.push_fragment({5, 2, 3, {0xBA, 0xD0}})));  // replaced by the next
    EXPECT_FALSE(applied(assembler.push_fragment(parts[2])));
    EXPECT_FALSE(applied(assembler.push_fragment(parts[0])));
    // In turn: a count that differs from the 3 already seen for tick 5, an index past the end, a
    // count of 0, and tick 0, which is not newer than the last tick.
    for (const SnapshotFragment& stray : {SnapshotFragment{5, 0, 2}, {5, 3, 3}, {6, 0, 0}, {0, 0, 1}}) {
        EXPECT_TRUE(std::holds_alternative<NoChange>(assembler.push_fragment(stray)));
    }
    EXPECT_EQ(assembler.last_tick(), 0U);
    EXPECT_THAT(entities_of(assembler.push_fragment(parts[1])), ElementsAreArray(snapshot.entities));
    EXPECT_EQ(assembler.last_tick(), 5U);
    for (const SnapshotFragment& repeated : parts) EXPECT_FALSE(applied(assembler.push_fragment(repeated)));
}

TEST(Assembler, CollectsATickAgainAfterItFailedToDecode) {
    SnapshotAssembler assembler;
    EXPECT_TRUE(std::holds_alternative<DecodeFailed>(assembler.push_fragment({3, 0, 1, {0xFF}})));
    // The failed attempt had a count of 1 and this one has 2, so nothing of the first may be left
    // behind.
    assembler.push_fragment(half(3, 0));
    EXPECT_TRUE(applied(assembler.push_fragment(half(3, 1))));
}

TEST(Assembler, KeepsTheEightNewestIncompleteTicks) {
    SnapshotAssembler assembler;
    for (u64 tick = 1; tick <= 9; ++tick) assembler.push_fragment(half(tick, 0));
    // The ninth tick pushed out the first. This late half must not push out tick 2 in turn, which
    // the next line checks.
    EXPECT_FALSE(applied(assembler.push_fragment(half(1, 1))));
    EXPECT_TRUE(applied(assembler.push_fragment(half(2, 1))));
    EXPECT_TRUE(applied(assembler.push_fragment(half(8, 1))));
    // Tick 7 was still waiting for its half, but became too old when tick 8 was applied.
    EXPECT_FALSE(applied(assembler.push_fragment(half(7, 1))));
    EXPECT_TRUE(applied(assembler.push_fragment(half(9, 1))));
}

TEST(Assembler, AppliesDeltasToTheNamedBaseline) {
    SnapshotAssembler assembler;
    assembler.apply({1, 0, SelfState{}, {entity(8, 0), entity(2, 0), entity(4, 0), entity(6, 0)}});
    EXPECT_THAT(entities_of(assembler.apply({2, 0, {}, {entity(3, 0)}})), ElementsAre(entity(3, 0)));

    // Builds on tick 1, not on the newer tick 2, so entity 3 is absent below. Of the removed ids,
    // 7 is unknown and ignored, 6 goes, and 4 stays because it is also updated; of its two updates
    // the later one counts.
    const auto outcome =
        assembler.apply({3, 1, {}, {entity(9, 1), entity(4, 1), entity(1, 1), entity(4, 2)}, {7, 6, 4}});
    EXPECT_THAT(entities_of(outcome),
                ElementsAre(entity(1, 1), entity(2, 0), entity(4, 2), entity(8, 0), entity(9, 1)));
    // The own state is not taken over from the baseline, although tick 1 had one.
    EXPECT_FALSE(std::get<AppliedSnapshot>(outcome).me);
    EXPECT_FALSE(applied(assembler.apply({.tick = 3})));
}

TEST(Assembler, ForgetsBaselinesAfterSixtyFour) {
    SnapshotAssembler assembler;
    for (u64 tick = 1; tick <= 65; ++tick) assembler.apply({.tick = tick});
    // After 65 ticks the first is forgotten. The refusal must leave tick 66 open, since the next
    // line applies it with tick 2, the oldest one kept.
    EXPECT_FALSE(applied(assembler.apply({.tick = 66, .baseline = 1})));
    EXPECT_TRUE(applied(assembler.apply({.tick = 66, .baseline = 2})));
}

}  // namespace
}  // namespace zav::protocol
