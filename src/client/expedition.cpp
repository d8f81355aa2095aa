/*
 * Connects script calls to the expedition client: input gathers in pending_input_, process
 * advances the session, and poll hands back what has happened as dictionaries. A client exists
 * only after start has succeeded, so the queries check for it and otherwise give an empty or zero
 * value. The voice settings live in this object and not in the client, which lets scripts set them
 * before connecting.
 */
#include "client/expedition.hpp"

#include "base/match.hpp"

namespace zav::client {

using engine::Array;
using engine::Dictionary;

void ZavExpedition::register_methods(engine::Methods<ZavExpedition> methods) {
    // The strings after the script name are the parameter names, in the order of the C++
    // signature.
    methods.add<&ZavExpedition::start>("start", "address", "cert_sha256", "ticket", "cache_dir");
    // Some of the methods registered here, such as last_error, is_online and local_position, are
    // inherited from SessionNode.
    methods.add<&ZavExpedition::last_error>("last_error");
    methods.add<&ZavExpedition::is_online>("is_online");
    methods.add<&ZavExpedition::set_input>("set_input", "move_x", "move_z", "yaw", "buttons", "actions", "lantern");
    methods.add<&ZavExpedition::process>("process", "delta");
    methods.add<&ZavExpedition::poll>("poll");
    methods.add<&ZavExpedition::local_position>("local_position");
    methods.add<&ZavExpedition::has_local>("has_local");
    methods.add<&ZavExpedition::my_net_id>("my_net_id");
    methods.add<&ZavExpedition::entities>("entities");
    methods.add<&ZavExpedition::me>("me");
    methods.add<&ZavExpedition::entity_info>("entity_info", "id");
    methods.add<&ZavExpedition::rtt_ms>("rtt_ms");
    methods.add<&ZavExpedition::server_tick>("server_tick");
    methods.add<&ZavExpedition::loaded_chunks>("loaded_chunks");
    methods.add<&ZavExpedition::height_at>("height_at", "x", "z");
    methods.add<&ZavExpedition::chunk_origin>("chunk_origin", "cx", "cz");
    methods.add<&ZavExpedition::chunk_at>("chunk_at", "x", "z");
    methods.add<&ZavExpedition::chunk_mesh>("chunk_mesh", "cx", "cz", "lod");
    methods.add<&ZavExpedition::chunk_decor>("chunk_decor", "cx", "cz");
    methods.add<&ZavExpedition::chunk_info>("chunk_info", "cx", "cz");
    methods.add<&ZavExpedition::wall_chunks>("wall_chunks");
    methods.add<&ZavExpedition::send_chat>("send_chat", "text");
    methods.add<&ZavExpedition::leave>("leave");
    methods.add<&ZavExpedition::voice_push_capture>("voice_push_capture", "frames", "mix_rate");
    methods.add<&ZavExpedition::voice_set_transmit>("voice_set_transmit", "on");
    methods.add<&ZavExpedition::voice_set_mode>("voice_set_mode", "mode");
    methods.add<&ZavExpedition::voice_set_vad_threshold>("voice_set_vad_threshold", "threshold");
    methods.add<&ZavExpedition::voice_set_mic_gain>("voice_set_mic_gain", "gain");
    methods.add<&ZavExpedition::voice_mic_level>("voice_mic_level");
    methods.add<&ZavExpedition::voice_is_transmitting>("voice_is_transmitting");
    methods.add<&ZavExpedition::voice_sample_rate>("voice_sample_rate");
    methods.add<&ZavExpedition::voice_pull>("voice_pull", "net_id", "frames");
    methods.add<&ZavExpedition::voice_is_speaking>("voice_is_speaking", "net_id");
    methods.add<&ZavExpedition::voice_level>("voice_level", "net_id");
    methods.add<&ZavExpedition::voice_speakers>("voice_speakers");
    methods.add<&ZavExpedition::voice_frame_level>("voice_frame_level", "frames", "gain");
    methods.add<&ZavExpedition::debug_info>("debug_info");
}

bool ZavExpedition::start(const std::string& address, const std::string& cert_sha256, const std::string& ticket,
                          const std::string& cache_dir) {
    std::optional<std::filesystem::path> cache;
    // An empty string from a script means no cache directory, which is passed on as an empty
    // optional and not as an empty path.
    if (!cache_dir.empty()) cache = cache_dir;
    if (!connect({address, cert_sha256, ticket}, cache)) return false;
    // A new client knows nothing of settings made earlier, so they are handed over as soon as it
    // exists. On a failed connect this step is skipped.
    apply_voice_settings();
    return true;
}

void ZavExpedition::set_input(f32 move_x, f32 move_z, f32 yaw, i64 buttons, i64 actions, i64 lantern) {
    set_motion(pending_input_, move_x, move_z, yaw);
    // Buttons are a state, so the latest call replaces the one before; only the low 16 bits are
    // kept.
    pending_input_.buttons = static_cast<u16>(buttons);
    // Actions are added up instead, so one reported between two inputs is not overwritten by a
    // later call without it. Calls with 1 and then 4 leave 5 pending.
    pending_input_.actions |= static_cast<u8>(actions);
    // Clamped while still 64 bits wide. Narrowing first would turn 256 into 0 where the clamp
    // gives 2.
    pending_input_.lantern = static_cast<u8>(std::clamp<i64>(lantern, 0, 2));
}

void ZavExpedition::process(f64 delta) {
    constexpr f64 MAX_BACKLOG_S = 0.25;
    advance(delta, MAX_BACKLOG_S);
}

Array ZavExpedition::poll() {
    if (!client_) return {};
    return Array(client_->poll(Clock::now()), [this](const core::ExpeditionEvent& event) {
        // The two named types have handlers of their own, and the generic one takes whatever
        // remains. A new kind of event therefore fails to compile until it has a handler or a
        // chunk_event_to_dict overload.
        return match(
            event, [](const protocol::ExpeditionServerMessage& message) { return expedition_message_to_dict(message); },
            [this](const core::VoiceSpeaker& speaker) {
                // "type" is set before the speaker's keys are appended, so it comes first, as in
                // most other events.
                return with_speaker(Dictionary().set("type", engine::Constant("voice_speaker")), speaker.net_id);
            },
            [](const auto& chunk_event) { return chunk_event_to_dict(chunk_event); });
    });
}

Array ZavExpedition::entities() const {
    if (!client_) return {};
    // Positions are computed for the moment of the call, so two calls in one frame may differ
    // slightly.
    return Array(client_->entities(Clock::now()), [](const core::InterpolatedEntity& entity) -> Dictionary {
        return Dictionary()
            .set("id", entity.id)
            .set("kind", to_text(entity.kind))
            .set("pos", to_vector(entity.position))
            .set("yaw", entity.yaw)
            .set("state", entity.state)
            .set("value", entity.value);
    });
}

Dictionary ZavExpedition::me() const {
    // The client can exist before it has a state for the local player, so both are checked before
    // the dereference.
    if (!client_ || !client_->self_state()) return {};
    return local_player_to_dict(*client_->self_state());
}

Dictionary ZavExpedition::entity_info(i64 id) const {
    if (!client_) return {};
    // The answer comes from what the client already holds, and this call never waits. On a miss it
    // asks the server and returns an empty dictionary; a script can ask again later or watch poll
    // for an "entity_info" event.
    if (const protocol::EntityInfo* info = client_->entity_info(static_cast<u32>(id))) {
        return entity_info_to_dict(*info);
    }
    client_->request_entity_info(static_cast<u32>(id));
    return {};
}

f64 ZavExpedition::rtt_ms() const {
    return client_ ? client_->rtt_ms() : 0;
}

f64 ZavExpedition::server_tick() const {
    return client_ ? client_->server_tick(Clock::now()) : 0;
}

void ZavExpedition::send_chat(const std::string& text) const {
    // Without a client the text is dropped, not queued for a later session.
    if (client_) client_->send_chat(text);
}

Dictionary ZavExpedition::debug_info() const {
    if (!client_) return {};
    // Fetched once, so that x and z belong to the same position.
    const engine::Vector3 position = local_position();
    return Dictionary()
        .set("rtt_ms", rtt_ms())
        .set("server_tick", server_tick())
        .set("chunks", loaded_chunks())
        .set("x", position.x)
        .set("z", position.z);
}

}  // namespace zav::client
