/*
 * Turns script values into text and gives them a few conveniences for tests. `show` works through
 * nested items first and then wraps them according to the kind, so two values can be compared or
 * printed as one string. It takes type names from `name_of`, which serves typed arrays and vectors
 * alike.
 */
#include "support/engine/value.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace zav::test {

// `Nil` reads as "Variant" because a method's parameter or result of that kind accepts any value.
// A number outside the table throws `std::out_of_range`.
std::string name_of(Kind kind) {
    using enum Kind;
    static const std::map<Kind, std::string> names = {{Nil, "Variant"},
                                                      {Bool, "bool"},
                                                      {Int, "int"},
                                                      {Float, "float"},
                                                      {String, "String"},
                                                      {Vector2, "Vector2"},
                                                      {Vector2i, "Vector2i"},
                                                      {Vector3, "Vector3"},
                                                      {Color, "Color"},
                                                      {StringName, "StringName"},
                                                      {NodePath, "NodePath"},
                                                      {Object, "Object"},
                                                      {Dictionary, "Dictionary"},
                                                      {Array, "Array"},
                                                      {PackedInt32Array, "PackedInt32Array"},
                                                      {PackedVector2Array, "PackedVector2Array"},
                                                      {PackedVector3Array, "PackedVector3Array"},
                                                      {PackedColorArray, "PackedColorArray"}};
    return names.at(kind);
}

Value Value::stereo(std::span<const f32> samples) {
    Value frames(Kind::PackedVector2Array);
    // Each sample is inserted twice, as x and y of one frame: 0.5, -1 becomes 0.5, 0.5, -1, -1,
    // which is two frames.
    for (const f32 sample : samples) frames.floats.insert(frames.floats.end(), 2, sample);
    return frames;
}

const Value& Value::operator[](const std::string& key) const {
    // `items` runs parallel to `keys`. For a missing key the index is one past the last, and `at`
    // throws.
    return items.at(std::ranges::find(keys, key) - keys.begin());
}

std::string Value::show() const {
    std::vector<std::string> parts;
    // Only a Dictionary has keys; the items of an Array are shown bare.
    for (size_t i = 0; i < items.size(); ++i) parts.push_back((keys.empty() ? "" : keys[i] + ": ") + items[i].show());
    switch (kind) {
        case Kind::Nil: return "null";
        case Kind::Bool: return integer ? "true" : "false";
        case Kind::Int: return std::to_string(integer);
        case Kind::Float: {
            const std::string digits = fmt::format("{:.7g}", number);
            // 1.0 prints as "1" and gets ".0" to differ from an Int. "0.5", "1e+10", "nan" and
            // "inf" already contain one of the three characters and stay as they are.
            return digits.find_first_of(".en") == digits.npos ? digits + ".0" : digits;
        }
        case Kind::String: return "'" + text + "'";
        case Kind::Object: return "<" + text + ">";
        case Kind::Dictionary: return fmt::format("{{{}}}", fmt::join(parts, ", "));
        case Kind::Array:
            // An untyped Array shows as "[1, 2]", one typed as Int as "int[1, 2]".
            return fmt::format("{}[{}]", element_kind == Kind::Nil ? "" : name_of(element_kind),
                               fmt::join(parts, ", "));
        // A value fills either `floats` or `ints`, so one of the two lists is empty and no
        // separator is needed between them: "Vector2(1, 2.5)".
        default: return fmt::format("{}({:.7g}{})", name_of(kind), fmt::join(floats, ", "), fmt::join(ints, ", "));
    }
}

}  // namespace zav::test
