#pragma once

#include <unordered_map>

#include "client-core/chunks/fetcher.hpp"
#include "client-core/client.hpp"
#include "client-core/voice/engine.hpp"
#include "protocol/expedition.hpp"

namespace zav::core {

struct ChunkReady {
    i32 cx{};
    i32 cz{};
    ZAV_RECORD(ChunkReady, cx, cz);
};

struct ChunkFailed {
    i32 cx{};
    i32 cz{};
    std::string error;
    ZAV_RECORD(ChunkFailed, cx, cz, error);
};

/// A player is heard for the first time.
struct VoiceSpeaker {
    u32 net_id{};
};

/// The end of the session, or of the attempt, comes as the server message `Closed`.
using ExpeditionEvent = std::variant<protocol::ExpeditionServerMessage, ChunkReady, ChunkFailed, VoiceSpeaker>;

/// The connection to an expedition, with its terrain and voice. Once closed it still answers from what it holds.
class ExpeditionClient : public Client<protocol::Expedition> {
public:
    /// Creates the cache directory if it is missing.
    static Result<ExpeditionClient> connect(const Invitation& invitation, SharedContent content,
                                            std::optional<std::filesystem::path> cache_dir);

    /// What the session has brought since the last call, then what the downloads have.
    std::vector<ExpeditionEvent> poll(Instant now);

    /// Input ticks a second: the content's, whatever the welcome says.
    u32 tick_hz() const { return content().balance.expedition.tick_hz; }

    void send_input(protocol::InputRecord input);
    void send_chat(std::string text) const;

    /// The meters follow the microphone even while nothing can be sent.
    void push_voice_capture(std::span<const f32> samples, u32 rate);

    /// Predicted, or the server's while the player is not the one who moves the body.
    std::optional<sim::Position> local_position() const;
    std::vector<InterpolatedEntity> entities(Instant now) const;

    const protocol::EntityInfo* entity_info(u32 id) const;
    void request_entity_info(u32 id) const;

    const std::optional<protocol::SelfState>& self_state() const { return self_state_; }
    const std::optional<sim::Region>& region() const { return region_; }
    const ChunkMap& chunks() const { return chunks_; }
    f64 rtt_ms() const { return rtt_ms_; }
    VoiceEngine& voice() { return voice_; }
    const VoiceEngine& voice() const { return voice_; }

private:
    ExpeditionClient(net::PendingSession<protocol::Expedition> pending, SharedContent content, u32 tick_rate,
                     ChunkFetcher fetcher);

    void poll_session(Instant now, std::vector<ExpeditionEvent>& events);
    void poll_downloads(std::vector<ExpeditionEvent>& events);
    void note_message(const protocol::ExpeditionServerMessage& message, Instant now);
    void enter_world(const protocol::WorldInfo& world);
    void follow_server(const protocol::SelfState& me);

    /// Whether the player's own inputs move the body now. There is a region and a `SelfState` then.
    bool is_predictable() const;
    sim::MoveContext move_context() const;
    f32 dt() const { return 1 / static_cast<f32>(tick_hz()); }

    ChunkFetcher fetcher_;
    std::unique_ptr<ChunkDownloads> downloads_;
    ChunkMap chunks_;
    std::optional<sim::Region> region_;
    std::optional<protocol::SelfState> self_state_;
    std::unordered_map<u32, protocol::EntityInfo> entity_infos_;
    VoiceEngine voice_;
    f64 rtt_ms_ = 0;
};

}  // namespace zav::core
