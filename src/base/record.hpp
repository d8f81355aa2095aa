#pragma once

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/types.hpp"

/// Makes a plain struct a record by listing its fields, once:
///
///     struct NearRule {
///         std::string feature;
///         f32 max_distance_m{};
///         ZAV_RECORD(NearRule, feature, max_distance_m);
///     };
///
/// The TOML reader, the JSON writer, the wire codec and the scripts' dictionaries all walk this list, so its names
/// and its order are part of those formats. So is the struct's own name: it is the type of an event for the scripts.
#define ZAV_RECORD(Type, ...)                                                                                   \
    static constexpr std::string_view RECORD_NAME = #Type;                                                      \
    static constexpr auto FIELD_NAMES = ::zav::detail::split<::zav::detail::count(#__VA_ARGS__)>(#__VA_ARGS__); \
    auto fields() {                                                                                             \
        return std::tie(__VA_ARGS__);                                                                           \
    }                                                                                                           \
    auto fields() const {                                                                                       \
        return std::tie(__VA_ARGS__);                                                                           \
    }                                                                                                           \
    bool operator==(const Type&) const = default

namespace zav {
namespace detail {

constexpr size_t count(std::string_view list) {
    return list.empty() ? 0 : std::count(list.begin(), list.end(), ',') + 1;
}

template <size_t N>
constexpr std::array<std::string_view, N> split(std::string_view list) {
    std::array<std::string_view, N> names;
    for (std::string_view& name : names) {
        list.remove_prefix(list.find_first_not_of(", "));
        name = list.substr(0, list.find(','));
        list.remove_prefix(name.size());
    }
    return names;
}

}  // namespace detail

template <class T>
concept Record = requires { T::FIELD_NAMES; };

/// Which field `for_each_field` is visiting, known at compile time.
template <Record R, size_t I>
struct Field {
    static constexpr size_t INDEX = I;
    static constexpr std::string_view NAME = R::FIELD_NAMES[I];
};

/// Calls `visit(Field, member)` for each field in the listed order.
template <Record R, class Visitor>
void for_each_field(R& record, Visitor&& visit) {
    [&]<size_t... I>(std::index_sequence<I...>) {
        (visit(Field<std::remove_const_t<R>, I>{}, std::get<I>(record.fields())), ...);
    }(std::make_index_sequence<R::FIELD_NAMES.size()>{});
}

/// An enumeration, numbered from 0, lists its texts in a function beside it:
///
///     constexpr auto enum_texts(AnchorKind) { return texts("anchor", "wonder"); }
template <class T>
concept Enumeration = std::is_enum_v<T> && requires(T value) { enum_texts(value); };

constexpr auto texts(auto... each) {
    return std::array{std::string_view(each)...};
}

template <Enumeration E>
constexpr auto ENUM_TEXTS = enum_texts(E{});

template <Enumeration E>
constexpr std::string_view enum_text(E value) {
    return ENUM_TEXTS<E>[static_cast<size_t>(value)];
}

}  // namespace zav
