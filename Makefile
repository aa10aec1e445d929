# A thin layer over CMake's presets (CMakePresets.json names each configuration once): every
# target first installs what it needs, then configures, builds and runs.
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# WERROR=ON or OFF overrides the preset's choice of warnings as errors.
WERROR ?=
configure = cmake --preset $(1) $(if $(WERROR),-DPASSWORD_GENERATOR_WERROR=$(WERROR))
build = $(call configure,$(1)) && cmake --build --preset $(1) -j $(JOBS)
deps = scripts/install-deps
# The time every build and package is stamped with: the commit's, so that every clone of one
# commit builds the same bytes.
SOURCE_DATE_EPOCH ?= $(shell scripts/source-date)
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

.PHONY: run test screen-reader-run bench fuzz sanitize memcheck soak package check-package \
        windows-test windows-package windows-installer windows-check-package \
        windows-check-installer windows-build windows-build-only release release-packages \
        format format-check clean

run:
	$(deps) run
	$(call build,release)
	build/bin/password-generator

test:
	$(deps) test
	$(call build,debug)
	ctest --preset debug -j $(JOBS)

# One of the suite's runs alone: the real program under Orca, the screen reader, in Russian.
screen-reader-run:
	$(deps) test
	$(call configure,debug) && cmake --build --preset debug -j $(JOBS) \
	    --target password-generator close_window
	ctest --preset debug -R '^screen_reader_run$$'

# Each Google Benchmark figure is measured BENCH_REPETITIONS times, and the start-up RUNS times
# (15); CI's short run takes 1 and 3, which shows that every benchmark runs.
BENCH_REPETITIONS ?= 10
bench:
	$(deps) bench
	$(call configure,bench) -DBENCH_REPETITIONS=$(BENCH_REPETITIONS) && \
	cmake --build --preset bench -j $(JOBS)
	cmake --build --preset bench --target bench

# The length reading under libFuzzer for FUZZ_SECONDS. New inputs go to a scratch folder, so
# the committed seed corpus stays as it is; a failing input is saved in the fuzz build folder.
FUZZ_SECONDS ?= 60
fuzz:
	$(deps) run fuzz
	$(call build,fuzz)
	scratch=$$(mktemp -d) && trap 'rm -rf "$$scratch"' EXIT && \
	build-fuzz/bin/length_input_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -artifact_prefix=build-fuzz/ -print_final_stats=1 "$$scratch" fuzz/corpus/length_input

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	$(deps) test
	$(call build,sanitize)
	ctest --preset sanitize -j $(JOBS)

# Valgrind's memcheck over the generator's tests.
memcheck:
	$(deps) test memcheck
	$(call build,debug)
	valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
	    build-debug/bin/generator_tests --gtest_brief=1
	valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
	    build-debug/bin/system_random_tests --gtest_brief=1
	valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
	    build-debug/bin/wipe_tests --gtest_brief=1

# SOAK_PRESSES presses of the button, every result checked, memory growth bounded.
SOAK_PRESSES ?= 100000
soak:
	$(deps) test
	$(call build,debug)
	build-debug/bin/soak $(SOAK_PRESSES)

# The Debian package, made by Debian's own tools from debian/ (dpkg-buildpackage, debhelper).
# They write beside the tree they build, so they build a copy of the source in build/, and leave
# there the .deb with its .buildinfo and .changes, and the source package (.dsc, .tar.xz). Its
# time is the changelog's, as for any Debian package. check-package installs and inspects the
# .deb, and runs the installed program as the test suite runs the built one.
make_package = deb_source=build/password-generator-$$(dpkg-parsechangelog -S Version) && \
	rm -rf build/password-generator[-_]* && scripts/copy-source "$$deb_source" && \
	(cd "$$deb_source" && env -u SOURCE_DATE_EPOCH PASSWORD_GENERATOR_WERROR=$(WERROR) \
	    dpkg-buildpackage --no-sign -j$(JOBS)) && \
	rm -rf "$$deb_source"
package:
	$(deps) package
	$(make_package)
check-package:
	$(deps) package check-package
	$(make_package)
	$(call configure,release)
	cmake --build --preset release --target close_window scripted_getrandom core_search \
	    screen_reader
	scripts/check-package build/password-generator_*_amd64.deb build/bin/close_window \
	    build/tests/runs/support/libscripted_getrandom.so build/bin/core_search build/bin/screen_reader

# One .clang-format for the whole tree; format-check also checks that every path of the
# repository named in it exists.
FORMAT_FILES = $(shell find src tests bench fuzz -name '*.cpp' -o -name '*.hpp')
format:
	$(deps) format
	clang-format -i $(FORMAT_FILES)
format-check:
	$(deps) format
	clang-format --dry-run --Werror $(FORMAT_FILES)
	scripts/check-paths

# Windows x86-64: cross-built with MinGW-w64 against a Qt built from Debian 13's source of Qt 6.8
# (scripts/build-windows-qt: once, then from its cache outside the tree), run under Wine. Every
# Windows file is made through scripts/windows-build-env: on Debian 13 directly, elsewhere in a
# Debian 13 root, so that each host makes the same bytes; the tests run under this system's Wine.
# windows-test runs the test suite there; windows-package writes the portable ZIP and
# windows-installer the MSI, both from one folder laid out by the install rules;
# windows-check-package runs the unzipped ZIP (and, as root, looks into its memory for earlier
# passwords with the Linux build's core_search), and windows-check-installer installs, upgrades,
# repairs and removes the MSI, each in a fresh Wine prefix. windows-build (through
# windows-build-env) builds Qt for Windows and the program with its tests, and windows-build-only
# (BUILD_TESTING=OFF) the program alone with what goes beside it.
# A build folder made with another Qt (an earlier cache entry) is made anew.
in_windows_env = scripts/windows-build-env
windows_qt = $(deps) $(1) && qt=$$(scripts/build-windows-qt) && \
	export PASSWORD_GENERATOR_WINDOWS_QT="$$qt" && \
	{ grep -qsxF "PASSWORD_GENERATOR_WINDOWS_QT_PREFIX:INTERNAL=$$qt" build-windows/CMakeCache.txt || \
	  rm -rf build-windows; }
windows_build = $(deps) windows && $(in_windows_env) $(MAKE) windows-build JOBS=$(JOBS)
windows_name = build-windows/password-generator-$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' \
	build-windows/CMakeCache.txt)-win64
windows-build:
	$(call windows_qt,windows-build) && $(call configure,windows) -DBUILD_TESTING=ON && \
	cmake --build --preset windows -j $(JOBS)
windows-build-only:
	$(call windows_qt,windows-build) && $(call configure,windows) -DBUILD_TESTING=OFF && \
	cmake --build --preset windows -j $(JOBS) --target password-generator windows_runtime
windows-test:
	$(windows_build) && ctest --preset windows
windows-package:
	$(windows_build) && $(in_windows_env) scripts/windows-package build-windows build-windows zip
windows-installer:
	$(windows_build) && $(in_windows_env) scripts/windows-package build-windows build-windows msi
windows-check-package: windows-package
	tests/windows/windows_run $(windows_name).zip build-windows/bin/window_probe.exe
	$(call configure,release) && cmake --build --preset release -j $(JOBS) --target core_search
	tests/windows/windows_leftovers $(windows_name).zip build-windows/bin/window_probe.exe \
	    build-windows/bin/bcrypt.dll build/bin/core_search || [ $$? -eq 77 ]
windows-check-installer:
	$(windows_build) && $(in_windows_env) scripts/windows-package build-windows build-windows zip msi
	tests/windows/windows_installer_run $(windows_name).msi $(windows_name).zip \
	    build-windows/bin/window_probe.exe

# dist/: the source archive, the .deb with its .buildinfo, the ZIP and the MSI of the commit
# with a record of what built them, and SHA256SUMS; signed with RELEASE_GPG_KEY,
# WINDOWS_SIGN_PKCS12 and WINDOWS_SIGN_PASSWORD when set. scripts/release builds them in a
# fresh copy of the source through release-packages: the .deb, and the Windows program alone
# with what it needs beside it (what the ZIP and the MSI hold). In an unpacked source archive it
# makes every file but the archive.
release:
	$(deps) release package
	scripts/release --check-keys
	scripts/release
release-packages:
	$(deps) package
	$(make_package)
	$(in_windows_env) $(MAKE) windows-build-only JOBS=$(JOBS)

clean:
	rm -rf build build-bench build-debug build-sanitize build-fuzz build-windows build-release dist \
	    build-*-kept
