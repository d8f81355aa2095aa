/*
 * Turns microphone samples of any rate into numbered voice packets. Samples are resampled,
 * amplified and queued, then cut into whole frames; each frame updates the meter and is either
 * encoded, kept as preroll or dropped. A talk spurt opens with the preroll, so packets leave in
 * the order the sound was made. The remainder of a frame waits in the queue for the next call.
 */
#include "client-core/voice/capture.hpp"

namespace zav::core {
namespace {

constexpr size_t MAX_QUEUED_FRAMES = 8;
constexpr size_t PREROLL_FRAMES = 3;
constexpr u32 HANGOVER_FRAMES = 15;

void for_each_frame(std::span<const f32> samples, auto action) {
    for (; samples.size() >= FRAME_SAMPLES; samples = samples.subspan(FRAME_SAMPLES)) {
        action(samples.first<FRAME_SAMPLES>());
    }
}

void drop_frames(std::vector<f32>& samples, size_t count) {
    samples.erase(samples.begin(), samples.begin() + count * FRAME_SAMPLES);
}

}  // namespace

VoiceCapture::VoiceCapture() {
    queued_.reserve((MAX_QUEUED_FRAMES + 1) * FRAME_SAMPLES);
    preroll_.reserve(PREROLL_FRAMES * FRAME_SAMPLES);
    packets_.reserve(PREROLL_FRAMES + MAX_QUEUED_FRAMES);
}

void VoiceCapture::configure(const VoiceSettings& settings) {
    // Compared before the settings are overwritten. Changing only the gain, threshold or key
    // leaves the speech detection as it was.
    if (settings.mode != settings_.mode) {
        transmitting_ = false;
        preroll_.clear();
        was_loud_ = false;
        hangover_ = 0;
    }
    settings_ = settings;
}

std::span<protocol::VoicePacket> VoiceCapture::capture(std::span<const f32> samples, u32 rate) {
    packets_.clear();
    if (settings_.mode == VoiceMode::Muted) {
        // Clears the leftover too, so that sound from before the mute is not sent after it.
        queued_.clear();
        mic_level_ *= LEVEL_DECAY;
        return {};
    }

    const size_t already_amplified = queued_.size();
    resampler_.resample_to_48k(samples, rate, queued_);
    // The leftover from the last call already has its gain; amplifying it again would make it too
    // loud.
    if (settings_.gain != 1) amplify(std::span(queued_).subspan(already_amplified), settings_.gain);

    // Rounds up so that a partial frame counts: 8.5 queued frames count as 9, and the oldest one
    // goes.
    const size_t started_frames = (queued_.size() + FRAME_SAMPLES - 1) / FRAME_SAMPLES;
    if (started_frames > MAX_QUEUED_FRAMES) drop_frames(queued_, started_frames - MAX_QUEUED_FRAMES);
    for_each_frame(queued_, [this](Frame frame) { process_frame(frame); });
    drop_frames(queued_, queued_.size() / FRAME_SAMPLES);
    return packets_;
}

void VoiceCapture::process_frame(Frame frame) {
    const f32 level = frame_level(frame);
    mic_level_ = smooth_level(mic_level_, level);

    const bool voice_activated = settings_.mode == VoiceMode::VoiceActivated;
    const bool send = voice_activated ? detect_speech(level) : settings_.transmit;
    if (send && !transmitting_) start_talk_spurt();
    transmitting_ = send;
    if (send) {
        encode(frame);
    } else if (voice_activated) {
        keep_for_preroll(frame);
    }
}

/// Speech starts with two loud frames in a row, so that a click is not sent, and outlasts pauses between words.
bool VoiceCapture::detect_speech(f32 level) {
    const bool loud = level >= settings_.vad_threshold;
    // The first loud frame only sets was_loud_ and lands in the preroll; the second opens the
    // spurt. After the last loud frame 14 quiet ones are still sent, 280 ms, and the 15th ends it.
    if (loud && (was_loud_ || hangover_ > 0)) {
        hangover_ = HANGOVER_FRAMES;
    } else if (hangover_ > 0) {
        --hangover_;
    }
    was_loud_ = loud;
    return hangover_ > 0;
}

void VoiceCapture::start_talk_spurt() {
    // If opening fails, nothing is encoded or numbered, and the next spurt tries again.
    if (!encoder_) encoder_ = VoiceEncoder::open(VoiceConfig{});
    if (encoder_) encoder_->reset();
    for_each_frame(preroll_, [this](Frame frame) { encode(frame); });
    preroll_.clear();
}

void VoiceCapture::keep_for_preroll(Frame frame) {
    if (preroll_.size() == PREROLL_FRAMES * FRAME_SAMPLES) drop_frames(preroll_, 1);
    preroll_.insert(preroll_.end(), frame.begin(), frame.end());
}

/// A frame that yields no packet still uses up its number, so that the listener keeps time.
void VoiceCapture::encode(Frame frame) {
    if (!encoder_) return;
    ++seq_;
    if (std::optional<Bytes> packet = encoder_->encode_frame(frame)) packets_.push_back({seq_, std::move(*packet)});
}

}  // namespace zav::core
