#pragma once

#include "base/types.hpp"

// The engine's plain value types, as a single-precision build lays them out. They need no engine to be used.

namespace zav::engine {

struct Vector2 {
    f32 x = 0;
    f32 y = 0;
};

struct Vector2i {
    i32 x = 0;
    i32 y = 0;
};

struct Vector3 {
    f32 x = 0;
    f32 y = 0;
    f32 z = 0;
};

struct Color {
    f32 r = 0;
    f32 g = 0;
    f32 b = 0;
    f32 a = 1;
};

}  // namespace zav::engine
