/*
 * Runs the registered benchmarks and checks their figures against the goals. The Goals objects add
 * their entries to one shared list, the reporter collects figures as runs come in, and it compares
 * the two once all runs are over. A failed run or a missed goal makes the exit status 1.
 */
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <vector>

#include "goals.hpp"

namespace zav::bench {
namespace {

/// Google Benchmark 1.8 turned the flag for a benchmark that failed into a kind of skip.
template <class Run>
bool did_not_run(const Run& run) {
    if constexpr (requires { run.skipped; }) {
        return static_cast<bool>(run.skipped);
    } else {
        return run.error_occurred;
    }
}

std::vector<Goal>& all_goals() {
    // Created on the first call, so Goals objects in different source files can add to it during
    // static initialisation in whatever order they are constructed.
    static std::vector<Goal> goals;
    return goals;
}

class GoalReporter : public benchmark::ConsoleReporter {
public:
    GoalReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            failed_ |= did_not_run(run);
            // Aggregates over repetitions would share the name of the single runs and overwrite
            // their figure.
            if (did_not_run(run) || run.run_type != Run::RT_Iteration) continue;
            // Built without suffixes such as the iteration count: function "snapshot_decode_apply"
            // with argument "200" becomes "snapshot_decode_apply/200", as the goals spell it.
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/") + run.run_name.args;
            // The accumulated time is in seconds: 0.5 s over 1000 iterations gives 500 µs.
            figures_[name] = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e6;
            for (const auto& [counter, value] : run.counters) figures_[counter] = value;
        }
    }

    void Finalize() override {
        fmt::print("\n{:<32} {:>10}  {:<28} {:>10} {:>7} {:>9}\n", "figure (µs unless named)", "measured", "yardstick",
                   "measured", "ratio", "limit");
        for (const Goal& goal : all_goals()) report(goal);
    }

    bool failed() const { return failed_; }

private:
    void report(const Goal& goal) {
        const bool relative = !goal.yardstick.empty();
        // A goal whose figure or yardstick was not measured, for instance because of a filter,
        // counts as neither met nor missed.
        if (!figures_.contains(goal.figure) || (relative && !figures_.contains(goal.yardstick))) return;
        const double measured = figures_[goal.figure];
        // An absolute goal is divided by its own limit and compared with 1: 120 against 150 gives
        // 0.80. A relative one keeps its factor: 12 against a yardstick of 10 gives 1.20.
        const double yardstick = relative ? figures_[goal.yardstick] : goal.limit;
        const double ratio = measured / yardstick;
        const double limit = relative ? goal.limit : 1;
        const bool met = ratio <= limit;
        failed_ |= !met;
        fmt::print("{:<32} {:>10.2f}  {:<28} {:>10.2f} {:>7.2f} {:>9.2f}  {}\n", goal.figure, measured,
                   relative ? goal.yardstick : "budget", yardstick, ratio, limit, met ? "met" : "MISSED");
    }

    std::map<std::string, double> figures_;
    bool failed_ = false;
};

}  // namespace

Goals::Goals(std::initializer_list<Goal> goals) {
    all_goals().insert(all_goals().end(), goals);
}

double median(std::vector<double> samples) {
    std::ranges::sort(samples);
    // An even count gives the upper of the two middle samples. `at` throws if there are none.
    return samples.at(samples.size() / 2);
}

}  // namespace zav::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    zav::bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Asked only after the run, since missed goals are found in Finalize.
    return reporter.failed() ? 1 : 0;
}
