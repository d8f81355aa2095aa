/*
 * Pins down the compact column encoding from both sides: fixed values against known bytes, headers
 * that the reader takes though the writer does not choose them, malformed input that must decode
 * to nothing, and random values that must read back. Integer columns go out as a header, sometimes
 * a minimum, and narrowed offsets, which can form a byte column of their own.
 */
#include "protocol/columns.hpp"

#include <gtest/gtest.h>

#include <random>

#include "protocol/expedition.hpp"
#include "protocol/snapshot.hpp"
#include "support/hex_literal.hpp"

namespace zav::protocol {
namespace {

using std::vector;
using test::hex;

template <class T>
void expect_bytes(const T& value, const std::string& bytes) {
    EXPECT_EQ(to_hex(encode(value)), to_hex(hex(bytes)));
    EXPECT_EQ(decode<T>(hex(bytes)), value) << bytes;
}

TEST(Columns, KnownBytes) {
    // Three levels go five to a byte in base 3, first value lowest: 0 + 1*3 + 2*9 + 1*27 + 0*81 =
    // 48, hex 30. The last two make 2 + 2*3 = 8.
    expect_bytes(Bytes{0, 1, 2, 1, 0, 2, 2}, "07 08 30 08");
    // With six values the minimum C8 is taken off and the offsets 0 1 2 3 fill E4 at two bits
    // each. With only five, as below, the bytes stay raw after header 00.
    expect_bytes(Bytes{200, 201, 202, 203, 200, 201}, "06 05 C8 E4 04");
    expect_bytes(Bytes{200, 201, 202, 203, 200}, "05 00 C8 C9 CA CB C8");
    expect_bytes(vector<i8>{-1, 0, 1, -1, 0, 1}, "06 07 FF 66 02");
    expect_bytes(vector<i8>{127, 127, 0, -127}, "04 00 7F 7F 00 81");
    expect_bytes(u16{2}, "02 00");
    expect_bytes(vector<u16>{2, 3}, "02 02 02 03");
    expect_bytes(u32{3}, "04 03");
    // Header 03 brings a four-byte minimum, 1000. The offsets 0 to 5 are a nested byte column in
    // base 6: 0 + 1*6 + 2*36 = 78, hex 4E.
    expect_bytes(vector<u32>{1000, 1001, 1002, 1003, 1004, 1005}, "06 03 E8 03 00 00 04 4E CF");
    expect_bytes(u64{0}, "06 00");
    expect_bytes(u64{1234}, "04 D2 04");
    expect_bytes(u64{70000}, "02 70 11 01 00");
    expect_bytes(u64{1} << 40, "00 00 00 00 00 00 01 00 00");
    expect_bytes(vector<f32>{1.0F, -2.5F}, "02 00 00 80 00 00 20 3F C0");
    expect_bytes(
        vector<DiscoveryKind>{
            DiscoveryKind{2}, {}, DiscoveryKind{1}, DiscoveryKind{1}, DiscoveryKind{2}, DiscoveryKind{2}},
        "06 C8 02");
    expect_bytes(vector{EntityKind{3}, EntityKind{6}, EntityKind{0}}, "03 63 00");
    expect_bytes(vector<std::optional<u16>>{std::nullopt, 7, std::nullopt}, "03 02 07 00");
    // A length byte of FF points to a second column of 64-bit lengths, so 255 needs it as well as
    // 300.
    expect_bytes(vector<std::string>{"\"\"\"", std::string(300, '"'), "", std::string(255, '"')},
                 "04 | 00 03 FF 00 FF | 04 2C 01 FF 00 |" + std::string(2 * 558, '2'));
}

TEST(Columns, ReadsHeadersThatOurWriterNeverPicks) {
    // 255 is 3 + 0*6 + 1*36 + 1*216, and the surplus 216 is ignored.
    EXPECT_EQ(decode<Bytes>(hex("03 04 FF")), (Bytes{3, 0, 1}));
    EXPECT_EQ(decode<Bytes>(hex("03 00 00 00 00")), (Bytes{0, 0, 0}));
    EXPECT_EQ(decode<Bytes>(hex("03 09 FF FA")), (Bytes{255, 0, 255}));  // the minimum wraps; spare bits are ignored
    EXPECT_EQ(decode<Bytes>(hex("FF 06 01 2A")), Bytes{42});             // a short length in the long form
    EXPECT_EQ(decode<i32>(hex("01 FE FF FF FF 01 00")), -1);
    EXPECT_EQ(decode<u64>(hex("05 FF FF FF FF FF FF FF FF 03")), 2U);
    // The nested column's own minimum wraps at 256, before the outer one is added.
    EXPECT_EQ(decode<vector<u16>>(hex("03 01 00 01 09 FF 02")), (vector<u16>{511, 256, 511}));
}

TEST(Columns, RefusesMalformedInput) {
    // The headers 0B, 03, 05 and 07 here each lie just past the last one for 8, 16, 32 and 64
    // bits.
    EXPECT_FALSE(decode<Bytes>(hex("03 0B 00 00")));
    EXPECT_FALSE(decode<vector<u16>>(hex("02 03 00 00 00 00")));
    EXPECT_FALSE(decode<u32>(hex("05 00 00 00 00 00")));
    EXPECT_FALSE(decode<u64>(hex("07 00 00 00 00 00 00 00 00 00")));
    EXPECT_FALSE(decode<EntityKind>(hex("0C")));
    EXPECT_FALSE(decode<std::string>(hex("01 FF")));
    EXPECT_FALSE(decode<vector<std::string>>(hex("02 01 01 C5 9F")));  // valid as a whole, but cut inside a character
    // Lengths that no input could back, and two that add up to 2^64.
    EXPECT_FALSE(decode<vector<ChunkEntry>>(hex("FF 00 00 00 00 00 00 00 04 00 | 04 0A 00")));
    // Both lengths are 2^63. A sum that wrapped to 0 would match the empty rest of the input.
    EXPECT_FALSE(decode<vector<Bytes>>(hex("02 FF FF 00 | 00 00 00 00 00 00 00 80 | 00 00 00 00 00 00 00 80")));
}

template <class T>
void round_trip_every_range() {
    std::mt19937_64 random(1);
    for (const size_t count : {0, 1, 2, 3, 5, 6, 7, 9, 254, 255, 256}) {
        for (const u64 span : {1ULL, 2ULL, 3ULL, 4ULL, 6ULL, 16ULL, 256ULL, 1ULL << 16, 1ULL << 32, ~0ULL}) {
            // A base of ~0 makes the values straddle the type's wrap from maximum to zero.
            for (const u64 base : {u64{0}, ~u64{0}, random()}) {
                vector<T> values(count);
                for (T& value : values) value = static_cast<T>(base + random() % span);
                ASSERT_EQ(decode<vector<T>>(encode(values)), values);
            }
        }
    }
}

TEST(Columns, EveryWidthLevelAndCountReadsBack) {
    round_trip_every_range<u8>();
    round_trip_every_range<i8>();
    round_trip_every_range<u16>();
    round_trip_every_range<u32>();
    round_trip_every_range<i32>();
    round_trip_every_range<u64>();
}

}  // namespace
}  // namespace zav::protocol
