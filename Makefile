# A thin layer over CMake: every target installs what is missing, configures and builds first.
BUILD ?= build
WERROR ?= OFF
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test bench fuzz sanitize memcheck soak package check-package windows-test format \
        format-check build deps clean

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

# The length reading under libFuzzer for FUZZ_SECONDS. New inputs go to a scratch folder, so
# the committed seed corpus stays as it is; a failing input is saved in the fuzz build folder.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B $(BUILD)-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DPASSWORD_GENERATOR_FUZZ=ON -DBUILD_TESTING=OFF -DPASSWORD_GENERATOR_BENCHMARKS=OFF \
	      -DPASSWORD_GENERATOR_WERROR=$(WERROR)
	cmake --build $(BUILD)-fuzz --target length_input_fuzz -j $(JOBS)
	scratch=$$(mktemp -d) && trap 'rm -rf "$$scratch"' EXIT && \
	$(BUILD)-fuzz/bin/length_input_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -artifact_prefix=$(BUILD)-fuzz/ -print_final_stats=1 "$$scratch" fuzz/corpus/length_input

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DPASSWORD_GENERATOR_SANITIZE=ON -DPASSWORD_GENERATOR_BENCHMARKS=OFF \
	      -DPASSWORD_GENERATOR_WERROR=$(WERROR)
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	ctest --test-dir $(BUILD)-sanitize --output-on-failure -j $(JOBS)

# Valgrind's memcheck over the generator's tests.
memcheck: build
	valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
	    $(BUILD)/bin/generator_tests --gtest_brief=1
	valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
	    $(BUILD)/bin/system_random_tests --gtest_brief=1

# SOAK_PRESSES presses of the button, every result checked, memory growth bounded.
SOAK_PRESSES ?= 100000
soak: build
	$(BUILD)/bin/soak $(SOAK_PRESSES)

# A .deb of the Release build, in $(BUILD); check-package installs and inspects it.
package: build
	cd $(BUILD) && cpack -G DEB
check-package: package
	scripts/check-package $(BUILD)/password-generator_*_amd64.deb $(BUILD)/bin/close_window

# One .clang-format for the whole tree.
FORMAT_FILES = $(shell find src tests bench fuzz -name '*.cpp' -o -name '*.hpp')
format:
	clang-format -i $(FORMAT_FILES)
format-check: deps
	clang-format --dry-run --Werror $(FORMAT_FILES)

# The toolkit-free parts and their tests cross-compiled for Windows x86-64 with MinGW-w64 and
# run under Wine, in a Wine prefix of their own: BCryptGenRandom really answers there.
windows-test: deps
	cmake -S . -B $(BUILD)-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	      -DCMAKE_BUILD_TYPE=Release -DPASSWORD_GENERATOR_TOOLKIT_FREE_ONLY=ON \
	      -DPASSWORD_GENERATOR_WERROR=$(WERROR)
	cmake --build $(BUILD)-windows -j $(JOBS)
	WINEPREFIX=$(CURDIR)/$(BUILD)-windows/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
	ctest --test-dir $(BUILD)-windows --output-on-failure

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DPASSWORD_GENERATOR_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	scripts/install-deps

clean:
	rm -rf $(BUILD)
