#pragma once
// The publisher's settings the promotion, rating and sharing scripts read: server and store
// addresses, product folder codes, store identifiers and the privacy page. The defaults in
// content/promo_settings.json point at the project's loopback catalogue server, so a fresh
// install makes no outside request; promo_settings.json in the data directory overrides any
// field.
#include <string>
#include <vector>

namespace game::promo {

struct PromoSettings {
    std::string local_server = "http://127.0.0.1:8765/local/";
    std::string global_server = "http://127.0.0.1:8765/global/";
    std::string geo_ip_server = "http://127.0.0.1:8765/geoip/";
    std::vector<std::string> product_codes;                // folder code of each product, by number
    std::string android_store = "http://127.0.0.1:8765/";  // base of "store/apps/details"
    std::string ios_store_host = "apps.apple.com";
    std::string ios_rate_app = "0";
    std::string ios_more_app = "0";
    std::string amazon_package = "com.quelmoria.sniper";
    std::string privacy_policy = "http://127.0.0.1:8765/privacy.html";
};

// Read once per run (and again after reset_promo_settings, for tests).
const PromoSettings& promo_settings();
void reset_promo_settings();
// Uses these settings from now on instead of reading the files (tests, tools).
void use_promo_settings(PromoSettings settings);
// Reads settings text over `base`; a bad field keeps its value and logs a warning naming
// `file` and the field. Used for both files.
void read_promo_settings(const std::string& text, const std::string& file, PromoSettings& base);

}  // namespace game::promo
