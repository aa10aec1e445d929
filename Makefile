# A thin layer over CMake: every target installs what is missing, configures and builds first.
BUILD ?= build
WERROR ?= OFF
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build deps clean

run: build
	$(BUILD)/bin/password-generator

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DPASSWORD_GENERATOR_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	scripts/install-deps

clean:
	rm -rf $(BUILD)
