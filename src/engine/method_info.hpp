#pragma once

#include <span>

#include "engine/call_guard.hpp"
#include "engine/values.hpp"

namespace zav::engine {

/// How a parameter or result is declared to the engine.
struct Declaration {
    const char* name = "";
    Type type = Type::Nil;
    Metadata metadata = Metadata::None;
    Hint hint = Hint::None;
    const char* hint_string = "";
};

template <class T>
constexpr Declaration declare(const char* name = "") {
    static_assert(!std::integral<T> || std::same_as<T, i64> || std::same_as<T, bool>, "a script's int has 64 bits");
    Declaration declaration{name, TYPE_OF<Native<T>>};
    if (std::same_as<T, i64>) declaration.metadata = Metadata::Int64;
    if (std::same_as<T, f32>) declaration.metadata = Metadata::Float;
    if (std::same_as<T, f64>) declaration.metadata = Metadata::Double;
    if constexpr (requires { T::HINT; }) {
        declaration.hint = T::HINT;
        declaration.hint_string = T::HINT_STRING;
    }
    return declaration;
}

struct MethodDescription {
    MethodCallContext identity;
    MethodFlags flags;
    VariantCall call;
    PointerCall ptrcall;
    std::optional<Declaration> result;
    std::span<const Declaration> parameters;
};

void register_method(const MethodDescription& method);

}  // namespace zav::engine
