#pragma once

#include "client-core/expedition_client.hpp"
#include "client/session_node.hpp"
#include "engine/methods.hpp"
#include "engine/object.hpp"

namespace zav::client {

/// The scripts' connection to an expedition. docs/api.md describes the methods. Of ids and chunk coordinates only
/// the low 32 bits count.
class ZavExpedition : public SessionNode<core::ExpeditionClient> {
public:
    static constexpr const char* CLASS_NAME = "ZavExpedition";
    static void register_methods(engine::Methods<ZavExpedition> methods);

    // The session and its entities: expedition.cpp
    bool start(const std::string& address, const std::string& cert_sha256, const std::string& ticket,
               const std::string& cache_dir);
    void set_input(f32 move_x, f32 move_z, f32 yaw, i64 buttons, i64 actions, i64 lantern);
    void process(f64 delta);
    engine::Array poll();
    engine::Array entities() const;
    engine::Dictionary me() const;
    engine::Dictionary entity_info(i64 id) const;
    f64 rtt_ms() const;
    f64 server_tick() const;
    void send_chat(const std::string& text) const;
    engine::Dictionary debug_info() const;

    // The terrain: expedition_world.cpp
    i64 loaded_chunks() const;
    f32 height_at(f32 x, f32 z) const;
    engine::Vector2 chunk_origin(i64 cx, i64 cz) const;
    engine::Vector2i chunk_at(f32 x, f32 z) const;
    engine::ArrayMesh chunk_mesh(i64 cx, i64 cz, i64 lod) const;
    engine::Array chunk_decor(i64 cx, i64 cz) const;
    engine::Dictionary chunk_info(i64 cx, i64 cz) const;
    engine::Vector2iArray wall_chunks() const;

    // Voice: expedition_voice.cpp
    void voice_push_capture(const engine::PackedVector2Array& frames, f64 mix_rate);
    void voice_set_transmit(bool on);
    void voice_set_mode(i64 mode);
    void voice_set_vad_threshold(f32 threshold);
    void voice_set_mic_gain(f32 gain);
    f32 voice_mic_level() const;
    bool voice_is_transmitting() const;
    i64 voice_sample_rate() const;
    engine::PackedVector2Array voice_pull(i64 net_id, i64 frames);
    bool voice_is_speaking(i64 net_id) const;
    f32 voice_level(i64 net_id) const;
    engine::Array voice_speakers() const;
    static f32 voice_frame_level(const engine::PackedVector2Array& frames, f32 gain);

private:
    const sim::Region* region() const;
    const worldgen::ChunkData* chunk(i64 cx, i64 cz) const;
    const core::PeerVoice* peer_voice(i64 net_id) const;

    /// Appends "net_id", "account" and "name". If the player is not known yet, it asks the server and leaves the
    /// texts empty.
    engine::Dictionary with_speaker(engine::Dictionary dict, u32 net_id) const;

    void apply_voice_settings();
    void meter_without_client(u32 rate);

    core::VoiceSettings voice_settings_;  // they outlive clients
    f32 mic_level_ = 0;                   // only until there is a client
    std::vector<f32> samples_;            // scratch space, kept for its capacity
};

}  // namespace zav::client
