/*
 * Checks the single movement step that turns a body, an input and a context into the next body.
 * The fixture starts from a flat region 3 m high, and tests replace its chunks or change load and
 * balance before taking one step of 0.1 s. They cover speed, slopes, blocked chunks, obstacles and
 * values that are not finite. The last test runs thousands of steps and compares a checksum of
 * their bits.
 */
#include "sim-core/movement.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "support/world.hpp"

namespace zav::sim {
namespace {

using protocol::BUTTON_CLIMB;
using protocol::BUTTON_SPRINT;

class Movement : public testing::Test {
protected:
    /// Makes the origin chunk 3 m high at x = 10, rising by `slope` towards +x.
    void lay_ground(int slope, std::vector<worldgen::Decor> decor = {}) {
        // Raw heights count twentieths of a metre from 2000, so 2060 is 3 m, and 20 more per metre
        // of x is a slope of 1, or 45 degrees.
        auto chunk = test::make_chunk({0, 0}, [&](int x, int) { return 2060 + 20 * slope * (x - 10); });
        chunk.decor = std::move(decor);
        region.set_chunk(std::make_shared<worldgen::ChunkData>(chunk));
    }

    /// One step of a tenth of a second.
    BodyState go(GroundPoint from, i8 x, i8 z, u16 buttons = 0) const {
        return step({{from.x, 0, from.z}}, {.move_x = x, .move_z = z, .buttons = buttons}, context, 0.1F);
    }

    // Ten steps make a second, so ten times the distance along x is the speed in metres per
    // second.
    f64 speed(i8 x, u16 buttons = 0) const { return 10 * std::abs(go({10, 10}, x, 0, buttons).position.x - 10); }

    Region region = Region::flat();
    content::MovementBalance balance = test::test_content()->balance.movement;
    // Members are built in the order of declaration, so this has to stay below the two it takes.
    // Tests change the region afterwards and expect the next step to see it.
    MoveContext context{region, balance};
};

TEST_F(Movement, SpeedFollowsStickSprintAndLoad) {
    EXPECT_EQ(go({10, 10}, 6, 0), (BodyState{{10, 3, 10}}));  // within the stick's dead zone
    struct Case {
        const char* what;
        i8 stick;
        u16 buttons;
        f32 carry_kg;
        bool carrying;  // another player
        f64 speed;
        bool sprinting;
    };
    // The slowing from load and from a carried player multiply. 500 kg stops at the floor of 0.45
    // and the player adds 0.6, so 3.4 * 0.45 * 0.6 = 0.918. A stick of -128 is no faster than one
    // of 127.
    const Case cases[] = {
        {"walking", -128, 0, 0, false, 3.4, false},
        {"sprinting", 127, BUTTON_SPRINT, 0, false, 5.6, true},
        {"too laden to sprint", 127, BUTTON_SPRINT, 20, false, 3.4 * 0.6, false},
        {"slowed no further than the least", 127, 0, 500, true, 3.4 * 0.45 * 0.6, false},
        {"no sprinting with a player on the back", 127, BUTTON_SPRINT, 0, true, 3.4 * 0.6, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        context.carry_kg = each.carry_kg;
        context.carrying = each.carrying;
        EXPECT_NEAR(speed(each.stick, each.buttons), each.speed, 1e-4);
        EXPECT_EQ(go({10, 10}, each.stick, 0, each.buttons).sprinting, each.sprinting);
    }
}

TEST_F(Movement, SlopesAreWalkedClimbedOrRefused) {
    // Slope limits are tangents: the walking limit of 0.7813 is 38 degrees. A slope of 1 therefore
    // needs the climb button uphill, and a slope of 2, about 63 degrees, is refused even with it.
    lay_ground(1);
    EXPECT_NEAR(speed(-127), 3.4, 1e-4);
    EXPECT_FALSE(go({10, 10}, 127, 0).moving);
    EXPECT_NEAR(speed(127, BUTTON_CLIMB), 1.3, 1e-4);
    const BodyState climber = go({10, 10}, 127, 0, BUTTON_CLIMB | BUTTON_SPRINT);
    EXPECT_TRUE(climber.climbing && !climber.sprinting);
    // The ground at x = 7.5 is 0.5 m high, and this step would end at 7.16, only 0.16 m up.
    EXPECT_FALSE(go({7.5F, 10}, -127, 0).moving);  // into the fog sea
    EXPECT_NEAR(context.max_walk_slope, 0.7813, 1e-4);
    lay_ground(2);
    EXPECT_FALSE(go({10, 10}, 127, 0, BUTTON_CLIMB).moving);
    EXPECT_NEAR(MoveContext(region, balance, {.climb_slope_bonus_deg = 25}).max_climb_slope, 5.671,
                1e-3);  // 80 degrees
}

TEST_F(Movement, SlidesAlongABlockedChunk) {
    auto wall = test::make_chunk({1, 0}, [](int, int) { return 2060; });
    wall.flags = worldgen::CHUNK_BLOCKED;
    region.set_chunk(std::make_shared<worldgen::ChunkData>(wall));
    const Position slid = go({63.9F, 10}, 127, 127).position;
    EXPECT_EQ(slid.x, 63.9F);
    // On a diagonal the 0.34 m of a step are shared, 0.34 / sqrt(2) = 0.2404 on each axis. The x
    // part would cross the border at 64 and is dropped, the z part stays.
    EXPECT_NEAR(slid.z, 10.2404, 1e-4);

    lay_ground(0, {{.x = 63, .z = 10, .radius = 1}});  // its push would end in the wall
    // The step ends at 63.2 + 0.34 = 63.54. Getting clear of the obstacle would take x = 63 + 1 +
    // 0.35 = 64.35, inside the blocked chunk, so the push is not applied.
    EXPECT_NEAR(go({63.2F, 10}, 127, 0).position.x, 63.54, 1e-4);
}

TEST_F(Movement, ObstaclesPushOut) {
    const f32 ahead = go({10, 10}, 0, 127).position.z;
    // Decor of radius 0 is no obstacle. Otherwise the body's own radius of 0.35 would push it
    // away.
    lay_ground(0, {{.x = 10, .z = ahead, .radius = 0}});
    EXPECT_EQ(go({10, 10}, 0, 127).position, (Position{10, 3, ahead}));
    // The body ends exactly on the centre, where no direction is given, and goes towards +x by 1 +
    // 0.35. Two hundred obstacles in one spot push no further than one.
    lay_ground(0, std::vector<worldgen::Decor>(200, {.x = 10, .z = ahead, .radius = 1}));
    EXPECT_EQ(go({10, 10}, 0, 127).position, (Position{11.35F, 3, ahead}));
}

TEST_F(Movement, OnePushCanLeadIntoAnotherObstacle) {
    const f32 ahead = go({10, 10}, 0, 127).position.z;
    // The first obstacle pushes to 9.9 + 1.35 = 11.25. That is inside the second, which reaches
    // 0.65 + 0.35 = 1 around x = 12, so the body goes back to 11.
    lay_ground(0, {{.x = 9.9F, .z = ahead, .radius = 1}, {.x = 12, .z = ahead, .radius = 0.65F}});
    EXPECT_NEAR(go({10, 10}, 0, 127).position.x, 11, 1e-4);
}

TEST_F(Movement, AnObstacleReachesAcrossAChunkBorder) {
    // The large obstacle belongs to the origin chunk but reaches x = 60 + 10 + 0.35 = 70.35, while
    // the body walks in the chunk that begins at 64.
    lay_ground(0, {{.x = 30, .z = 30, .radius = 0.1F}, {.x = 60, .z = 10, .radius = 10}});
    EXPECT_NEAR(go({70.5F, 10}, -127, 0).position.x, 70.35, 1e-4);
}

TEST_F(Movement, StrangeValuesDoNoHarm) {
    for (const f32 strange : {NAN, 2.0F}) {
        // A least multiplier that is not a number, or is above 1, must not change the speed of
        // someone without a load.
        balance.min_speed_mult = strange;
        EXPECT_NEAR(speed(127), 3.4, 1e-4);
    }
    for (const f32 far : {NAN, INFINITY, -3e38F}) EXPECT_FALSE(go({far, 10}, 127, 127).moving);
    context.carry_kg = NAN;
    EXPECT_FALSE(go({10, 10}, 127, 0).moving);
}

// The checksum is from a separate model that rounds after every single operation. If it changes, the servers'
// results no longer match ours.
TEST_F(Movement, ALongWalkIsExactToTheBit) {
    region = test::hilly_region({0, 0}, 1);
    context.max_walk_slope = 0.2F;  // so that these hills need sliding and climbing
    context.modifiers = {.climb_speed_mult = 1.4F, .carry_slow_mult = 0.75F};
    std::minstd_rand random(7);
    protocol::InputRecord input;
    BodyState body;
    u64 checksum = 0;
    for (int tick = 0; tick < 20'000; ++tick) {
        if (tick % 40 == 0) {
            // Braces evaluate their entries from left to right, which fixes the field each random
            // draw goes to. Any draw added, removed or moved changes the walk and with it the
            // checksum.
            input = {0, static_cast<i8>(random()), static_cast<i8>(random()), 0, static_cast<u16>(random())};
            context.carry_kg = static_cast<f32>(random() % 400) / 10;
            context.carrying = random() % 8 == 0;
        }
        body = step(body, input, context, 1.0F / 30);
        for (const f32 value : {body.position.x, body.position.y, body.position.z}) {
            // The bits are compared, not the values, so a difference in the last place of one
            // coordinate is enough to fail.
            checksum = checksum * 31 + std::bit_cast<u32>(value);
        }
        checksum += body.sprinting + 2 * body.climbing + 4 * body.moving;
    }
    EXPECT_EQ(checksum, 295378518488284170U);
}

}  // namespace
}  // namespace zav::sim
