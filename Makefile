# Two entry points do all the set-up on a fresh Debian 12 machine: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES := build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libglm-dev libbullet-dev nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev libfribidi-dev \
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core libegl-dev libgles-dev libpng-dev \
  espeak-ng sox xvfb xauth imagemagick python3
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# The game starts at the boot scene; start a level directly with ARGS="--scene 1 --level 3".
ARGS ?=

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
