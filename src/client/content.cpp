/*
 * Answers script queries by copying fields out of the shared content database into engine
 * dictionaries, arrays and plain values. Nothing is kept between calls: each method fetches the
 * shared content and checks that it is there before reading. Lookups by id go through look_up,
 * which folds missing content and an unknown id into one null, and the caller picks the fallback.
 */
#include "client/content.hpp"

#include <cmath>

#include "base/find.hpp"
#include "base/hex.hpp"
#include "client/dictionaries.hpp"
#include "client/shared_content.hpp"

namespace zav::client {
namespace {

using content::ContentDb;
using engine::Array;
using engine::Dictionary;

/// Null if there is no such record, or no content.
template <class T>
const T* look_up(content::IdMap<T> ContentDb::* records, const std::string& id) {
    // The record map is passed as a pointer to member, so one function serves items, anchors,
    // biomes and inscriptions alike.
    const ContentDb* db = shared_content().get();
    return db ? find(db->*records, id) : nullptr;
}

std::string icon_path(std::string id) {
    std::ranges::replace(id, '.', '_');
    return "res://assets/icons/items/" + id + ".png";
}

engine::Color palette_color(const std::string& text) {
    // Text that does not parse as a colour becomes this light grey, so the palette keeps its
    // length and each colour its index.
    constexpr f32 GREY = 190.0F / 255;
    return engine::parse_html_color(text).value_or(engine::Color{GREY, GREY, GREY});
}

}  // namespace

void ZavContent::register_methods(engine::Methods<ZavContent> methods) {
    // The first string is the name scripts call, and those after it name the parameters in the
    // order of the C++ signature.
    methods.add<&ZavContent::versions>("versions");
    methods.add<&ZavContent::item>("item", "id");
    methods.add<&ZavContent::recipes>("recipes");
    methods.add<&ZavContent::anchor_name>("anchor_name", "id");
    methods.add<&ZavContent::biome>("biome", "id");
    methods.add<&ZavContent::inscription>("inscription", "id");
    methods.add<&ZavContent::lantern_tier>("lantern_tier", "tier");
    methods.add<&ZavContent::beacon_radius>("beacon_radius", "fuel");
    methods.add<&ZavContent::balance_value>("balance_value", "section", "key");
}

Dictionary ZavContent::versions() {
    const ContentDb* db = shared_content().get();
    // The build's own version numbers are withheld as well, so an empty dictionary means that
    // there is no content.
    if (!db) return {};
    return Dictionary()
        .set("client", core::CLIENT_VERSION)
        .set("protocol", protocol::PROTOCOL_VERSION)
        .set("content_version", db->manifest.version)
        .set("content_hash", to_hex(content_hash(*db)))
        .set("worldgen", protocol::WORLDGEN_VERSION)
        .set("sim", protocol::SIM_VERSION)
        .set("season", db->manifest.season)
        .set("season_name", db->manifest.season_name);
}

Dictionary ZavContent::item(const std::string& id) {
    // Checked apart from look_up, whose null would not tell missing content from an unknown id.
    // The first gives an empty dictionary, the second a placeholder that shows the id as its name.
    if (!shared_content()) return {};
    const content::ItemDef* item = look_up(&ContentDb::items, id);
    if (!item) return Dictionary().set("id", id).set("name", id).set("kind", engine::Constant("unknown"));
    return Dictionary()
        .set("id", id)
        .set("kind", to_text(item->kind))
        .set("name", item->name_tr)
        .set("name_en", item->name_en)
        .set("mass_kg", item->mass_kg)
        .set("bound", item->bound)
        .set("stackable", item->stackable)
        .set("slot", item->slot.value_or(""))
        .set("tint", item->tint.value_or(""))
        .set("series", item->series.value_or(""))
        .set("inscription", item->inscription.value_or(""))
        .set("icon", icon_path(id));
}

Array ZavContent::recipes() {
    if (!shared_content()) return {};
    return Array(shared_content()->recipes, [](const auto& entry) -> Dictionary {
        const auto& [id, recipe] = entry;
        Dictionary inputs;
        // Keys here are item ids known only at run time, unlike the fixed key names used
        // elsewhere, and the values are the counts needed.
        for (const auto& [item, count] : recipe.inputs) inputs.set_text_key(item, count);
        return Dictionary().set("id", id).set("output", recipe.output).set("inputs", inputs);
    });
}

std::string ZavContent::anchor_name(const std::string& id) {
    const content::AnchorRule* anchor = look_up(&ContentDb::anchors, id);
    // Missing content also ends up here, so the caller gets its own id back rather than an empty
    // string.
    return anchor ? anchor->name_tr : id;
}

Dictionary ZavContent::biome(const std::string& id) {
    const content::BiomeDef* biome = look_up(&ContentDb::biomes, id);
    if (!biome) return {};
    return Dictionary()
        .set("name", biome->name_tr)
        .set("fog", biome->fog_density)
        .set("palette", Array(biome->palette, palette_color));
}

Dictionary ZavContent::inscription(const std::string& id) {
    const content::Inscription* inscription = look_up(&ContentDb::inscriptions, id);
    if (!inscription) return {};
    return Dictionary().set("name", inscription->name_tr).set("text", inscription->text_tr);
}

Dictionary ZavContent::lantern_tier(i64 tier) {
    if (!shared_content()) return {};
    // Out-of-range tiers are pulled to the nearest end before indexing: -1 reads tier 0 and 7
    // reads tier 2.
    const content::LanternTier& chosen = shared_content()->balance.lantern.tiers.at(std::clamp<i64>(tier, 0, 2));
    return Dictionary()
        .set("name", chosen.name)
        .set("radius", chosen.radius_m)
        .set("intensity", chosen.intensity)
        .set("burn_per_s", chosen.burn_per_s);
}

f32 ZavContent::beacon_radius(f64 fuel) {
    // Without this check an unlit beacon would still get the base radius, and a negative amount
    // would reach the square root.
    if (!shared_content() || fuel <= 0) return 0;
    const content::BeaconBalance& beacon = shared_content()->balance.beacon;
    // The radius grows with the square root of the fuel, so four times the fuel only doubles the
    // part above the base. With a base of 10, a factor of 2 and 25 fuel it is 10 + 2 * 5 = 20,
    // unless the maximum is lower.
    const f64 radius = f64{beacon.radius_base_m} + f64{beacon.radius_per_sqrt_fuel} * std::sqrt(fuel);
    return static_cast<f32>(std::fmin(radius, f64{beacon.radius_max_m}));
}

engine::Variant ZavContent::balance_value(const std::string& section, const std::string& key) {
    if (!shared_content()) return {};
    const content::Balance& balance = shared_content()->balance;
    // Scripts can read only the pairs listed here; a new balance field stays invisible until it
    // gets a row. The values share one type, f32, whatever type the field has.
    const std::tuple<std::string_view, std::string_view, f32> offered[] = {
        {"crew", "max_size", balance.crew.max_size},
        {"expedition", "starting_fuel_default", balance.expedition.starting_fuel_default},
        {"expedition", "starting_fuel_max", balance.expedition.starting_fuel_max},
        {"fuel", "light_beacon_cost", balance.fuel.light_beacon_cost},
        {"lantern", "burst_cost", balance.lantern.burst_cost},
        {"lantern", "flare_cost", balance.lantern.flare_cost},
        {"lantern", "decoy_cost", balance.lantern.decoy_cost},
        {"exposure", "max", balance.exposure.max},
    };
    for (const auto& [its_section, its_key, value] : offered) {
        if (section == its_section && key == its_key) return engine::Variant(value);
    }
    // An unlisted pair gives an empty variant, which a script can tell from a real value of 0.
    return {};
}

}  // namespace zav::client
