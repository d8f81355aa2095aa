#pragma once

#include "content/records.hpp"

namespace zav::content {

struct Recipe {
    std::string output;
    IdMap<u32> inputs;  // how many of each item
    ZAV_RECORD(Recipe, output, inputs);
};

/// recipes.toml
struct RecipesFile {
    IdMap<Recipe> recipe;
    ZAV_RECORD(RecipesFile, recipe);
};

struct DropEntry {
    std::string item;
    u32 weight{};       // relative to the table's other entries
    Pair<u32> count{};  // fewest, most
    ZAV_RECORD(DropEntry, item, weight, count);
};

struct DropTable {
    std::vector<DropEntry> entries;
    ZAV_RECORD(DropTable, entries);
};

/// drop_tables.toml
struct DropsFile {
    IdMap<DropTable> drop;
    IdMap<std::string> biome_drops;  // the table of each biome
    ZAV_RECORD(DropsFile, drop, biome_drops);
};

}  // namespace zav::content
