#pragma once

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zav::bench {

/// What a figure has to stay under. A figure is a benchmark's name, for its time in microseconds, or a counter's.
struct Goal {
    std::string figure;
    double limit;
    std::string yardstick;  // if given, the limit is a multiple of this other figure
};

/// Declared beside the benchmarks that it speaks of; `main` reports on all goals at the end.
struct Goals {
    Goals(std::initializer_list<Goal> goals);
};

/// For times that involve other threads, where a few pre-empted samples would dominate the mean.
double median(std::vector<double> samples);

}  // namespace zav::bench
