#include "engine/constant.hpp"

#include <unordered_map>

#include "engine/values.hpp"

namespace zav::engine {
namespace {

using Location = std::pair<const char*, size_t>;

struct HashOfAddress {
    size_t operator()(const Location& location) const noexcept { return std::hash<const char*>()(location.first); }
};

using Cache = std::unordered_map<Location, Variant, HashOfAddress>;

/// Never left to a destructor at exit, when the engine is gone.
Cache* cache = nullptr;

}  // namespace

const void* Constant::variant() const {
    if (!cache) cache = new Cache;
    return &cache->try_emplace({text_.data(), text_.size()}, text_).first->second;
}

void Constant::release_all() {
    delete std::exchange(cache, nullptr);
}

}  // namespace zav::engine
