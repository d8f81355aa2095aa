#pragma once

#include "base/blake3.hpp"
#include "content/anchors.hpp"
#include "content/balance.hpp"
#include "content/biomes.hpp"
#include "content/drops.hpp"
#include "content/items.hpp"
#include "content/lore.hpp"
#include "content/plan.hpp"

namespace zav::content {

/// manifest.toml
struct Manifest {
    u32 version{};  // raised with every content release
    u32 season{};
    std::string season_name;
    ZAV_RECORD(Manifest, version, season, season_name);
};

/// All of the game's content. Loaded once and never changed.
struct ContentDb {
    Manifest manifest;
    Balance balance;
    IdMap<BiomeDef> biomes;
    IdMap<ItemDef> items;
    IdMap<Recipe> recipes;
    IdMap<DropTable> drop_tables;
    IdMap<std::string> biome_drops;
    IdMap<AnchorRule> anchors;
    IdMap<RelicSeries> relic_series;
    IdMap<Inscription> inscriptions;
    MacroPlan macro_plan;
    ZAV_RECORD(ContentDb, manifest, balance, biomes, items, recipes, drop_tables, biome_drops, anchors, relic_series,
               inscriptions, macro_plan);
};

/// BLAKE3 of the database's canonical JSON. A server accepts only a client whose hash equals its own.
Digest content_hash(const ContentDb& db);

}  // namespace zav::content
