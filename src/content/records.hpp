#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/record.hpp"

// What all content records have in common. A field must be given in the file unless it is a `std::optional` or is
// named in the record's `DEFAULTED` list. Names, order and numeric widths all enter the content hash.

namespace zav::content {

/// Records by id. Every walk, and so every message and the content hash, follows the byte order of the ids.
template <class T>
using IdMap = std::map<std::string, T, std::less<>>;

template <class T>
using Pair = std::array<T, 2>;

}  // namespace zav::content
