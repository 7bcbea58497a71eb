// The simulated store's two files from untrusted bytes: the product list (content/purchases.json)
// and the store's settings in the data directory. Any input may be refused with a message; none
// may crash, hang or leave an answer or delay the store does not know.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "game/progress/purchase_service.h"
#include "platform/simulated_store.h"

namespace {
namespace fs = std::filesystem;

const fs::path& settings_file() {
    static const fs::path file = [] {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "quelmoria-purchase-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern) / "purchase_settings.json";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::set_log_echo(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const game::Product& p : game::read_products(text, "purchases.json"))
        if (p.coins < 0 || p.coins > 100000000) std::abort();

    std::ofstream(settings_file(), std::ios::binary | std::ios::trunc) << text;
    platform::SimulatedStore::answer_mode = "succeed";
    const platform::SimulatedStore store(settings_file());
    const std::string& answer = platform::SimulatedStore::answer_mode;
    if (answer != "succeed" && answer != "fail" && answer != "cancel") std::abort();
    if (!(store.delay() >= 0 && store.delay() <= 60)) std::abort();
    engine::clear_log();
    return 0;
}
