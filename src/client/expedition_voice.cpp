/*
 * Carries microphone and speaker sound between the engine's stereo frames and the mono samples of
 * the voice code. Captured frames are mixed down and go to the client, or to a local level meter
 * while there is none; playback is pulled per speaker and copied to both channels. Settings are
 * changed in voice_settings_ first and then pushed to the client, if there is one. Capture and
 * playback share the scratch buffer samples_, so its contents last only for one call.
 */
#include "base/find.hpp"
#include "base/numeric.hpp"
#include "client/expedition.hpp"

namespace zav::client {
namespace {

using core::VoiceMode;
using engine::Dictionary;
using engine::PackedVector2Array;

constexpr f64 MIN_MIX_RATE = 8'000;
constexpr f64 MAX_MIX_RATE = 384'000;
constexpr f32 MAX_GAIN = 8;

f32 sanitise_gain(f32 gain) {
    // NaN and infinity become 1, which leaves the sound unchanged; finite values are limited, so
    // -2 gives 0 and 20 gives 8.
    return std::isfinite(gain) ? limit(gain, 0.0F, MAX_GAIN) : 1;
}

void mix_to_mono(const PackedVector2Array& frames, std::vector<f32>& samples) {
    samples.clear();
    // Averaging, unlike a plain sum, cannot exceed the louder channel: 0.5 and 0.3 give 0.4.
    for (const auto [left, right] : frames.view()) samples.push_back((left + right) * 0.5F);
}

}  // namespace

void ZavExpedition::voice_push_capture(const PackedVector2Array& frames, f64 mix_rate) {
    // NaN would pass through the limits, and converting it to an integer is undefined. An infinite
    // rate is fine, as the limit makes it finite before the cast.
    if (std::isnan(mix_rate)) return;
    const auto rate = static_cast<u32>(limit(std::round(mix_rate), MIN_MIX_RATE, MAX_MIX_RATE));
    mix_to_mono(frames, samples_);
    if (client_) {
        client_->push_voice_capture(samples_, rate);
    } else if (voice_settings_.mode != VoiceMode::Muted) {
        meter_without_client(rate);
    }
}

/// So that a settings screen can test the microphone before any session.
void ZavExpedition::meter_without_client(u32 rate) {
    core::amplify(samples_, voice_settings_.gain);
    for (std::span<const f32> rest = samples_; !rest.empty();) {
        // One smoothing step per voice frame keeps the meter's pace the same at different rates;
        // with 20 ms frames, 48'000 Hz gives blocks of 960 samples. The last block may be shorter.
        // The lower limit on the rate keeps the block size above zero, without which the loop
        // would not end.
        const std::span<const f32> block = rest.first(std::min<size_t>(rest.size(), rate / core::FRAMES_PER_SECOND));
        mic_level_ = core::smooth_level(mic_level_, core::frame_level(block));
        rest = rest.subspan(block.size());
    }
}

void ZavExpedition::apply_voice_settings() {
    // Without a client this does nothing, and start applies the stored settings later.
    if (client_) client_->voice().configure(voice_settings_);
}

void ZavExpedition::voice_set_transmit(bool on) {
    voice_settings_.transmit = on;
    apply_voice_settings();
}

void ZavExpedition::voice_set_mode(i64 mode) {
    // Numbers other than 1 and 2, including 0, select push-to-talk.
    voice_settings_.mode = mode == 1 ? VoiceMode::VoiceActivated : mode == 2 ? VoiceMode::Muted : VoiceMode::PushToTalk;
    apply_voice_settings();
}

void ZavExpedition::voice_set_vad_threshold(f32 threshold) {
    voice_settings_.vad_threshold = limit(threshold, 0.0F, 1.0F);
    apply_voice_settings();
}

void ZavExpedition::voice_set_mic_gain(f32 gain) {
    voice_settings_.gain = sanitise_gain(gain);
    apply_voice_settings();
}

f32 ZavExpedition::voice_mic_level() const {
    return client_ ? client_->voice().mic_level() : mic_level_;
}

bool ZavExpedition::voice_is_transmitting() const {
    // The order matters: client_ is dereferenced without a check of its own, so is_online() must
    // be false when there is no client.
    return is_online() && client_->voice().transmitting();
}

i64 ZavExpedition::voice_sample_rate() const {
    return core::VOICE_SAMPLE_RATE;
}

PackedVector2Array ZavExpedition::voice_pull(i64 net_id, i64 frames) {
    // A request is cut to one second of sound at most, and a negative count to none. Filling with
    // zeros makes the result silence when there is no client.
    samples_.assign(std::clamp<i64>(frames, 0, core::VOICE_SAMPLE_RATE), 0);
    if (client_) client_->voice().pull_playback(static_cast<u32>(net_id), samples_, Clock::now());
    PackedVector2Array stereo(samples_.size());
    std::ranges::transform(samples_, stereo.edit().begin(), [](f32 sample) { return engine::Vector2{sample, sample}; });
    return stereo;
}

const core::PeerVoice* ZavExpedition::peer_voice(i64 net_id) const {
    return client_ ? find(client_->voice().peers(), static_cast<u32>(net_id)) : nullptr;
}

bool ZavExpedition::voice_is_speaking(i64 net_id) const {
    const core::PeerVoice* peer = peer_voice(net_id);
    return peer && peer->is_speaking(Clock::now());
}

f32 ZavExpedition::voice_level(i64 net_id) const {
    const core::PeerVoice* peer = peer_voice(net_id);
    return peer ? peer->level() : 0;
}

Dictionary ZavExpedition::with_speaker(Dictionary dict, u32 net_id) const {
    // Callers must have checked client_. get_if accepts a null pointer, so an unknown entity and
    // one that is not a player both end up as null here.
    const auto* player = std::get_if<protocol::entity_info::Player>(client_->entity_info(net_id));
    if (!player) client_->request_entity_info(net_id);
    return std::move(dict)
        .set("net_id", net_id)
        .set("account", player ? protocol::uuid_text(player->account) : "")
        .set("name", player ? player->name : "");
}

engine::Array ZavExpedition::voice_speakers() const {
    if (!client_) return {};
    // Lists each speaker heard in this session, including those now silent; "speaking" tells them
    // apart.
    return engine::Array(client_->voice().peers(), [this](const auto& entry) -> Dictionary {
        const auto& [net_id, peer] = entry;
        return with_speaker({}, net_id).set("speaking", peer.is_speaking(Clock::now())).set("level", peer.level());
    });
}

f32 ZavExpedition::voice_frame_level(const PackedVector2Array& frames, f32 gain) {
    // A static method has no samples_ to borrow, so it uses a buffer of its own. The level is that
    // of these frames alone, without smoothing.
    std::vector<f32> samples;
    mix_to_mono(frames, samples);
    core::amplify(samples, sanitise_gain(gain));
    return core::frame_level(samples);
}

}  // namespace zav::client
