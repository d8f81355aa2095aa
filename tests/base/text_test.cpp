/*
 * Checks UTF-8 in both directions, its refusal of malformed text, and BLAKE3 together with its hex
 * form.
 */
#include <gtest/gtest.h>

#include "base/blake3.hpp"
#include "base/hex.hpp"
#include "base/utf8.hpp"

namespace zav {
namespace {

TEST(Utf8, ReadsAndWritesEveryLength) {
    // One, two, three and four bytes long; the last is the highest code point.
    const std::string text = "aş€😀\U0010FFFF";
    EXPECT_TRUE(is_valid_utf8(text));
    EXPECT_EQ(decode_utf8(text), U"aş€😀\U0010FFFF");
    std::string written;
    for (const char32_t character : decode_utf8(text)) written += encode_utf8(character);
    EXPECT_EQ(written, text);
}

TEST(Utf8, RefusesMalformedSequences) {
    // Among them are stray and missing continuation bytes, overlong forms, a surrogate, and a
    // value just above U+10FFFF.
    for (const char* text : {"\x80", "\xC5", "\xC5z", "\xC0\x80", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                             "\xF8\x88\x80\x80\x80", "ok\xE2\x82"}) {
        EXPECT_FALSE(is_valid_utf8(text)) << to_hex(bytes_of(text));
    }
}

TEST(Blake3, MatchesThePublishedDigestOfNothing) {
    EXPECT_EQ(to_hex(blake3(bytes_of(""))), "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
}

}  // namespace
}  // namespace zav
