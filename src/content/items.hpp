/*
 * Describes items and the equipment modifiers they may carry, as records that the reader fills and
 * the JSON writer walks in their listed order.
 */
#pragma once

#include "content/records.hpp"

namespace zav::content {

enum class ItemKind : u8 { Material, Relic, Cosmetic, Equipment, InscriptionFragment };

// Must follow the order of the enumerators: the reader casts a text's position here straight to
// `ItemKind`.
constexpr auto enum_texts(ItemKind) {
    return texts("material", "relic", "cosmetic", "equipment", "inscription_fragment");
}

/// What wearing a piece of equipment changes. The defaults change nothing.
struct Modifiers {
    f32 exposure_gain_mult = 1;
    f32 climb_slope_bonus_deg = 0;
    f32 climb_speed_mult = 1;
    f32 lantern_burn_mult = 1;
    f32 carry_slow_mult = 1;
    ZAV_RECORD(Modifiers, exposure_gain_mult, climb_slope_bonus_deg, climb_speed_mult, lantern_burn_mult,
               carry_slow_mult);
    // Every field may be left out, so a file names only what it changes.
    static constexpr auto DEFAULTED = FIELD_NAMES;
};

struct ItemDef {
    ItemKind kind{};
    std::string name_tr;
    std::string name_en;
    f32 mass_kg{};
    bool stackable = false;
    bool bound = false;  // to a place and time: may be traded, never sold
    std::optional<std::string> series;
    std::optional<std::string> inscription;
    std::optional<std::string> slot;
    std::optional<std::string> tint;
    // Absent differs from present with the defaults: the JSON has null for one and an object for
    // the other, so the hashes differ.
    std::optional<Modifiers> modifiers;
    ZAV_RECORD(ItemDef, kind, name_tr, name_en, mass_kg, stackable, bound, series, inscription, slot, tint, modifiers);
    static constexpr auto DEFAULTED = texts("stackable", "bound");
};

/// items.toml
struct ItemsFile {
    IdMap<ItemDef> item;
    ZAV_RECORD(ItemsFile, item);
};

}  // namespace zav::content
