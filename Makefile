# make run | make test | make bench | make test-sanitize | make test-debug | make check-format | make fuzz
# Each target installs what is missing, configures and builds as needed.
BUILD ?= build
DEBUG_BUILD ?= build-debug
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
JOBS ?= $(shell nproc)
# ccache keys on paths below this folder relatively, so two checkouts share their objects.
export CCACHE_BASEDIR ?= $(CURDIR)

.PHONY: all deps configure build run test bench test-debug test-sanitize check-format fuzz clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	@cmake --preset default >/dev/null

configure: $(BUILD)/CMakeCache.txt

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./scripts/run.sh $(BUILD)

test: build
	@cd $(BUILD) && SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/reelhand_bench --benchmark_min_time=0.2

$(DEBUG_BUILD)/CMakeCache.txt: | deps
	@cmake --preset debug >/dev/null

test-debug: $(DEBUG_BUILD)/CMakeCache.txt
	@cmake --build $(DEBUG_BUILD) -j $(JOBS)
	@cd $(DEBUG_BUILD) && SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS)

$(SAN_BUILD)/CMakeCache.txt: | deps
	@cmake --preset sanitize >/dev/null

test-sanitize: $(SAN_BUILD)/CMakeCache.txt
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@cd $(SAN_BUILD) && SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# libFuzzer targets (clang) for every reader of outside text, each run for FUZZ_SECONDS.
$(FUZZ_BUILD)/CMakeCache.txt: | deps
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

check-format: | deps
	@./scripts/check-format.sh

clean:
	@rm -rf $(BUILD) $(DEBUG_BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
