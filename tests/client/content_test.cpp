#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <cmath>

#include "base/hex.hpp"
#include "support/engine/stand_in.hpp"
#include "support/turkish_locale.hpp"
#include "support/world.hpp"

namespace zav::test {
namespace {

// The expected values come from the shipped records, so that a content release changes nothing here.

/// Fills each "%" of `pattern` with the next value, as a script would print it.
std::string filled(std::string pattern, const auto&... values) {
    // The search goes on behind the inserted value, so a "%" inside a value is not filled again.
    // The pattern needs at least as many "%" as there are values: with too few, find() gives npos
    // and replace() throws.
    size_t at = 0;
    for (const std::string& value : {Value(values).show()...}) {
        at = pattern.find('%', at);
        pattern.replace(at, 1, value);
        at += value.size();
    }
    return pattern;
}

// Expects "#rrggbb" and reads the digit pairs at 1, 3 and 5: "#ff8000" gives 1, 128/255 and 0,
// with alpha set to 1.
Value color(const std::string& html) {
    const auto component = [&](size_t at) {
        return static_cast<f32>(std::stoi(html.substr(at, 2), nullptr, 16)) / 255;
    };
    return Value(Kind::Color, {component(1), component(3), component(5), 1});
}

std::string shown(const content::LanternTier& tier) {
    return filled("{name: %, radius: %, intensity: %, burn_per_s: %}", tier.name, tier.radius_m, tier.intensity,
                  tier.burn_per_s);
}

std::string shown(const content::IdMap<content::Recipe>& recipes) {
    std::vector<std::string> entries;
    for (const auto& [id, recipe] : recipes) {
        std::vector<std::string> inputs;
        // The item becomes part of the pattern and so stays unquoted, as a dictionary key prints;
        // only the count is filled in.
        for (const auto& [item, count] : recipe.inputs) inputs.push_back(filled(item + ": %", count));
        entries.push_back(
            fmt::format("{{id: '{}', output: '{}', inputs: {{{}}}}}", id, recipe.output, fmt::join(inputs, ", ")));
    }
    return fmt::format("[{}]", fmt::join(entries, ", "));
}

TEST(ZavContent, ShowsTheContentInATurkishLocale) {
    const TurkishLocale turkish;
    const content::ContentDb& db = *shipped_content();
    const content::ItemDef& item = db.items.at("insc.ilk_ates.1");
    const content::BiomeDef& sea = db.biomes.at("sis_denizi");
    const content::Inscription& inscription = db.inscriptions.at("ilk_ates");
    const content::BeaconBalance& beacon = db.balance.beacon;
    // Besides plain lookups the rows pin the edges. Tier -5 gives the first tier and 2^32 the
    // third, where a cut to 32 bits would give 0 and so the first. A fuel of 0.25 has the root
    // 0.5, hence half of radius_per_sqrt_fuel; negative fuel gives 0, huge fuel and NaN the
    // maximum. An unknown anchor comes back as its own id, an unknown balance key as null.
    const std::tuple<const char*, std::vector<Value>, std::string> cases[] = {
        {"versions",
         {},
         filled("{client: '0.1.0', protocol: %, content_version: %, content_hash: %, worldgen: 1, sim: 1, "
                "season: %, season_name: %}",
                protocol::PROTOCOL_VERSION, db.manifest.version, to_hex(content_hash(db)), db.manifest.season,
                db.manifest.season_name)},
        {"item",
         {"insc.ilk_ates.1"},
         filled("{id: 'insc.ilk_ates.1', kind: 'inscription_fragment', name: %, name_en: %, mass_kg: %, "
                "bound: %, stackable: %, slot: '', tint: '', series: '', inscription: 'ilk_ates', "
                "icon: 'res://assets/icons/items/insc_ilk_ates_1.png'}",
                item.name_tr, item.name_en, item.mass_kg, item.bound, item.stackable)},
        {"recipes", {}, shown(db.recipes)},
        {"anchor_name", {"kul_kulesi"}, filled("%", db.anchors.at("kul_kulesi").name_tr)},
        {"anchor_name", {"Yok"}, "'Yok'"},
        {"biome",
         {"sis_denizi"},
         filled("{name: %, fog: %, palette: [%, %, %]}", sea.name_tr, sea.fog_density, color(sea.palette[0]),
                color(sea.palette[1]), color(sea.palette[2]))},
        {"biome", {"KIYI"}, "{}"},
        {"inscription", {"ilk_ates"}, filled("{name: %, text: %}", inscription.name_tr, inscription.text_tr)},
        {"lantern_tier", {-5}, shown(db.balance.lantern.tiers[0])},
        {"lantern_tier", {i64{1} << 32}, shown(db.balance.lantern.tiers[2])},
        {"beacon_radius", {-1.0}, "0.0"},
        {"beacon_radius", {0.25}, filled("%", beacon.radius_base_m + beacon.radius_per_sqrt_fuel / 2)},
        {"beacon_radius", {1e9}, filled("%", beacon.radius_max_m)},
        {"beacon_radius", {std::nan("")}, filled("%", beacon.radius_max_m)},
        {"balance_value", {"crew", "max_size"}, fmt::format("{}.0", db.balance.crew.max_size)},
        {"balance_value", {"lantern", "flare_cost"}, filled("%", db.balance.lantern.flare_cost)},
        {"balance_value", {"crew", "min_size"}, "null"},
    };
    StandInEngine engine;
    for (const Entry entry : {Entry::Pointer, Entry::Variant}) {
        engine.entry = entry;
        for (const auto& [method, arguments, result] : cases) {
            // The methods are static, so they get no instance.
            EXPECT_EQ(engine.call("ZavContent", nullptr, method, arguments).show(), result);
        }
    }
}

}  // namespace
}  // namespace zav::test
