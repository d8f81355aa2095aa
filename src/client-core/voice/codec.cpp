/*
 * Wraps libopus for mono voice at 48 kHz, one encoder and one decoder state each living in a byte
 * buffer that the object owns. Opening sizes and initialises the buffer, and gives nothing if
 * libopus refuses. Encoding returns a packet of its own, while decoding returns a view into the
 * scratch buffer that the next call overwrites.
 */
#include "client-core/voice/codec.hpp"

#include <opus/opus.h>

#include <algorithm>
#include <array>

namespace zav::core {
namespace {

constexpr int CHANNELS = 1;
constexpr int EXPECTED_LOSS_PERCENT = 10;
constexpr int MAX_PACKET_BYTES = 512;
constexpr int MIN_PACKET_BYTES = 3;  // anything shorter is the encoder's way of saying "silence"

OpusEncoder* as_encoder(Bytes& state) {
    return reinterpret_cast<OpusEncoder*>(state.data());
}

OpusDecoder* as_decoder(Bytes& state) {
    return reinterpret_cast<OpusDecoder*>(state.data());
}

}  // namespace

std::optional<VoiceEncoder> VoiceEncoder::open(const VoiceConfig& config) {
    VoiceEncoder encoder;
    encoder.state_.resize(opus_encoder_get_size(CHANNELS));
    OpusEncoder* opus = as_encoder(encoder.state_);
    if (opus_encoder_init(opus, VOICE_SAMPLE_RATE, CHANNELS, OPUS_APPLICATION_VOIP) != OPUS_OK) return std::nullopt;

    // The encoder adds the copies for lost frames only if it is also told to expect loss, so both
    // settings follow config.fec.
    const std::pair<int, opus_int32> settings[] = {
        {OPUS_SET_BITRATE_REQUEST, config.bitrate},
        {OPUS_SET_VBR_REQUEST, 1},
        {OPUS_SET_VBR_CONSTRAINT_REQUEST, 0},
        {OPUS_SET_SIGNAL_REQUEST, OPUS_SIGNAL_VOICE},
        {OPUS_SET_COMPLEXITY_REQUEST, config.complexity},
        {OPUS_SET_INBAND_FEC_REQUEST, config.fec},
        {OPUS_SET_PACKET_LOSS_PERC_REQUEST, config.fec ? EXPECTED_LOSS_PERCENT : 0},
        {OPUS_SET_DTX_REQUEST, config.dtx},
    };
    for (const auto& [request, value] : settings) {
        if (opus_encoder_ctl(opus, request, value) != OPUS_OK) return std::nullopt;
    }
    return encoder;
}

void VoiceEncoder::reset() {
    // Clears the signal history but keeps the settings made in open.
    opus_encoder_ctl(as_encoder(state_), OPUS_RESET_STATE);
}

std::optional<Bytes> VoiceEncoder::encode_frame(std::span<const f32, FRAME_SAMPLES> frame) {
    // Ample room: 24,000 bits a second over 50 frames come to about 60 bytes a packet.
    std::array<u8, MAX_PACKET_BYTES> packet;
    const opus_int32 size =
        opus_encode_float(as_encoder(state_), frame.data(), FRAME_SAMPLES, packet.data(), MAX_PACKET_BYTES);
    // Errors are negative, so they end here as well.
    if (size < MIN_PACKET_BYTES) return std::nullopt;
    return Bytes(packet.begin(), packet.begin() + size);
}

std::optional<VoiceDecoder> VoiceDecoder::open() {
    VoiceDecoder decoder;
    decoder.state_.resize(opus_decoder_get_size(CHANNELS));
    if (opus_decoder_init(as_decoder(decoder.state_), VOICE_SAMPLE_RATE, CHANNELS) != OPUS_OK) return std::nullopt;
    return decoder;
}

std::span<const f32> VoiceDecoder::run(ByteView packet, size_t room, bool fec) {
    // An empty packet makes libopus conceal, and room then says how many samples to invent; that
    // is why decode passes a single frame for it.
    const int count = opus_decode_float(as_decoder(state_), packet.data(), static_cast<opus_int32>(packet.size()),
                                        scratch_.data(), static_cast<int>(room), fec);
    return std::span(scratch_).first(std::max(count, 0));
}

}  // namespace zav::core
