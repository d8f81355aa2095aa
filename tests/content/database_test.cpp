/*
 * Pins what loading, hashing, JSON writing and validation make of the game's content. The loading
 * and validation tests start from the shipped files, and either swap the text of a file or damage
 * fields of a loaded ContentDb before they compare the errors. Loading stops at the first file
 * that it cannot read, while validation collects its messages, so the expected lists fix both the
 * wording and the order of the checks. Several tests rest on ids in the shipped content, such as
 * kiyi, sis_denizi and cam_bahcesi.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "base/hex.hpp"
#include "content/embedded.hpp"
#include "content/json.hpp"
#include "content/loader.hpp"
#include "content/validation.hpp"
#include "support/turkish_locale.hpp"
#include "support/world.hpp"

namespace zav::content {
namespace {

using test::load_shipped_content;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

// Changes with every content release, and has to change on the servers at the same time.
constexpr std::string_view SHIPPED_HASH = "090d7c91584e7264459516fcb768a362773a3e3823f89faaa25afe8210674010";

/// Loads the shipped files, one of them replaced by `text`.
Result<ContentDb, ContentError> load_with(std::string_view file, const std::string& text) {
    return load_content([&](std::string_view name) { return name == file ? text : embedded_file(name); });
}

TEST(ShippedContent, HasTheReleasedHashInAnyLocale) {
    const std::string hash = to_hex(content_hash(load_shipped_content()));
    ASSERT_EQ(hash, SHIPPED_HASH);
    const test::TurkishLocale turkish;
    // Proves that the decimal comma is in force; without it the second hash would say nothing
    // about locales.
    ASSERT_EQ(std::to_string(1.5), "1,500000");
    EXPECT_EQ(to_hex(content_hash(load_shipped_content())), SHIPPED_HASH);
}

TEST(Records, WriteKnownJson) {
    EXPECT_THAT(canonical_json(ContentDb{.manifest = {1, 0, "Sis"}}),
                StartsWith(R"({"manifest":{"version":1,"season":0,"season_name":"Sis"},)"));
    const AnchorRule tower{"Kül Kulesi",
                           "Ash Tower",
                           AnchorKind::Anchor,
                           {"kul_vadisi"},
                           120,
                           {},
                           NearRule{"kiyi", 200},
                           600,
                           AnchorScope::Global,
                           3};
    // Whole numbers in floating-point fields keep a decimal, so 120 becomes 120.0, and unset
    // optional fields are written as null rather than left out.
    EXPECT_EQ(canonical_json(tower),
              R"({"name_tr":"Kül Kulesi","name_en":"Ash Tower","kind":"anchor","biome":["kul_vadisi"],)"
              R"("elevation_min_m":120.0,"elevation_max_m":null,"near":{"feature":"kiyi","max_distance_m":200.0},)"
              R"("min_distance_from_beacon_m":600.0,"scope":"global","per_region":3.0,"drop":null})");
    // Points hold integers, so unlike the width they get no decimal.
    EXPECT_EQ(canonical_json(Route{"eski_yol", "Eski Yol", 14, {{0, 0}, {2, -20}, {-4, -48}, {6, -80}}}),
              R"({"id":"eski_yol","name_tr":"Eski Yol","width_m":14.0,"points":[[0,0],[2,-20],[-4,-48],[6,-80]]})");
}

TEST(Loader, StopsAtTheFirstBadFile) {
    // Listed in the order in which the loader asks for the files, each with the first field that
    // an empty text lacks.
    const std::pair<std::string, std::string> first_fields[] = {
        {"manifest.toml", "version"}, {"balance.toml", "crew"},      {"biomes.toml", "biome"},
        {"items.toml", "item"},       {"recipes.toml", "recipe"},    {"drop_tables.toml", "drop"},
        {"anchors.toml", "anchor"},   {"lore.toml", "relic_series"}, {"macro_plan.toml", "cell_chunks"}};
    for (size_t good_files = 0; const auto& [file, field] : first_fields) {
        // The first good_files requests get the shipped text and the next one an empty text. With
        // good_files at 1, the manifest loads, balance.toml fails for lack of crew, and asked ends
        // at 2.
        size_t asked = 0;
        const auto db =
            load_content([&](std::string_view name) { return asked++ < good_files ? embedded_file(name) : ""; });
        ASSERT_FALSE(db);
        EXPECT_THAT(db.error().display(),
                    AllOf(StartsWith("içerik dosyası ayrıştırılamadı " + file + ": TOML parse error"),
                          EndsWith("missing field `" + field + "`\n")));
        // Also moves the loop on to the next file: asked must equal the position of the bad file,
        // counted from 1.
        EXPECT_EQ(asked, ++good_files);
    }
}

TEST(Loader, SkipsAByteOrderMark) {
    const ContentDb without = load_shipped_content();
    // The mark goes in front of an otherwise unchanged file, and whole databases are compared, so
    // a mark that leaked into the first key or value would show.
    EXPECT_EQ(load_with("lore.toml", "\xEF\xBB\xBF" + std::string(embedded_file("lore.toml"))).value(), without);
}

TEST(Loader, ReportsEveryValidationMessage) {
    // A record may be written as an array of its fields in order, here the output and then the
    // inputs. This one parses, so the failure comes from validation, which goes on to the input y
    // after it has rejected the output.
    const auto db = load_with("recipes.toml", "recipe.x = ['?', { y = 1 }]");
    ASSERT_FALSE(db);
    EXPECT_EQ(db.error().display(),
              "içerik doğrulaması başarısız:\ntarif x: çıktı ekipman değil ya da yok\ntarif x: geçersiz girdi y");
}

TEST(Validation, BalanceAndWorldMessagesInOrder) {
    ContentDb db = load_shipped_content();
    // Takes the tier names from db at the time of the call, so index 3 is valid only after the
    // push_back below.
    const auto tiers_out_of_order = [&](size_t lower, size_t higher) {
        const std::vector<LanternTier>& tiers = db.balance.lantern.tiers;
        return "fener kademeleri artan tüketim ve yoğunlukta olmalı: " + tiers[lower].name + " -> " +
               tiers[higher].name;
    };
    // The copy makes a fourth tier that does not rise above the third, which gives the message for
    // 2 and 3. The equal intensities set next give the one for 0 and 1.
    db.balance.lantern.tiers.push_back(db.balance.lantern.tiers.back());
    db.balance.lantern.tiers[0].intensity = db.balance.lantern.tiers[1].intensity;
    db.balance.expedition.tick_hz = 121;
    db.balance.crew.min_size = db.balance.crew.max_size + 1;
    db.balance.world.tide_window_h = 0;
    // Three biomes now share the glyph k. They are checked in the order of their ids and a clash
    // names the last holder, so the pairs are kiyi, x and then x, y, with the palette message of x
    // between them.
    db.biomes["x"] = db.biomes["y"] = db.biomes["kiyi"];
    db.biomes["x"].palette.pop_back();
    // Row 0 sets the width to 3, and only its ş is unknown. Row 1 is 2 wide and reports both of
    // its question marks separately.
    db.macro_plan.map = {"Lşk", "??"};
    db.macro_plan.harbor_biome = "yok";
    db.macro_plan.procedural_biomes = {"sis_denizi", "yok"};
    db.macro_plan.sector[1].min[1] = db.macro_plan.sector[1].max[1] + 1;
    EXPECT_THAT(validate_content(db), testing::ElementsAreArray(std::vector<std::string>{
                                          "fener 3 kademe olmalı (kısık, normal, parlak), 4 bulundu",
                                          tiers_out_of_order(0, 1),
                                          tiers_out_of_order(2, 3),
                                          "Pervane algı yarıçapı kademeyle artmalı",
                                          "geçersiz tick_hz 121",
                                          "geçersiz tayfa boyutu",
                                          "geçersiz dünya tik/gelgit süresi",
                                          "glif 'k' iki biyomda: kiyi, x",
                                          "biyom x: palet 3 renk olmalı",
                                          "glif 'k' iki biyomda: x, y",
                                          "makro plan satırı 0: bilinmeyen glif 'ş'",
                                          "makro plan satırı 1 genişliği tutarsız",
                                          "makro plan satırı 1: bilinmeyen glif '?'",
                                          "makro plan satırı 1: bilinmeyen glif '?'",
                                          "origin_cell Liman glifini göstermiyor",
                                          "liman biyomu yok: yok",
                                          "prosedürel biyom geçilmez olamaz: sis_denizi",
                                          "prosedürel biyom yok: yok",
                                          "sektör dogu_cam sınırları ters",
                                      }));
}

TEST(Validation, ReferenceMessagesInOrder) {
    ContentDb db = load_shipped_content();
    // Item a has four faults at once: a series and an inscription that do not exist, no slot, and
    // a negative mass. As it is not equipment, it is also refused as the output of recipe r.
    db.items["a"] = {.kind = ItemKind::Cosmetic, .mass_kg = -0.1F, .series = "s", .inscription = "i"};
    db.items["b"] = {.kind = ItemKind::Equipment, .slot = "tool"};
    // b exists and has a count of 1, yet is refused as an input; mat.cam_lifi comes with a count
    // of 0.
    db.recipes["r"] = {"a", {{"b", 1}, {"mat.cam_lifi", 0}}};
    db.drop_tables["d"] = {};
    // The entries fail on an unknown item with a 0 behind it, on a range that starts at 0 and on a
    // range with its ends reversed. The first gives two messages, the others one each.
    db.drop_tables["e"] = {{{"?", 0, {1, 1}}, {"a", 1, {0, 2}}, {"b", 1, {3, 1}}}};
    db.biome_drops["?"] = "!";
    // per_region is left at its default, which is not positive and so adds the last of the four
    // messages for n.
    db.anchors["n"] = {.biome = {"?"}, .near = NearRule{"!"}, .drop = "#"};
    db.relic_series["cam_bahcesi"].items = {"relic.kul_kandili", "a"};
    // Appended to the shipped fragments, which stay consistent, so only the new one is reported.
    db.inscriptions["ilk_ates"].fragments.push_back("?");
    EXPECT_THAT(validate_content(db), testing::ElementsAreArray({
                                          "eşya a: seri yok s",
                                          "eşya a: yazıt yok i",
                                          "görünüm a: slot gerekli",
                                          "eşya a: negatif kütle",
                                          "ekipman b: modifiers ve slot gerekli",
                                          "tarif r: çıktı ekipman değil ya da yok",
                                          "tarif r: geçersiz girdi b",
                                          "tarif r: geçersiz girdi mat.cam_lifi",
                                          "düşüş tablosu d boş",
                                          "düşüş tablosu e: eşya yok ?",
                                          "düşüş tablosu e: geçersiz giriş ?",
                                          "düşüş tablosu e: geçersiz giriş a",
                                          "düşüş tablosu e: geçersiz giriş b",
                                          "biome_drops: biyom yok ?",
                                          "biome_drops: tablo yok !",
                                          "çapa n: biyom yok ?",
                                          "çapa n: yakınlık özelliği bilinmiyor !",
                                          "çapa n: düşüş tablosu yok #",
                                          "çapa n: per_region pozitif olmalı",
                                          "seri cam_bahcesi: eşya tutarsız relic.kul_kandili",
                                          "seri cam_bahcesi: eşya tutarsız a",
                                          "yazıt ilk_ates: parça tutarsız ?",
                                      }));
}

TEST(Validation, NotANumberPassesAndAnEmptyMapLacksOnlyItsOrigin) {
    ContentDb db = load_shipped_content();
    // Every ordered comparison with NaN is false, so these values pass only while the checks
    // reject on a true comparison: per_region <= 0 lets NaN through, but !(per_region > 0) would
    // report it.
    db.balance.world.sim_tick_s = std::nan("");
    db.balance.lantern.tiers[1].burn_per_s = db.items["mat.cam_lifi"].mass_kg = db.anchors["tuz_aynasi"].per_region =
        NAN;
    // Without rows there are no glyphs or widths to report, but the origin cell cannot be found
    // either.
    db.macro_plan.map.clear();
    EXPECT_THAT(validate_content(db), ElementsAre("origin_cell Liman glifini göstermiyor"));
}

TEST(MacroPlan, CountsCharactersAndTakesItsWidthFromTheFirstRow) {
    using enum MacroCell::Kind;
    // ş takes two bytes in UTF-8, so L is found at column 1 only if characters are counted.
    const MacroPlan plan{.harbor_glyph = U'L', .map = {"şL.", "a", "abcd"}};
    EXPECT_EQ(plan.cell({0, 0}), (MacroCell{Glyph, U'ş'}));
    EXPECT_EQ(plan.cell({1, 0}), (MacroCell{Harbor, U'L'}));
    EXPECT_EQ(plan.cell({2, 0}), (MacroCell{Procedural, U'.'}));
    // Row 1 has a single character, and a column that it lacks within the width of 3 reads as ~.
    EXPECT_EQ(plan.cell({2, 1}), (MacroCell{Glyph, U'~'}));
    // Column 3 of row 2 holds a d, but lies outside the width that row 0 sets.
    for (const Pair<i32> outside : {Pair<i32>{3, 2}, {0, 3}, {-1, 0}, {0, -1}}) EXPECT_FALSE(plan.cell(outside));
}

}  // namespace
}  // namespace zav::content
