# Two entry points do all the set-up on a fresh Debian 12 machine: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES := build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libglm-dev libbullet-dev nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev libfribidi-dev \
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core libegl-dev libgles-dev libpng-dev libjpeg-dev \
  espeak-ng sox xvfb xauth imagemagick python3
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# The game starts at the boot scene; start a level directly with ARGS="--scene 1 --level 3".
ARGS ?=

.PHONY: all build setup play test bench bench-plot clean content

all: build

setup:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

play: setup
	$(MAKE) build
	./$(BUILD)/quelmoria $(ARGS)

test: setup
	$(MAKE) build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Benchmarks: Google Benchmark's own output, then the speed cases against their goals
# (tools/bench/bench_table.py). They run on two cores, as a phone-class target has them
# (BENCH_CPUS= runs unpinned; the software renderer starts a raster thread per core it may use);
# BENCH_ARGS="--benchmark_filter=Level" passes arguments on. bench-plot plays the busy level
# alone and draws where its frame goes into tools/bench/frame_split.png.
BENCH_CPUS ?= 0,1
BENCH_ARGS ?=
BENCH_RUN = $(if $(BENCH_CPUS),taskset -c $(BENCH_CPUS)) ./$(BUILD)/quelmoria_bench

bench: setup
	$(MAKE) build
	$(BENCH_RUN) --benchmark_out=$(BUILD)/bench.json --benchmark_out_format=json $(BENCH_ARGS)
	python3 tools/bench/bench_table.py $(BUILD)/bench.json

bench-plot: build
	@$(MAKE) --no-print-directory setup PACKAGES=python3-matplotlib
	$(BENCH_RUN) --benchmark_filter='^BM_(EmptyLevel1|BusyLevel10)' \
	  --benchmark_out=$(BUILD)/bench_split.json --benchmark_out_format=json
	/usr/bin/python3 tools/bench/plot_frame_split.py $(BUILD)/bench_split.json \
	  tools/bench/frame_split.png $(if $(BENCH_CPUS),"taskset -c $(BENCH_CPUS)")

clean:
	rm -rf $(BUILD)

# --- Levels: the autoplay bot plays every level headless and fails when one cannot be won.
# LEVELS="1 2 3" plays some, LEVELS=--sample the CI sample; levels-plot draws the curve and a
# full run's results into tools/levels/curve.png (with Debian's python3 and python3-matplotlib).
LEVELS ?=
LEVEL_JOBS ?= $(JOBS)
.PHONY: levels-check levels-plot

levels-check: build
	python3 tools/levels/autoplay.py -j $(LEVEL_JOBS) --binary $(BUILD)/quelmoria $(LEVELS)

levels-plot: build
	@$(MAKE) --no-print-directory setup PACKAGES=python3-matplotlib
	python3 tools/levels/autoplay.py -j $(LEVEL_JOBS) --binary $(BUILD)/quelmoria \
	  --json $(BUILD)/levels.json
	/usr/bin/python3 tools/levels/plot_curve.py $(BUILD)/levels.json tools/levels/curve.png

# --- Probes: sanitizers, fuzzers, CI checks ------------------------------------------------
# One instrumented clang build (ASan, UBSan and libFuzzer's coverage hooks) in build-asan serves
# both the test suite and the fuzz targets. Line tables (-g1) are all its reports need.
PROBE_PACKAGES := clang-14 libclang-rt-14-dev libc++-14-dev libc++abi-14-dev clang-format-14
ASAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 600
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/ci/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: setup-probes test-asan fuzz fuzz-short

setup-probes: setup
	@$(MAKE) --no-print-directory setup PACKAGES="$(PROBE_PACKAGES)"

$(ASAN_BUILD)/CMakeCache.txt:
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-O1 -g1" -DCMAKE_C_FLAGS="-O1 -g1" \
	  -DQUELMORIA_SANITIZE=ON -DQUELMORIA_FUZZ=ON

test-asan: setup-probes $(ASAN_BUILD)/CMakeCache.txt
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS) --target quelmoria quelmoria_tests
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

fuzz: setup-probes $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target scene_fuzz prefs_fuzz language_fuzz arabic_fuzz \
	  purchase_fuzz driver_fuzz build_list_fuzz \
	  catalogue_fuzz geoip_fuzz ad_settings_fuzz
	$(SANITIZER_ENV) tools/ci/fuzz.sh $(ASAN_BUILD) $(FUZZ_SECONDS)

fuzz-short:
	$(MAKE) fuzz FUZZ_SECONDS=20

# The promotion catalogue's loopback server for play (content/promo on 127.0.0.1:8765). It stops
# by itself after PROMO_SECONDS; PROMO_MODE=404|timeout|garbage|huge|bad-pictures makes it fail.
PROMO_MODE ?= serve
PROMO_SECONDS ?= 3600
.PHONY: promo-server
promo-server: build
	./$(BUILD)/quelmoria_promo_server --mode $(PROMO_MODE) --max-seconds $(PROMO_SECONDS)

# ---- The browser build: WebAssembly + WebGL 2 in build/web/ ----
# `make web` builds the page, `make play-web` serves it on the loopback address, `make test-web`
# plays it in headless Chromium. Its libraries are built once from Debian's source packages and
# cached in ~/.cache/quelmoria-web.
WEB_OUT ?= $(BUILD)/web
WEB_PORT ?= 8080
.PHONY: web-setup web play-web test-web

web-setup:
	bash tools/web/setup.sh

web: web-setup
	JOBS=$(JOBS) bash tools/web/build.sh $(abspath $(WEB_OUT)) $(abspath $(BUILD))/web-cmake

play-web: web
	node tools/web/serve.mjs $(WEB_OUT) $(WEB_PORT)

test-web: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	cd tests/web && QUELMORIA_WEB_DIR=$(abspath $(WEB_OUT)) node --test
