#pragma once

#include <set>
#include <string_view>
#include <variant>
#include <vector>

// For tests that have to show every alternative of a variant, so that a new one cannot pass them unseen.

namespace zav::test {

/// The names of the alternatives of `Variant`, each a record, whose index `seen` lacks.
template <class Variant>
std::vector<std::string_view> unseen_alternatives(const std::set<size_t>& seen) {
    std::vector<std::string_view> unseen;
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((seen.contains(I) ? void() : unseen.push_back(std::variant_alternative_t<I, Variant>::RECORD_NAME)), ...);
    }(std::make_index_sequence<std::variant_size_v<Variant>>{});
    return unseen;
}

}  // namespace zav::test
