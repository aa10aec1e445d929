#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Google Benchmark's console report, followed by a table that sets one benchmark beside its
// baseline at each argument, as the ratio of their real times. With --benchmark_repetitions
// the medians are compared.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    ratio_reporter(std::string measured, std::string baseline);

    void ReportRuns(const std::vector<Run>& runs) override;

    // Prints the table; arguments where either side did not run are left out.
    void print_ratios() const;

private:
    struct timing {
        double nanoseconds = 0;
        bool from_median = false;
    };
    using by_argument = std::map<std::string, timing>;

    std::vector<std::string> arguments_; // every argument seen, once

    std::string measured_;
    std::string baseline_;
    std::map<std::string, by_argument> times_; // by benchmark name, then by argument
};
