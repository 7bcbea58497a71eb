// The promotion catalogue's text answers and settings from untrusted bytes: the links lists
// are cut into entries and store identifiers, and a settings file is read over the defaults.
// Nothing may crash, every entry is a non-empty piece of the input, and the settings keep
// only web addresses for the servers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "game/promo/catalogue_text.h"
#include "game/promo/promo_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::set_log_echo(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& piece : game::promo::cut(text, game::promo::kListSeparators)) {
        if (piece.empty() || text.find(piece) == std::string::npos) std::abort();
        game::promo::store_id_of(piece);
    }
    game::promo::PromoSettings settings;
    game::promo::read_promo_settings(text, "fuzz.json", settings);
    for (const std::string* address : {&settings.local_server, &settings.global_server,
                                       &settings.geo_ip_server, &settings.android_store})
        if (address->rfind("http", 0) != 0 || address->back() != '/') std::abort();
    if (!settings.product_codes.empty() && settings.product_codes.size() != 37) std::abort();
    engine::clear_log();
    return 0;
}
