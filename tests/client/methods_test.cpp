/*
 * Holds the script interface of the three classes as tables and checks them against what the
 * library registers. The test loads a library whose content cannot be loaded, compares the
 * signatures of each class as one text, then calls each method with neutral arguments through both
 * entries and compares the printed answer. This pins the names, types and order that scripts see,
 * and shows that a method answers without a session or content.
 */
#include <gmock/gmock.h>

#include "support/engine/stand_in.hpp"

namespace zav::test {
namespace {

struct Row {
    // Compared letter for letter with the registered text, including the trailing "const" or
    // "static".
    const char* signature;
    const char* neutral;  // for empty and zero arguments, with neither a client nor content
};

// The rows stand in the order of registration, so a new method needs its row at the same place.
// Most answers are empty or zero, but my_net_id gives -1, voice_sample_rate its constant 48000,
// and last_error the reason why start fails.
const std::vector<Row> EXPEDITION = {
    {"start(address: String, cert_sha256: String, ticket: String, cache_dir: String) -> bool", "false"},
    {"last_error() -> String const", "'içerik yüklenemedi'"},
    {"is_online() -> bool const", "false"},
    {"set_input(move_x: float32, move_z: float32, yaw: float32, buttons: int64, actions: int64, lantern: int64)",
     "null"},
    {"process(delta: float64)", "null"},
    {"poll() -> Array", "[]"},
    {"local_position() -> Vector3 const", "Vector3(0, 0, 0)"},
    {"has_local() -> bool const", "false"},
    {"my_net_id() -> int64 const", "-1"},
    {"entities() -> Array const", "[]"},
    {"me() -> Dictionary const", "{}"},
    {"entity_info(id: int64) -> Dictionary const", "{}"},
    {"rtt_ms() -> float64 const", "0.0"},
    {"server_tick() -> float64 const", "0.0"},
    {"loaded_chunks() -> int64 const", "0"},
    {"height_at(x: float32, z: float32) -> float32 const", "0.0"},
    {"chunk_origin(cx: int64, cz: int64) -> Vector2 const", "Vector2(0, 0)"},
    {"chunk_at(x: float32, z: float32) -> Vector2i const", "Vector2i(0, 0)"},
    {"chunk_mesh(cx: int64, cz: int64, lod: int64) -> ArrayMesh const", "null"},
    {"chunk_decor(cx: int64, cz: int64) -> Array const", "[]"},
    {"chunk_info(cx: int64, cz: int64) -> Dictionary const", "{}"},
    {"wall_chunks() -> Array[Vector2i] const", "Vector2i[]"},
    {"send_chat(text: String) const", "null"},
    {"leave()", "null"},
    {"voice_push_capture(frames: PackedVector2Array, mix_rate: float64)", "null"},
    {"voice_set_transmit(on: bool)", "null"},
    {"voice_set_mode(mode: int64)", "null"},
    {"voice_set_vad_threshold(threshold: float32)", "null"},
    {"voice_set_mic_gain(gain: float32)", "null"},
    {"voice_mic_level() -> float32 const", "0.0"},
    {"voice_is_transmitting() -> bool const", "false"},
    {"voice_sample_rate() -> int64 const", "48000"},
    {"voice_pull(net_id: int64, frames: int64) -> PackedVector2Array", "PackedVector2Array()"},
    {"voice_is_speaking(net_id: int64) -> bool const", "false"},
    {"voice_level(net_id: int64) -> float32 const", "0.0"},
    {"voice_speakers() -> Array const", "[]"},
    {"voice_frame_level(frames: PackedVector2Array, gain: float32) -> float32 static", "0.0"},
    {"debug_info() -> Dictionary const", "{}"},
};

// Differs from the expedition where names are shared: start takes no cache directory, and
// set_input has a sprint flag in place of buttons, actions and lantern.
const std::vector<Row> HUB = {
    {"start(address: String, cert_sha256: String, ticket: String) -> bool", "false"},
    {"last_error() -> String const", "'içerik yüklenemedi'"},
    {"is_online() -> bool const", "false"},
    {"set_input(move_x: float32, move_z: float32, yaw: float32, sprint: bool)", "null"},
    {"process(delta: float64)", "null"},
    {"poll() -> Array", "[]"},
    {"local_position() -> Vector3 const", "Vector3(0, 0, 0)"},
    {"my_net_id() -> int64 const", "-1"},
    {"avatars() -> Array const", "[]"},
    {"chat(channel: String, text: String) const", "null"},
    {"emote(emote: String) const", "null"},
    {"leave()", "null"},
};

// These are static throughout, and so are called below without an object.
const std::vector<Row> CONTENT = {
    {"versions() -> Dictionary static", "{}"},
    {"item(id: String) -> Dictionary static", "{}"},
    {"recipes() -> Array static", "[]"},
    {"anchor_name(id: String) -> String static", "''"},
    {"biome(id: String) -> Dictionary static", "{}"},
    {"inscription(id: String) -> Dictionary static", "{}"},
    {"lantern_tier(tier: int64) -> Dictionary static", "{}"},
    {"beacon_radius(fuel: float64) -> float32 static", "0.0"},
    {"balance_value(section: String, key: String) -> Variant static", "null"},
};

/// One signature a line, so that a failure shows where the lists part.
std::string signatures_of(const auto& list) {
    // Works for registered methods and for rows alike, since it needs only a `signature` in each
    // element.
    std::string lines;
    for (const auto& each : list) lines += std::string(each.signature) + '\n';
    return lines;
}

TEST(Methods, AreDeclaredInOrderAndAnswerNeutrallyThroughBothEntries) {
    StandInEngine engine(true, ZAV_LIBRARY_WITHOUT_CONTENT);
    for (const auto& [class_name, rows] :
         {std::pair("ZavExpedition", EXPEDITION), {"ZavHub", HUB}, {"ZavContent", CONTENT}}) {
        const std::vector<RegisteredMethod>& methods = engine.class_db.at(class_name).methods;
        // This has to stop the test, not just report: the loop below uses one index for both
        // lists, and with lists of different length it would read past the shorter one.
        ASSERT_EQ(signatures_of(methods), signatures_of(rows)) << class_name;
        // One object serves all methods of its class and both entries, so the calls run in table
        // order on shared state. The rows after leave() therefore also show that its call does no
        // harm to later ones.
        const ScriptObject object(engine, class_name);
        for (size_t i = 0; i < rows.size(); ++i) {
            // The registered parameters serve as the arguments themselves, each an empty or zero
            // value of its type, so the count and types always fit the signature.
            const std::vector<Value> arguments(methods[i].parameters.begin(), methods[i].parameters.end());
            // The signature's ending tells whether the method takes an object; a static one gets
            // null.
            void* instance = methods[i].signature.ends_with("static") ? nullptr : object.instance();
            for (const Entry entry : {Entry::Pointer, Entry::Variant}) {
                engine.entry = entry;
                EXPECT_EQ(engine.call(class_name, instance, methods[i].name, arguments).show(), rows[i].neutral)
                    << rows[i].signature;
            }
        }
    }
    // Once in a process, since the library stays mapped: this test cannot be repeated in the same one.
    EXPECT_THAT(engine.errors, testing::ElementsAre(testing::StartsWith(
                                   "içerik yüklenemedi: içerik dosyası ayrıştırılamadı manifest.toml: ")));
}

}  // namespace
}  // namespace zav::test
