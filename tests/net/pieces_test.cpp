/*
 * Tests the small parts of the network code one by one, without sockets or threads: reading a pin,
 * cutting a byte stream into frames, tracking sent and acknowledged bytes, and estimating the
 * server's clock. Times are passed in as plain numbers, so the results are exact.
 */
#include <gtest/gtest.h>

#include "net/framing.hpp"
#include "net/pin.hpp"
#include "net/send_queue.hpp"
#include "net/time_sync.hpp"
#include "support/hex_literal.hpp"

namespace zav::net {
namespace {

using test::hex;

TEST(Pin, IsSixtyFourDigitsInsideAnyWhiteSpace) {
    const std::string zeros(60, '0');
    EXPECT_EQ(parse_pin("\u00A0\t aBCd" + zeros + "\r\n\u3000"), (Pin{0xAB, 0xCD}));
    // Each start is joined to 60 zeros. The first two give 63 and 65 digits; the signs, the x and
    // the inner blank give 64 characters that are not all digits. The letter in "ş00" takes two
    // bytes, which makes 64 bytes, while "İ000" makes 64 characters, so neither way of counting
    // may let them pass.
    for (const char* start : {"000", "00000", "+000", "-000", "0x00", "00 0", "ş00", "İ000"}) {
        EXPECT_FALSE(parse_pin(start + zeros)) << start;
    }
    EXPECT_FALSE(parse_pin(" "));
}

TEST(FrameReader, CutsFramesOutOfSingleBytes) {
    FrameReader reader;
    std::vector<Bytes> frames;
    // The length comes first, in four bytes with the lowest in front. A length of 0 is a frame
    // too, and differs from having no frame yet.
    for (const u8 byte : hex("02000000 AABB | 00000000 | 01000000 CC")) {
        reader.push({&byte, 1});
        while (const auto frame = reader.read_frame().value()) frames.emplace_back(frame->begin(), frame->end());
    }
    EXPECT_EQ(frames, (std::vector<Bytes>{{0xAA, 0xBB}, {}, {0xCC}}));
    EXPECT_TRUE(reader.finish());
}

TEST(SendQueue, HoldsBackWhatExceedsTheWindowUntilAcknowledged) {
    SendQueue queue(4);
    queue.push(Bytes{1, 2, 3});
    queue.push(Bytes{4, 5, 6});
    // Marks add up and are not totals. After 3 of the window's 4 bytes only the byte 04 may go;
    // acknowledging 4 makes room for the remaining two.
    queue.mark_sent(3);
    EXPECT_EQ(to_hex(queue.unsent()), "04");
    queue.mark_sent(1);
    EXPECT_TRUE(queue.unsent().empty());
    queue.mark_acknowledged(4);
    EXPECT_EQ(to_hex(queue.unsent()), "0506");
    queue.mark_sent(2);
    EXPECT_TRUE(queue.all_sent() && !queue.all_acknowledged());
    queue.mark_acknowledged(2);
    EXPECT_TRUE(queue.all_acknowledged());
}

TEST(TimeSync, CarriesTheFastestPongForward) {
    TimeSyncState sync(30);
    sync.add({.echo_ms = 1000, .server_tick = 500}, 1100);
    // The round trip took 100 ms, so the pong is taken to be 50 ms old: 1.5 ticks at 30 a second.
    EXPECT_EQ(sync.server_tick_at(1100), 501.5);
    sync.add({.echo_ms = 2000, .server_tick = 9999}, 2100);  // no faster, so the older one holds
    EXPECT_EQ(sync.server_tick_at(2100), 531.5);
    sync.set_tick_rate(60);
    // The new rate also applies to time already past: 1050 ms since the tick was 500 are 63 ticks
    // at 60 a second.
    EXPECT_EQ(sync.server_tick_at(2100), 563);
    sync.add({.echo_ms = 5000, .server_tick = 7}, 3000);  // from the future: a round trip of 0
    EXPECT_EQ(sync.server_tick_at(3000), 7);
}

TEST(TimeSync, AveragesTheFasterHalfOfSixteen) {
    TimeSyncState sync(30);
    for (const u64 rtt : {10, 50, 30, 20, 40}) sync.add({}, rtt);
    // An echo of 0 makes the time of arrival the round trip. Half of five is rounded up, so 10, 20
    // and 30 are averaged.
    EXPECT_EQ(sync.smoothed_rtt(), 20);
    for (int i = 0; i < 12; ++i) sync.add({}, 100);
    // Of 17 samples the oldest, 10, is gone. The faster eight of the other sixteen are 20 to 50
    // and four times 100, which gives 67.5.
    EXPECT_EQ(sync.smoothed_rtt(), (20 + 30 + 40 + 50 + 4 * 100) / 8.0);
}

}  // namespace
}  // namespace zav::net
