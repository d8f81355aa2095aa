/*
 * Holds relic series and inscriptions as plain records; the id of each is its key in the
 * `LoreFile` maps.
 */
#pragma once

#include "content/records.hpp"

namespace zav::content {

struct RelicSeries {
    std::string name_tr;
    std::string name_en;
    // The order enters the content hash, so rearranging the list changes the hash.
    std::vector<std::string> items;
    ZAV_RECORD(RelicSeries, name_tr, name_en, items);
};

struct Inscription {
    std::string name_tr;
    std::string name_en;
    u32 season{};
    std::vector<std::string> fragments;  // item ids, in reading order
    std::string text_tr;
    std::string text_en;
    ZAV_RECORD(Inscription, name_tr, name_en, season, fragments, text_tr, text_en);
};

/// lore.toml
struct LoreFile {
    IdMap<RelicSeries> relic_series;
    IdMap<Inscription> inscription;
    ZAV_RECORD(LoreFile, relic_series, inscription);
};

}  // namespace zav::content
