#pragma once

#include "engine/methods.hpp"

namespace zav::client {

/// The scripts' read-only view of the content. If that failed to load, every method gives an empty value.
/// docs/api.md describes the methods.
class ZavContent {
public:
    static constexpr const char* CLASS_NAME = "ZavContent";
    static constexpr const char* BASE_CLASS = "RefCounted";
    static constexpr engine::Level LEVEL = engine::Level::Core;
    static void register_methods(engine::Methods<ZavContent> methods);

    static engine::Dictionary versions();
    static engine::Dictionary item(const std::string& id);
    static engine::Array recipes();
    static std::string anchor_name(const std::string& id);
    static engine::Dictionary biome(const std::string& id);
    static engine::Dictionary inscription(const std::string& id);
    static engine::Dictionary lantern_tier(i64 tier);
    static f32 beacon_radius(f64 fuel);
    static engine::Variant balance_value(const std::string& section, const std::string& key);
};

}  // namespace zav::client
