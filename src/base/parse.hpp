#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace zav {

/// Nothing unless all of `digits` is one number that fits a `T`. It takes no sign, prefix or white space.
template <std::unsigned_integral T>
std::optional<T> parse_unsigned(std::string_view digits, int base = 10) {
    T value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace zav
