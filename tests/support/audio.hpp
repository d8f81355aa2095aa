#pragma once

#include <cmath>
#include <complex>
#include <numbers>

#include "base/types.hpp"

namespace zav::test {

/// `count` samples of a hummed vowel on `pitch_hz`, from sample `first` on. It swells like speech, since Opus takes
/// a steady tone for background noise.
inline std::vector<f32> hum(f64 pitch_hz, size_t first, size_t count, f64 rate = 48'000) {
    std::vector<f32> samples;
    for (size_t i = first; i < first + count; ++i) {
        const f64 turns = 2 * std::numbers::pi * static_cast<f64>(i) / rate;
        const f64 vowel = 0.3 * std::sin(pitch_hz * turns) + 0.1 * std::sin(2 * pitch_hz * turns);
        samples.push_back(static_cast<f32>((0.7 + 0.3 * std::sin(4 * turns)) * vowel));
    }
    return samples;
}

/// The share, from 0 to 1, of the energy of 48 kHz `samples` that lies at `hz`.
inline f64 share_at(std::span<const f32> samples, f64 hz) {
    std::complex<f64> sum;
    f64 energy = 1e-12;
    for (f64 index = 0; const f64 sample : samples) {
        sum += sample * std::polar(1.0, 2 * std::numbers::pi * hz * index++ / 48'000);
        energy += sample * sample;
    }
    return 2 * std::norm(sum) / static_cast<f64>(samples.size()) / energy;
}

}  // namespace zav::test
