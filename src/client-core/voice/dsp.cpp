/*
 * Measures, amplifies and resamples voice samples. Only the resampler keeps state between calls.
 */
#include "client-core/voice/dsp.hpp"

#include "base/numeric.hpp"

namespace zav::core {

f32 frame_level(std::span<const f32> samples) {
    constexpr f32 SILENCE = 0.000001F;
    constexpr f32 RANGE_DB = 60;
    if (samples.empty()) return 0;
    f32 energy = 0;
    for (const f32 sample : samples) energy += sample * sample;
    const f32 rms = std::sqrt(energy / static_cast<f32>(samples.size()));
    // An rms of 0.1 is -20 dB and reads as 40/60, about 0.67. A NaN fails the comparison and gives
    // 0.
    return rms > SILENCE ? limit((20 * std::log10(rms) + RANGE_DB) / RANGE_DB, 0.0F, 1.0F) : 0;
}

f32 smooth_level(f32 old_level, f32 new_level) {
    return new_level >= old_level ? new_level : new_level * (1 - LEVEL_DECAY) + old_level * LEVEL_DECAY;
}

void amplify(std::span<f32> samples, f32 gain) {
    for (f32& sample : samples) sample = limit(sample * gain, -1.0F, 1.0F);
}

void Resampler::resample_to_48k(std::span<const f32> input, u32 rate, std::vector<f32>& output) {
    if (input.empty() || rate == 0) return;
    if (rate != rate_) {
        rate_ = rate;
        position_ = 0;
    }
    if (rate == VOICE_SAMPLE_RATE) {
        output.insert(output.end(), input.begin(), input.end());
        return;
    }

    const f64 step = static_cast<f64>(rate) / VOICE_SAMPLE_RATE;
    const auto count = static_cast<f64>(input.size());
    // Stops where input[index + 1] would run past the end. At 24 kHz four samples give six outputs
    // and leave the position at 3, which becomes -1 below, so the next call starts on last_.
    for (; position_ < count - 1; position_ += step) {
        const f64 whole = std::floor(position_);
        const auto index = static_cast<i64>(whole);
        output.push_back(mix(index < 0 ? last_ : input[index], input[index + 1], static_cast<f32>(position_ - whole)));
    }
    position_ -= count;
    last_ = input.back();
}

}  // namespace zav::core
