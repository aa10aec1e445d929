#include "ratio_reporter.hpp"

#include <cstdio>
#include <utility>

ratio_reporter::ratio_reporter(std::string measured, std::string baseline)
    : measured_(std::move(measured))
    , baseline_(std::move(baseline)) {}

void ratio_reporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median)
            continue;
        timing& slot = times_[run.run_name.function_name][run.run_name.args];
        if (slot.from_median && !median)
            continue;
        const double seconds_per_unit = 1.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        slot = {run.GetAdjustedRealTime() * seconds_per_unit * 1e9, median};
    }
}

void ratio_reporter::print_ratios() const {
    const auto measured = times_.find(measured_);
    const auto baseline = times_.find(baseline_);
    if (measured == times_.end() || baseline == times_.end())
        return;
    std::printf("\n%-12s %16s %16s %8s\n", "argument", (measured_ + " ns").c_str(),
                (baseline_ + " ns").c_str(), "ratio");
    for (const auto& [argument, time] : measured->second) {
        const auto base = baseline->second.find(argument);
        if (base == baseline->second.end())
            continue;
        std::printf("%-12s %16.0f %16.0f %8.2f\n", argument.c_str(), time.nanoseconds,
                    base->second.nanoseconds, time.nanoseconds / base->second.nanoseconds);
    }
}
