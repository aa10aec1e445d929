/*
 * Collects benchmark timings as they are reported and afterwards prints two chosen benchmarks side
 * by side. ReportRuns passes the runs on to the console, then stores one time in nanoseconds per
 * function name and argument. print_ratios only reads what was stored, so it has to come after the
 * benchmarks have run.
 */
#include "ratio_reporter.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Whether a run has a time to report: Google Benchmark 1.8 replaced a run's error_occurred by
// skipped (an error, or a skip the benchmark asked for).
template <class run_result>
bool has_time(const run_result& run) {
    // The test works because run's type is a template parameter: in an ordinary function, naming a
    // member the library lacks would not compile, even in the branch not taken.
    if constexpr (requires { run.skipped; })
        return !run.skipped;
    else
        return !run.error_occurred;
}

} // namespace

ratio_reporter::ratio_reporter(std::string measured, std::string baseline)
    : measured_(std::move(measured))
    , baseline_(std::move(baseline)) {}

void ratio_reporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (!has_time(run))
            continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median)
            continue;
        const std::string& argument = run.run_name.args;
        if (std::find(arguments_.begin(), arguments_.end(), argument) == arguments_.end())
            arguments_.push_back(argument);
        timing& slot = times_[run.run_name.function_name][argument];
        // Plain repetitions overwrite one another until a median arrives; from then on only
        // another median may replace it.
        if (slot.from_median && !median)
            continue;
        // The multiplier is units per second, so 2.5 in microseconds becomes 2.5 / 1e6 * 1e9 =
        // 2500 ns.
        const double seconds_per_unit = 1.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        slot = {run.GetAdjustedRealTime() * seconds_per_unit * 1e9, median};
    }
}

void ratio_reporter::print_ratios() const {
    const auto measured = times_.find(measured_);
    const auto baseline = times_.find(baseline_);
    // If a filter left out either benchmark altogether, not even the heading is printed.
    if (measured == times_.end() || baseline == times_.end())
        return;
    std::printf("\n%-12s %16s %16s %8s\n", "argument", (measured_ + " ns").c_str(),
                (baseline_ + " ns").c_str(), "ratio");
    // Numeric arguments in numeric order: shorter first, then as text.
    std::vector<std::string> order = arguments_;
    std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
        // Text order alone would put "1000" before "12".
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (const std::string& argument : order) {
        const auto time = measured->second.find(argument);
        const auto base = baseline->second.find(argument);
        if (time == measured->second.end() || base == baseline->second.end())
            continue;
        std::printf("%-12s %16.0f %16.0f %8.2f\n", argument.c_str(), time->second.nanoseconds,
                    base->second.nanoseconds, time->second.nanoseconds / base->second.nanoseconds);
    }
}
