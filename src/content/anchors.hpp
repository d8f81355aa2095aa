#pragma once

#include "content/records.hpp"

namespace zav::content {

enum class AnchorKind : u8 { Anchor, Wonder };

constexpr auto enum_texts(AnchorKind) {
    return texts("anchor", "wonder");
}

/// One place for everyone, or another for each player.
enum class AnchorScope : u8 { Global, Personal };

constexpr auto enum_texts(AnchorScope) {
    return texts("global", "personal");
}

struct NearRule {
    std::string feature;  // a biome id
    f32 max_distance_m{};
    ZAV_RECORD(NearRule, feature, max_distance_m);
};

/// Where the servers may place a landmark.
struct AnchorRule {
    std::string name_tr;
    std::string name_en;
    AnchorKind kind{};
    std::vector<std::string> biome;
    std::optional<f32> elevation_min_m;
    std::optional<f32> elevation_max_m;
    std::optional<NearRule> near;
    f32 min_distance_from_beacon_m{};
    AnchorScope scope{};
    f32 per_region{};                 // how many are wanted in one cell of the macro plan
    std::optional<std::string> drop;  // a drop table id
    ZAV_RECORD(AnchorRule, name_tr, name_en, kind, biome, elevation_min_m, elevation_max_m, near,
               min_distance_from_beacon_m, scope, per_region, drop);
};

/// anchors.toml
struct AnchorsFile {
    IdMap<AnchorRule> anchor;
    ZAV_RECORD(AnchorsFile, anchor);
};

}  // namespace zav::content
