#pragma once

#include <string>
#include <vector>

#include "base/types.hpp"

namespace zav::test {

/// The engine's type numbers.
enum class Kind : i32 {
    Nil = 0,
    Bool = 1,
    Int = 2,
    Float = 3,
    String = 4,
    Vector2 = 5,
    Vector2i = 6,
    Vector3 = 9,
    Color = 20,
    StringName = 21,
    NodePath = 22,
    Object = 24,
    Dictionary = 27,
    Array = 28,
    PackedInt32Array = 30,
    PackedVector2Array = 35,
    PackedVector3Array = 36,
    PackedColorArray = 37,
};

std::string name_of(Kind kind);

/// A value as a script holds it: plain data, of which each kind uses what it needs.
struct Value {
    Value() = default;
    Value(bool flag) : kind(Kind::Bool), integer(flag) {}
    Value(std::integral auto whole) : kind(Kind::Int), integer(static_cast<i64>(whole)) {}
    Value(std::floating_point auto real) : kind(Kind::Float), number(real) {}
    Value(std::string string, Kind as = Kind::String) : kind(as), text(std::move(string)) {}
    Value(const char* string) : Value(std::string(string)) {}
    explicit Value(Kind of, std::vector<f32> components = {}) : kind(of), floats(std::move(components)) {}

    /// Mono samples on both channels.
    static Value stereo(std::span<const f32> samples);

    /// An entry of a Dictionary.
    const Value& operator[](const std::string& key) const;

    /// Much as a script would print it, with 1 and 1.0 told apart. Floats have seven digits.
    std::string show() const;

    Kind kind = Kind::Nil;
    i64 integer = 0;
    f64 number = 0;
    std::string text;               // also an Object's class
    std::vector<f32> floats;        // of vectors and colours, packed or not
    std::vector<i32> ints;          // of a Vector2i or PackedInt32Array
    std::vector<std::string> keys;  // of a Dictionary
    std::vector<Value> items;       // of an Array or Dictionary, or a mesh's surface arrays
    Kind element_kind = Kind::Nil;  // of a typed Array
};

}  // namespace zav::test
