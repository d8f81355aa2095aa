#pragma once

#include <utility>
#include <variant>

namespace zav {

template <class... Cases>
struct Overloads : Cases... {
    using Cases::operator()...;
};

template <class... Cases>
Overloads(Cases...) -> Overloads<Cases...>;

/// Calls the one of `cases` that takes the variant's current alternative.
template <class Variant, class... Cases>
decltype(auto) match(Variant&& variant, Cases... cases) {
    return std::visit(Overloads{std::move(cases)...}, std::forward<Variant>(variant));
}

}  // namespace zav
