#pragma once

#include <functional>
#include <optional>
#include <ranges>
#include <span>
#include <string>

#include "engine/constant.hpp"
#include "engine/math.hpp"
#include "engine/opaque.hpp"

namespace zav::engine {

class String : public Opaque<Type::String, 8> {
public:
    using Opaque::Opaque;
    explicit String(std::string_view utf8);
};

/// The text of the live String at `string`.
std::string to_utf8(const void* string);

class StringName : public Opaque<Type::StringName, 8> {
public:
    explicit StringName(const char* name)
        : Opaque([name](void* raw) { api.string_name_new_with_utf8_chars(raw, name); }) {}
};

/// The type number of a value in the engine's own representation.
template <class Native>
constexpr Type TYPE_OF = Native::TYPE;
template <>
inline constexpr Type TYPE_OF<bool> = Type::Bool;
template <>
inline constexpr Type TYPE_OF<i64> = Type::Int;
template <>
inline constexpr Type TYPE_OF<f64> = Type::Float;
template <>
inline constexpr Type TYPE_OF<Vector2> = Type::Vector2;
template <>
inline constexpr Type TYPE_OF<Vector2i> = Type::Vector2i;
template <>
inline constexpr Type TYPE_OF<Vector3> = Type::Vector3;
template <>
inline constexpr Type TYPE_OF<Color> = Type::Color;

/// A C++ value in the engine's representation: numbers widen to 64 bits, text becomes a String, the rest already is.
template <class T>
decltype(auto) to_native(T&& value) {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::integral<Plain> && !std::same_as<Plain, bool>) {
        return static_cast<i64>(value);
    } else if constexpr (std::floating_point<Plain>) {
        return static_cast<f64>(value);
    } else if constexpr (std::convertible_to<T, std::string_view>) {
        return String(std::string_view(value));
    } else {
        return std::forward<T>(value);
    }
}

template <class T>
using Native = std::remove_cvref_t<decltype(to_native(std::declval<T>()))>;

class Variant : public Opaque<Type::Nil, 24> {
public:
    Variant() : Opaque(api.variant_new_nil) {}

    explicit Variant(Constant text) : Opaque([text](void* raw) { api.variant_new_copy(raw, text.variant()); }) {}

    template <class T>
    explicit Variant(const T& value)
        : Opaque([&value](void* raw) {
              const auto& native = to_native(value);
              api.of(TYPE_OF<Native<T>>).to_variant(raw, &native);
          }) {}
};

class Dictionary : public Opaque<Type::Dictionary, 8> {
public:
    /// A new key goes last; one that is there keeps its place.
    Dictionary& set(Constant key, const auto& value) & { return put(key.variant(), Variant(value)); }
    Dictionary&& set(Constant key, const auto& value) && { return std::move(set(key, value)); }

    /// For a key that is data.
    void set_text_key(std::string_view key, const auto& value) {
        const Variant text(key);
        put(&text, Variant(value));
    }

private:
    Dictionary& put(const void* key, Variant value) {
        std::move(value).move_into(api.dictionary_operator_index(this, key));
        return *this;
    }
};

size_t size_of(Type type, const void* array);

/// Throws if the engine has no memory for it.
void resize(Type type, void* array, size_t size);

class Array : public Opaque<Type::Array, 8> {
public:
    Array() = default;

    /// Of that many nils.
    explicit Array(size_t size) { resize(TYPE, this, size); }

    /// Of `convert(item)` for each item.
    template <std::ranges::sized_range Items, class Convert = std::identity>
    explicit Array(const Items& items, Convert convert = {}) {
        fill(items, convert);
    }

    void set(size_t index, const auto& value) {
        Variant(value).move_into(api.of(TYPE).element(this, static_cast<i64>(index)));
    }

protected:
    void fill(const auto& items, auto convert) {
        resize(TYPE, this, std::ranges::size(items));
        for (size_t index = 0; const auto& item : items) set(index++, convert(item));
    }
};

/// An `Array[Vector2i]`.
class Vector2iArray : public Array {
public:
    static constexpr Hint HINT = Hint::ArrayType;
    static constexpr const char* HINT_STRING = "Vector2i";

    explicit Vector2iArray(std::span<const Vector2i> items);
};

template <class T, Type KIND>
class PackedArray : public Opaque<KIND, 16> {
public:
    using Opaque<KIND, 16>::Opaque;

    /// The elements are left for the caller to write.
    explicit PackedArray(size_t size) { resize(KIND, this, size); }

    std::span<const T> view() const {
        const size_t count = size_of(KIND, this);
        return {count > 0 ? static_cast<const T*>(api.of(KIND).const_element(this, 0)) : nullptr, count};
    }

    std::span<T> edit() {
        const size_t count = size_of(KIND, this);
        return {count > 0 ? static_cast<T*>(api.of(KIND).element(this, 0)) : nullptr, count};
    }
};

using PackedInt32Array = PackedArray<i32, Type::PackedInt32Array>;
using PackedVector2Array = PackedArray<Vector2, Type::PackedVector2Array>;
using PackedVector3Array = PackedArray<Vector3, Type::PackedVector3Array>;
using PackedColorArray = PackedArray<Color, Type::PackedColorArray>;

/// What the engine's own parser makes of a text such as "#5b6b6e".
std::optional<Color> parse_html_color(std::string_view text);

}  // namespace zav::engine
