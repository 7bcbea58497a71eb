#!/usr/bin/env bash
# Runs each fuzz target for a fixed time on a corpus seeded from content/.
# Usage: tools/ci/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:?build directory}
seconds=${2:?seconds per target}

run() {
    local name=$1 dict=$2
    shift 2
    local corpus="$build/fuzz/corpus-$name"
    mkdir -p "$corpus"
    # Seeds are copied in, so the corpus libFuzzer grows never lands in the source tree; each
    # gets a number, as two seeds may share a file name.
    local i=0 seed
    for seed in "$@"; do
        i=$((i + 1))
        cp "$seed" "$corpus/seed-$i-$(basename "$seed")"
    done
    echo "fuzzing $name for ${seconds}s"
    "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -dict="$dict" -print_final_stats=1 -artifact_prefix="$build/fuzz/$name-" "$corpus"
}

run scene_fuzz fuzz/scene.dict content/scenes/*.json content/templates/*.json tests/data/scenes/*.json
run prefs_fuzz fuzz/prefs.dict fuzz/seeds/prefs/*
run language_fuzz fuzz/language.dict content/lang/*.xml
run arabic_fuzz fuzz/language.dict fuzz/seeds/arabic/*
run purchase_fuzz fuzz/purchase.dict content/purchases.json fuzz/seeds/purchase/*
run driver_fuzz fuzz/driver.dict fuzz/seeds/driver/*
run build_list_fuzz fuzz/scene.dict content/build.json tests/data/build.json
run catalogue_fuzz fuzz/catalogue.dict fuzz/seeds/catalogue/*
run geoip_fuzz fuzz/geoip.dict fuzz/seeds/geoip/*
run ad_settings_fuzz fuzz/ads.dict fuzz/seeds/ads/*
