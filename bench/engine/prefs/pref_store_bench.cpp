/*
 * Times two operations of the preference store, each on a store filled with 200 keys. The first
 * rewrites values one key at a time without calling save; the second changes one value and then
 * saves to a file in a fresh temporary directory, which is removed afterwards. Keys and contents
 * are built before the timed loop, so the setup stays out of the figures.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace {
namespace fs = std::filesystem;

constexpr int kKeys = 200;

std::vector<std::string> make_keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("setting_" + std::to_string(i));
    return keys;
}

// A store shaped like the game's: mostly ints, some floats and short strings.
void fill(engine::PrefStore& store, const std::vector<std::string>& keys) {
    for (int i = 0; i < kKeys; ++i) {
        if (i % 4 == 0) {
            store.set_float(keys[i], 0.1f * static_cast<float>(i));
        } else if (i % 4 == 1) {
            store.set_string(keys[i], "value " + std::to_string(i));
        } else {
            store.set_int(keys[i], i * 1000);
        }
    }
}

void BM_PrefStoreSetInt(benchmark::State& state) {
    const auto keys = make_keys();
    engine::PrefStore store;
    fill(store, keys);
    int32_t v = 0;
    size_t k = 0;
    for (auto _ : state) {
        store.set_int(keys[k], ++v);
        // Wraps from 199 back to 0 without a division, and the keys that fill gave floats or
        // strings get their turn too.
        k = k + 1 == keys.size() ? 0 : k + 1;
    }
    benchmark::DoNotOptimize(store.get_int(keys[0]));
}
BENCHMARK(BM_PrefStoreSetInt);

// Includes both fsyncs, so the figure depends on the disk under the temporary directory.
void BM_PrefStoreSave200Keys(benchmark::State& state) {
    // mkdtemp replaces the X's inside this buffer, so afterwards it holds the real directory name
    // that the store and remove_all use.
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    const auto keys = make_keys();
    engine::PrefStore store(fs::path(pattern) / "prefs.json");
    fill(store, keys);
    int32_t v = 0;
    for (auto _ : state) {
        // Key 2 is one that fill made an int, and the new value makes each save differ from the
        // one before.
        store.set_int(keys[2], ++v);
        if (!store.save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(pattern, ec);
}
BENCHMARK(BM_PrefStoreSave200Keys)->Unit(benchmark::kMillisecond);

}  // namespace
