#include <gmock/gmock.h>

#include <cmath>

#include "base/hex.hpp"
#include "support/engine/stand_in.hpp"
#include "support/turkish_locale.hpp"
#include "support/world.hpp"

namespace zav::test {
namespace {

TEST(ZavContent, ShowsTheContentInATurkishLocale) {
    const TurkishLocale turkish;
    const content::ContentDb& db = *shipped_content();
    const std::tuple<const char*, std::vector<Value>, std::string> cases[] = {
        {"versions",
         {},
         "{client: '0.1.0', protocol: 2, content_version: 1, content_hash: '" + to_hex(content_hash(db)) +
             "', worldgen: 1, sim: 1, season: 0, season_name: '" + db.manifest.season_name + "'}"},
        {"item",
         {"insc.ilk_ates.1"},
         "{id: 'insc.ilk_ates.1', kind: 'inscription_fragment', name: 'İlk Ateş Yazıtı — I', "
         "name_en: 'First Fire Inscription — I', mass_kg: 0.2, bound: true, stackable: false, slot: '', "
         "tint: '', series: '', inscription: 'ilk_ates', "
         "icon: 'res://assets/icons/items/insc_ilk_ates_1.png'}"},
        {"anchor_name", {"kul_kulesi"}, "'Kül Kulesi'"},
        {"anchor_name", {"Yok"}, "'Yok'"},
        {"biome",
         {"sis_denizi"},
         "{name: 'Sis Denizi', fog: 2.5, palette: [Color(0.1137255, 0.1490196, 0.1607843, 1), "
         "Color(0.1647059, 0.2117647, 0.2235294, 1), Color(0.2352941, 0.2901961, 0.3019608, 1)]}"},
        {"biome", {"KIYI"}, "{}"},
        {"inscription",
         {"ilk_ates"},
         "{name: 'İlk Ateşin Yazıtı', text: '" + db.inscriptions.at("ilk_ates").text_tr + "'}"},
        {"lantern_tier", {-5}, "{name: 'kisik', radius: 7.0, intensity: 0.6, burn_per_s: 0.00833}"},
        {"lantern_tier", {i64{1} << 32}, "{name: 'parlak', radius: 17.0, intensity: 1.7, burn_per_s: 0.0367}"},
        {"beacon_radius", {-1.0}, "0.0"},
        {"beacon_radius", {2.0}, "36.72792"},
        {"beacon_radius", {1e9}, "400.0"},
        {"beacon_radius", {std::nan("")}, "400.0"},
        {"balance_value", {"crew", "max_size"}, "4.0"},
        {"balance_value", {"lantern", "flare_cost"}, "3.0"},
        {"balance_value", {"crew", "min_size"}, "null"},
    };
    StandInEngine engine;
    for (const Entry entry : {Entry::Pointer, Entry::Variant}) {
        engine.entry = entry;
        for (const auto& [method, arguments, result] : cases) {
            EXPECT_EQ(engine.call("ZavContent", nullptr, method, arguments).show(), result);
        }
        EXPECT_THAT(engine.call_static("ZavContent", "recipes").show(),
                    testing::StartsWith("[{id: 'cam_fener_govdesi', output: 'eq.cam_fener_govdesi', "
                                        "inputs: {mat.cam_lifi: 8, mat.zav_tasi: 1}}, {id: 'sicak_mont', "));
    }
}

}  // namespace
}  // namespace zav::test
