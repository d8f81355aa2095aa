#pragma once

#include <tl/expected.hpp>

#include <string>
#include <type_traits>
#include <utility>

namespace zav {

/// A value or the reason there is none. The default reason is a line of text for the game's scripts.
template <class T, class Error = std::string>
using Result = tl::expected<T, Error>;

template <class Error>
auto failure(Error&& error) {
    return tl::unexpected<std::decay_t<Error>>(std::forward<Error>(error));
}

}  // namespace zav
