// The preferences file from untrusted bytes. Whatever loads must save and load back unchanged:
// the store never accepts a value it cannot write.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace {
namespace fs = std::filesystem;

// A fresh directory per process; on tmpfs when there is one, so the saves' syncs cost nothing.
const fs::path& work_dir() {
    // The directory is made once, on the first call. mkdtemp writes the chosen name over the six X
    // characters in place, so it needs the string's own writable buffer, and the path is built
    // from that string afterwards.
    static const fs::path dir = [] {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "quelmoria-prefs-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

bool same(const engine::PrefStore& a, const engine::PrefStore& b) {
    // Equal key lists come first: after that each key is known to both stores, so the kind read
    // below exists and each getter is asked for a key of its own type.
    if (a.keys() != b.keys()) return false;
    for (const std::string& key : a.keys()) {
        if (a.kind(key) != b.kind(key)) return false;
        switch (*a.kind(key)) {
            case engine::PrefStore::Kind::Int:
                if (a.get_int(key) != b.get_int(key)) return false;
                break;
            case engine::PrefStore::Kind::Float: {
                const float x = a.get_float(key), y = b.get_float(key);
                // A NaN is unequal to itself, so two NaNs have to be accepted explicitly; with ==
                // alone, a NaN that came back intact would be reported as a mismatch.
                if (!(x == y || (std::isnan(x) && std::isnan(y)))) return false;
                break;
            }
            case engine::PrefStore::Kind::String:
                if (a.get_string(key) != b.get_string(key)) return false;
                break;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::set_log_echo(false), true);
    (void)quiet;
    std::error_code ec;
    // Each run starts from an empty directory, so nothing saved for the previous input can affect
    // how this one loads.
    for (const auto& entry : fs::directory_iterator(work_dir(), ec))
        fs::remove_all(entry.path(), ec);
    const fs::path file = work_dir() / "prefs.json";
    {
        // The inner block closes the stream, which flushes the bytes to disk before the store
        // opens the file.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::PrefStore loaded(file);
    if (loaded.keys().empty()) return 0;
    // The extra key also takes part in the comparison below, so its control character has to
    // survive the round trip as well. The hex escape ends at the space.
    loaded.set_string("\x01 fuzz", "forces a save");
    if (!loaded.save()) std::abort();
    const engine::PrefStore again(file);
    if (!same(loaded, again)) std::abort();
    engine::clear_log();
    return 0;
}
