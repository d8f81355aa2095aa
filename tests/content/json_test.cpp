/*
 * Pins the exact text that canonical_json gives for floating-point numbers, strings and lists of
 * strings.
 */
#include "content/json.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zav::content {
namespace {

TEST(CanonicalJson, SinglePrecision) {
    // The digits are the fewest that read back as the same f32, so 123456789 turns into
    // 123456790.0. What JSON cannot express becomes null.
    const std::pair<f32, const char*> cases[] = {
        {0.0F, "0.0"},
        {-0.0F, "-0.0"},
        {0.3F, "0.3"},
        {-4.0F, "-4.0"},
        {123.456F, "123.456"},
        {1.0F / 3, "0.33333334"},
        {123456789.0F, "123456790.0"},
        {1e12F, "1000000000000.0"},
        {1e13F, "1e+13"},
        {1e-6F, "0.000001"},
        {1.5e-7F, "1.5e-7"},
        {3.4028235e38F, "3.4028235e+38"},
        {NAN, "null"},
        {-INFINITY, "null"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(canonical_json(value), text);
}

TEST(CanonicalJson, DoublePrecision) {
    // Doubles change to exponents at other sizes: 1e-6 has one here but not in single precision,
    // and 1e15 is still written out.
    const std::pair<f64, const char*> cases[] = {
        {48, "48.0"},
        {1.0 / 3, "0.3333333333333333"},
        {1e15, "1000000000000000.0"},
        {2.5e16, "2.5e+16"},
        {1e-5, "0.00001"},
        {1e-6, "1e-6"},
        {-5e-324, "-5e-324"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(canonical_json(value), text);
}

TEST(CanonicalJson, EscapesOnlyQuotesBackslashesAndControlBytes) {
    // 0x7F and the UTF-8 bytes of ç pass through as they are.
    EXPECT_EQ(canonical_json(std::string("\"\\\b\t\n\f\r\x0B\x1F/\x7Fç")),
              "\"\\\"\\\\\\b\\t\\n\\f\\r\\u000b\\u001f/\x7Fç\"");
    EXPECT_EQ(canonical_json(std::vector<std::string>{"[", "{", ""}), R"(["[","{",""])");
}

}  // namespace
}  // namespace zav::content
