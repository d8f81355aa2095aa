/*
 * Describes a biome as plain data, from its names and terrain shape to its densities and colours,
 * and maps ids to these records.
 */
#pragma once

#include "content/records.hpp"

namespace zav::content {

struct BiomeDef {
    char32_t glyph{};  // on the macro plan's map
    std::string name_tr;
    std::string name_en;
    // In the ground colouring, this height gets the palette's middle colour.
    f32 base_height_m{};
    f32 height_amp_m{};
    f32 roughness{};
    f32 fog_density{};
    f32 moth_density{};
    f32 vein_density{};
    f32 relic_density{};
    bool impassable = false;
    std::vector<std::string> decor;
    // The terrain code reads the first three entries and throws if there are fewer.
    std::vector<std::string> palette;  // "#rrggbb" for low, middle and high ground
    ZAV_RECORD(BiomeDef, glyph, name_tr, name_en, base_height_m, height_amp_m, roughness, fog_density, moth_density,
               vein_density, relic_density, impassable, decor, palette);
    static constexpr auto DEFAULTED = texts("impassable");
};

/// biomes.toml
struct BiomesFile {
    IdMap<BiomeDef> biome;
    ZAV_RECORD(BiomesFile, biome);
};

}  // namespace zav::content
