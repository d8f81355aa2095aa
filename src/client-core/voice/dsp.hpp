#pragma once

#include <span>
#include <vector>

#include "base/types.hpp"

// Voice is mono, in samples from -1 to 1.

namespace zav::core {

constexpr u32 VOICE_SAMPLE_RATE = 48'000;
constexpr u32 FRAMES_PER_SECOND = 50;
constexpr size_t FRAME_SAMPLES = VOICE_SAMPLE_RATE / FRAMES_PER_SECOND;

/// What a meter keeps of its level from one frame to the next while it falls.
constexpr f32 LEVEL_DECAY = 0.8F;

/// Loudness from 0, for -60 dBFS or less, to 1 for full scale. No samples, or a NaN among them, read as 0.
f32 frame_level(std::span<const f32> samples);

/// A meter that rises at once and falls gently.
f32 smooth_level(f32 old_level, f32 new_level);

/// Multiplies by `gain` and clips.
void amplify(std::span<f32> samples, f32 gain);

/// Linear interpolation that carries on seamlessly from one call to the next, as long as the rate stays the same.
class Resampler {
public:
    void resample_to_48k(std::span<const f32> input, u32 rate, std::vector<f32>& output);

private:
    u32 rate_ = 0;
    f64 position_ = 0;  // of the next output sample, in input samples; -1 is `last_`
    f32 last_ = 0;
};

}  // namespace zav::core
