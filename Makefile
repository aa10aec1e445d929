# A thin layer over CMake: every target installs what is missing, configures and builds first.
BUILD ?= build
WERROR ?= OFF
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test bench build deps clean

run: build
	$(BUILD)/bin/password-generator

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Benchmarks: repetitions in random order, so that drift of the machine hits every figure alike.
BENCH_FLAGS ?= --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true \
               --benchmark_report_aggregates_only=true
bench: build
	$(BUILD)/bin/generator_bench $(BENCH_FLAGS)
	$(BUILD)/bin/press_bench $(BENCH_FLAGS)
	BUILD=$(BUILD) bench/startup

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DPASSWORD_GENERATOR_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	scripts/install-deps

clean:
	rm -rf $(BUILD)
