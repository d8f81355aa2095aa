/*
 * Checks how raw script input becomes the whole numbers of an input record, and how frame times
 * become ticks.
 */
#include "client/input.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zav::client {
namespace {

TEST(Input, IsQuantisedWhateverTheScriptPasses) {
    constexpr f32 PI = 3.14159265F;
    // Moves longer than 1 are shortened to 1, then scaled by 127. A full turn is 65536, so -PI / 2
    // wraps to 49152.
    const std::tuple<f32, f32, f32, protocol::InputRecord> cases[] = {
        {3, 4, PI, {0, 76, 102, 32768}},  {0.5F, -0.5F, -PI / 2, {0, 64, -64, 49152}},
        {-3, 0, 2 * PI, {0, -127, 0, 0}}, {1, 1, -1e-9F, {0, 90, 90, 0}},
        {NAN, -5, NAN, {0, 0, -127, 0}},  {INFINITY, 1, INFINITY, {}},
    };
    for (const auto& [x, z, yaw, expected] : cases) {
        protocol::InputRecord input;
        set_motion(input, x, z, yaw);
        EXPECT_EQ(input, expected) << x << ' ' << z << ' ' << yaw;
    }
}

TEST(TickAccumulator, MakesUpForAStallOnlySoFar) {
    TickAccumulator ticks;
    EXPECT_EQ(ticks.advance(1, 30, 0.25), 7);
    EXPECT_EQ(ticks.advance(0.02, 30, 0.25), 1);
    // Negative time is owed: these -3 ticks cancel the 3 of the next call.
    EXPECT_EQ(ticks.advance(-0.1, 30, 0.25), 0);
    EXPECT_EQ(ticks.advance(0.1, 30, 0.25), 0);
    EXPECT_EQ(ticks.advance(std::nan(""), 30, 0.25), 7);
}

}  // namespace
}  // namespace zav::client
