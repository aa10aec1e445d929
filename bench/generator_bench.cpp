// The generator beside the limit set by its random source: a password of n characters needs at
// least n·log2(70)/8 bytes, so the bare read of that many bytes, in one request to the same OS
// source, is the time no generator can beat.
#include "ratio_reporter.hpp"

#include "generator/password.hpp"
#include "generator/system_random.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace {

const std::vector<std::int64_t> lengths = {12, 1'000, 100'000, 1'000'000};

std::size_t minimum_bytes(std::size_t length) {
    return static_cast<std::size_t>(std::ceil(static_cast<double>(length) * std::log2(70.0) / 8.0));
}

void os_read(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    std::vector<std::byte> buffer(minimum_bytes(length));
    for (auto _ : state) {
        system_random_bytes(buffer);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes_per_char"] =
        static_cast<double>(buffer.size()) / static_cast<double>(length);
}

void generator(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        std::string text = password(length);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    // What the generator really asks of the source, counted over one more password.
    std::size_t consumed = 0;
    password(length, [&](std::span<std::byte> bytes) {
        consumed += bytes.size();
        system_random_bytes(bytes);
    });
    state.counters["bytes_per_char"] = static_cast<double>(consumed) / static_cast<double>(length);
}

} // namespace

int main(int argc, char** argv) {
    for (const auto n : lengths) {
        benchmark::RegisterBenchmark("os_read", os_read)->Arg(n);
        benchmark::RegisterBenchmark("password", generator)->Arg(n);
    }
    benchmark::Initialize(&argc, argv);
    ratio_reporter reporter("password", "os_read");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratios();
}
