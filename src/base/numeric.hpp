#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace zav {

constexpr float FULL_TURN = 6.2831855F;  // radians

/// Truncates towards zero. A value out of range gives the nearest bound and NaN gives 0, where a plain cast would be
/// undefined.
template <std::integral To, std::floating_point From>
To saturate(From value) {
    using Limits = std::numeric_limits<To>;
    if (std::isnan(value)) return 0;
    if (value <= static_cast<From>(Limits::min())) return Limits::min();
    if (value >= static_cast<From>(Limits::max())) return Limits::max();
    return static_cast<To>(value);
}

/// `std::clamp` with every case defined: a NaN value stays NaN, a NaN bound is no bound, and `high` wins over `low`.
template <std::floating_point T>
constexpr T limit(T value, T low, T high) {
    if (value < low) value = low;
    return value > high ? high : value;
}

/// Exactly these three operations in this order, which `std::lerp` does not promise.
template <std::floating_point T>
constexpr T mix(T from, T to, T fraction) {
    return from + (to - from) * fraction;
}

}  // namespace zav
