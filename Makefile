# Two entry points do all the set-up on a fresh Debian 12 machine: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES := build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libglm-dev libbullet-dev nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev libfribidi-dev \
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core libegl-dev libgles-dev libpng-dev \
  espeak-ng sox xvfb xauth imagemagick python3
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# Until the menus exist the game starts in the level scene; pick another with ARGS="--level 3".
ARGS ?= --scene 1

.PHONY: all build setup play test bench clean content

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

bench: setup
	$(MAKE) build
	./$(BUILD)/quelmoria_bench

clean:
	rm -rf $(BUILD)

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
	cd tests/web && QUELMORIA_WEB_DIR=$(abspath $(WEB_OUT)) node --test --test-reporter=spec
