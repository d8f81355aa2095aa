#pragma once

#include "client-core/voice/codec.hpp"
#include "protocol/datagrams.hpp"

namespace zav::core {

enum class VoiceMode : u8 { PushToTalk, VoiceActivated, Muted };

/// What the player chooses.
struct VoiceSettings {
    VoiceMode mode = VoiceMode::PushToTalk;
    bool transmit = false;      // the push-to-talk key
    f32 vad_threshold = 0.35F;  // the level from which a frame counts as speech
    f32 gain = 1;
};

/// The sending half of voice: from microphone samples to numbered packets.
class VoiceCapture {
public:
    VoiceCapture();

    /// A change of mode ends the current talk spurt.
    void configure(const VoiceSettings& settings);

    /// The packets to send now, valid until the next call. Audio that has piled up is dropped, not sent late.
    std::span<protocol::VoicePacket> capture(std::span<const f32> samples, u32 rate);

    f32 mic_level() const { return mic_level_; }
    bool transmitting() const { return transmitting_; }

private:
    using Frame = std::span<const f32, FRAME_SAMPLES>;

    void process_frame(Frame frame);
    bool detect_speech(f32 level);
    void start_talk_spurt();
    void keep_for_preroll(Frame frame);
    void encode(Frame frame);

    VoiceSettings settings_;
    Resampler resampler_;
    std::vector<f32> queued_;   // not yet cut into frames
    std::vector<f32> preroll_;  // the last frames that were not sent, so that the start of a word is not lost
    std::optional<VoiceEncoder> encoder_;
    std::vector<protocol::VoicePacket> packets_;
    u32 seq_ = 0;
    f32 mic_level_ = 0;
    bool transmitting_ = false;
    bool was_loud_ = false;
    u32 hangover_ = 0;  // quiet frames until the talk spurt ends
};

}  // namespace zav::core
