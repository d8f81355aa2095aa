#pragma once

#include "content/records.hpp"

// The hand-drawn layout of the continent. Pairs are chunk coordinates (x, z), x growing east and z south.

namespace zav::content {

struct Route {
    std::string id;
    std::string name_tr;
    f32 width_m{};
    std::vector<Pair<i32>> points;
    ZAV_RECORD(Route, id, name_tr, width_m, points);
};

struct Sector {
    std::string id;
    std::string name_tr;
    Pair<i32> min{};
    Pair<i32> max{};  // inclusive
    u32 season{};
    ZAV_RECORD(Sector, id, name_tr, min, max, season);
};

struct StoryAxis {
    std::string id;
    std::string name_tr;
    Pair<i32> direction{};
    std::string note;
    ZAV_RECORD(StoryAxis, id, name_tr, direction, note);
};

struct MacroCell {
    enum class Kind { Glyph, Harbor, Procedural };

    Kind kind{};
    char32_t glyph{};

    ZAV_RECORD(MacroCell, kind, glyph);
};

/// Marks a cell whose biome is picked when the world is generated.
constexpr char32_t PROCEDURAL_GLYPH = U'.';

/// macro_plan.toml
struct MacroPlan {
    i32 cell_chunks{};
    Pair<i32> origin_cell{};  // column, row
    char32_t harbor_glyph{};
    std::string harbor_biome;
    std::vector<std::string> procedural_biomes;
    std::vector<std::string> map;  // rows from north to south, one character a cell
    std::vector<Route> route;
    std::vector<Sector> sector;
    std::vector<StoryAxis> story_axis;
    ZAV_RECORD(MacroPlan, cell_chunks, origin_cell, harbor_glyph, harbor_biome, procedural_biomes, map, route, sector,
               story_axis);
    static constexpr auto DEFAULTED = texts("route", "sector", "story_axis");

    /// The cell at (column, row); none outside the map, which is as wide as its first row.
    std::optional<MacroCell> cell(Pair<i32> position) const;
};

}  // namespace zav::content
