/*
 * Collects messages about content that breaks a rule, and goes on to the next rule instead of
 * stopping at the first. `validate_content` builds a `Validator` for one pass; `run` calls the
 * checks in a fixed order, and they append to the shared `messages_`. Many checks look ids up in
 * the database, so a dangling reference shows up as a failed lookup. They share one more piece of
 * state: the table of glyphs that `check_biomes` fills and `check_map` reads.
 */
#include "content/validation.hpp"

#include <fmt/format.h>

#include "base/find.hpp"
#include "base/utf8.hpp"

namespace zav::content {
namespace {

// Each float test is written so that a NaN passes it.
class Validator {
public:
    explicit Validator(const ContentDb& db) : db_(db) {}

    // Callable only on an rvalue, because it moves the messages out and the glyph table is filled
    // for one pass. `check_biomes` has to come before `check_map`, which would otherwise report
    // biome glyphs as unknown. The order of the other checks only decides the order of the
    // messages.
    std::vector<std::string> run() && {
        check_lantern();
        check_balance();
        check_biomes();
        check_map();
        check_plan();
        check_items();
        check_recipes();
        check_drops();
        check_anchors();
        check_lore();
        return std::move(messages_);
    }

private:
    template <class... Args>
    void report(fmt::format_string<Args...> message, Args&&... args) {
        messages_.push_back(fmt::format(message, std::forward<Args>(args)...));
    }

    // Null both for an id that does not exist and for an item of another kind, so callers cover
    // the two cases with one message.
    const ItemDef* find_item(std::string_view id, ItemKind kind) const {
        const ItemDef* item = find(db_.items, id);
        return item && item->kind == kind ? item : nullptr;
    }

    void check_lantern() {
        const std::vector<LanternTier>& tiers = db_.balance.lantern.tiers;
        if (tiers.size() != 3) report("fener 3 kademe olmalı (kısık, normal, parlak), {} bulundu", tiers.size());
        // Compares neighbours, starting at the second tier, so an empty or one-tier list never
        // reads out of bounds. Equal values fail too: burn rates 1, 2, 2 pass for the first pair
        // and are reported for the second.
        for (size_t i = 1; i < tiers.size(); ++i) {
            const LanternTier& lower = tiers[i - 1];
            const LanternTier& higher = tiers[i];
            if (lower.burn_per_s >= higher.burn_per_s || lower.intensity >= higher.intensity) {
                report("fener kademeleri artan tüketim ve yoğunlukta olmalı: {} -> {}", lower.name, higher.name);
            }
            if (lower.attract_radius_m >= higher.attract_radius_m) report("Pervane algı yarıçapı kademeyle artmalı");
        }
    }

    void check_balance() {
        const u32 tick_hz = db_.balance.expedition.tick_hz;
        if (tick_hz < 1 || tick_hz > 120) report("geçersiz tick_hz {}", tick_hz);
        const CrewBalance& crew = db_.balance.crew;
        if (crew.min_size == 0 || crew.min_size > crew.max_size) report("geçersiz tayfa boyutu");
        const WorldBalance& world = db_.balance.world;
        if (world.sim_tick_s <= 0 || world.tide_window_h <= 0) report("geçersiz dünya tik/gelgit süresi");
    }

    void check_biomes() {
        for (const auto& [id, biome] : db_.biomes) {
            // `try_emplace` leaves an existing entry alone and returns it, which is how a
            // duplicate glyph is noticed.
            const auto [owner, is_new] = biome_of_glyph_.try_emplace(biome.glyph, id);
            if (!is_new) {
                report("glif '{}' iki biyomda: {}, {}", encode_utf8(biome.glyph), owner->second, id);
                // The later biome takes over the glyph, so each message pairs neighbours: if a, b
                // and c share one, the messages name a, b and then b, c.
                owner->second = id;
            }
            if (biome.palette.size() != 3) report("biyom {}: palet 3 renk olmalı", id);
        }
    }

    void check_map() {
        const MacroPlan& plan = db_.macro_plan;
        // Width is counted in decoded characters, not bytes, so a row of three two-byte glyphs is
        // 3 wide. The first row sets the width for the rest; the test for an empty map keeps
        // `front` from being called on nothing.
        const size_t width = plan.map.empty() ? 0 : decode_utf8(plan.map.front()).size();
        for (size_t row = 0; row < plan.map.size(); ++row) {
            const std::u32string glyphs = decode_utf8(plan.map[row]);
            if (glyphs.size() != width) report("makro plan satırı {} genişliği tutarsız", row);
            for (const char32_t glyph : glyphs) {
                if (glyph != PROCEDURAL_GLYPH && glyph != plan.harbor_glyph && !biome_of_glyph_.contains(glyph)) {
                    report("makro plan satırı {}: bilinmeyen glif '{}'", row, encode_utf8(glyph));
                }
            }
        }
    }

    void check_plan() {
        const MacroPlan& plan = db_.macro_plan;
        const std::optional<MacroCell> origin = plan.cell(plan.origin_cell);
        // An empty result from `cell` is reported the same way as a cell of another kind, and the
        // test for it comes first because `origin->kind` needs a value.
        if (!origin || origin->kind != MacroCell::Kind::Harbor) report("origin_cell Liman glifini göstermiyor");
        if (!db_.biomes.contains(plan.harbor_biome)) report("liman biyomu yok: {}", plan.harbor_biome);
        for (const std::string& id : plan.procedural_biomes) {
            const BiomeDef* biome = find(db_.biomes, id);
            if (!biome) report("prosedürel biyom yok: {}", id);
            if (biome && biome->impassable) report("prosedürel biyom geçilmez olamaz: {}", id);
        }
        for (const Sector& sector : plan.sector) {
            // One reversed axis is enough. A sector with `min` equal to `max` passes.
            if (sector.min[0] > sector.max[0] || sector.min[1] > sector.max[1]) {
                report("sektör {} sınırları ters", sector.id);
            }
        }
    }

    void check_items() {
        for (const auto& [id, item] : db_.items) {
            // Series and inscription are optional; only one that is named has to exist. Whether a
            // listed member names its list in return is left to `check_lore`.
            if (item.series && !db_.relic_series.contains(*item.series)) {
                report("eşya {}: seri yok {}", id, *item.series);
            }
            if (item.inscription && !db_.inscriptions.contains(*item.inscription)) {
                report("eşya {}: yazıt yok {}", id, *item.inscription);
            }
            if (item.kind == ItemKind::Cosmetic && !item.slot) report("görünüm {}: slot gerekli", id);
            if (item.kind == ItemKind::Equipment && (!item.modifiers || !item.slot)) {
                report("ekipman {}: modifiers ve slot gerekli", id);
            }
            if (item.mass_kg < 0) report("eşya {}: negatif kütle", id);
        }
    }

    void check_recipes() {
        for (const auto& [id, recipe] : db_.recipes) {
            if (!find_item(recipe.output, ItemKind::Equipment)) report("tarif {}: çıktı ekipman değil ya da yok", id);
            for (const auto& [input, count] : recipe.inputs) {
                if (!find_item(input, ItemKind::Material) || count == 0) {
                    report("tarif {}: geçersiz girdi {}", id, input);
                }
            }
        }
    }

    void check_drops() {
        for (const auto& [id, table] : db_.drop_tables) {
            if (table.entries.empty()) report("düşüş tablosu {} boş", id);
            for (const DropEntry& entry : table.entries) {
                if (!db_.items.contains(entry.item)) report("düşüş tablosu {}: eşya yok {}", id, entry.item);
                const auto [fewest, most] = entry.count;
                // Equal bounds pass, so a count of 2 to 2 is accepted, while 3 to 2 or 0 to 2 is
                // reported.
                if (entry.weight == 0 || fewest == 0 || fewest > most) {
                    report("düşüş tablosu {}: geçersiz giriş {}", id, entry.item);
                }
            }
        }
        for (const auto& [biome, table] : db_.biome_drops) {
            if (!db_.biomes.contains(biome)) report("biome_drops: biyom yok {}", biome);
            if (!db_.drop_tables.contains(table)) report("biome_drops: tablo yok {}", table);
        }
    }

    void check_anchors() {
        for (const auto& [id, anchor] : db_.anchors) {
            for (const std::string& biome : anchor.biome) {
                if (!db_.biomes.contains(biome)) report("çapa {}: biyom yok {}", id, biome);
            }
            if (anchor.near && !db_.biomes.contains(anchor.near->feature)) {
                report("çapa {}: yakınlık özelliği bilinmiyor {}", id, anchor.near->feature);
            }
            if (anchor.drop && !db_.drop_tables.contains(*anchor.drop)) {
                report("çapa {}: düşüş tablosu yok {}", id, *anchor.drop);
            }
            if (anchor.per_region <= 0) report("çapa {}: per_region pozitif olmalı", id);
        }
    }

    void check_lore() {
        for (const auto& [id, series] : db_.relic_series) {
            for (const std::string& member : series.items) {
                const ItemDef* relic = find_item(member, ItemKind::Relic);
                // An item without a series compares unequal to any id, so it is reported just like
                // one that names a different series.
                if (!relic || relic->series != id) report("seri {}: eşya tutarsız {}", id, member);
            }
        }
        for (const auto& [id, inscription] : db_.inscriptions) {
            for (const std::string& member : inscription.fragments) {
                const ItemDef* fragment = find_item(member, ItemKind::InscriptionFragment);
                if (!fragment || fragment->inscription != id) report("yazıt {}: parça tutarsız {}", id, member);
            }
        }
    }

    const ContentDb& db_;
    // The ids are views of the keys in `db_`, so they are valid only as long as the database is.
    std::map<char32_t, std::string_view> biome_of_glyph_;
    std::vector<std::string> messages_;
};

}  // namespace

std::vector<std::string> validate_content(const ContentDb& db) {
    return Validator(db).run();
}

}  // namespace zav::content
