#pragma once

#include "engine/values.hpp"

// Arguments on their way in and results on their way out. A "slot" is the address of a live value in the engine's
// representation, in which every float is a double.

namespace zav::engine {

void require_argument_count(i64 given, size_t wanted);

/// Throws unless the engine converts the Variant to `wanted` without being told to.
void require_convertible(const void* variant, Type wanted, size_t position);

template <class T>
T from_slot(const void* slot) {
    if constexpr (std::same_as<T, std::string>) {
        return to_utf8(slot);
    } else if constexpr (std::same_as<T, bool>) {
        return *static_cast<const Bool8*>(slot) != 0;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return static_cast<T>(*static_cast<const Native<T>*>(slot));
    } else {
        return T([slot](void* raw) { api.of(T::TYPE).copy(raw, &slot); });
    }
}

template <class T>
T from_variant(const void* variant, size_t position) {
    constexpr Type TYPE = TYPE_OF<Native<T>>;
    require_convertible(variant, TYPE, position);
    const auto convert = [variant](void* raw) { api.of(TYPE).from_variant(raw, variant); };
    if constexpr (std::is_arithmetic_v<T>) {
        Native<T> native{};
        convert(&native);
        return from_slot<T>(&native);
    } else {
        const Native<T> native(convert);
        return from_slot<T>(&native);
    }
}

template <class T>
void to_slot(void* slot, T value) {
    if constexpr (std::is_trivially_copyable_v<Native<T>>) {
        *static_cast<Native<T>*>(slot) = to_native(value);
    } else {
        to_native(std::move(value)).move_into(slot);
    }
}

template <class T>
Variant to_variant(T value) {
    if constexpr (TYPE_OF<Native<T>> == Type::Object) {
        if (!value) return {};
    }
    return Variant(std::move(value));
}

}  // namespace zav::engine
