#pragma once

namespace zav {

/// The value that a map holds under `key`, or null.
template <class Map>
auto* find(Map& map, const auto& key) {
    const auto entry = map.find(key);
    return entry == map.end() ? nullptr : &entry->second;
}

}  // namespace zav
