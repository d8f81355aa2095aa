#pragma once

#include <chrono>

namespace zav {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

}  // namespace zav
