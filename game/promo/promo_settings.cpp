/*
 * Loads the promotion settings in layers and keeps the result for later calls. The first
 * promo_settings call starts from the struct's defaults, lays the content file over them and then
 * the file beside the preference store, so the later layer wins field by field. Resetting empties
 * the cache and makes the next call read again, while use_promo_settings fills the cache without
 * reading.
 */
#include "game/promo/promo_settings.h"

#include <optional>

#include "engine/core/codec.h"
#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace game::promo {
namespace {

constexpr const char* kFile = "promo_settings.json";
// An address the game may download from or hand out: http or https.
bool is_web_address(const std::string& s) {
    // The closing slash is required because paths are appended directly, as android_details_link
    // does with "store/apps/details".
    return (s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0) && !s.empty() &&
           s.back() == '/';
}

// Empty means not read yet; promo_settings tests this to decide whether to load.
std::optional<PromoSettings>& cached() {
    static std::optional<PromoSettings> settings;
    return settings;
}

}  // namespace

// Fields are taken one by one, so a bad one does not stop the others. Text that does not parse, or
// is not an object, leaves base as it was.
void read_promo_settings(const std::string& text, const std::string& file, PromoSettings& base) {
    engine::json doc;
    try {
        doc = engine::json::parse(text);
    } catch (const std::exception& e) {
        engine::log_warning(file + ": " + e.what() +
                            "; the promotion settings keep their defaults");
        return;
    }
    if (!doc.is_object()) {
        engine::log_warning(file + ": expected an object");
        return;
    }
    const auto text_field = [&](const char* name, std::string& out, bool address) {
        if (!doc.contains(name)) return;
        const engine::json& v = doc[name];
        // The string test has to come first, because get<std::string>() throws on a value of
        // another type.
        if (!v.is_string() || (address && !is_web_address(v.get<std::string>()))) {
            engine::log_warning(file + ", field '" + name + "': expected " +
                                (address ? "an http or https address ending in /" : "a text"));
            return;
        }
        out = v.get<std::string>();
    };
    text_field("local_server", base.local_server, true);
    text_field("global_server", base.global_server, true);
    text_field("geo_ip_server", base.geo_ip_server, true);
    text_field("android_store", base.android_store, true);
    text_field("privacy_policy", base.privacy_policy, false);
    text_field("ios_store_host", base.ios_store_host, false);
    text_field("ios_rate_app", base.ios_rate_app, false);
    text_field("ios_more_app", base.ios_more_app, false);
    text_field("amazon_package", base.amazon_package, false);
    if (doc.contains("product_codes")) {
        const engine::json& list = doc["product_codes"];
        // Collected apart from base so that the list is taken whole or not at all: one bad code
        // among the 37 keeps the previous list.
        std::vector<std::string> codes;
        bool good = list.is_array() && list.size() == 37;
        for (size_t i = 0; good && i < list.size(); ++i) {
            good = list[i].is_string() && !list[i].get<std::string>().empty();
            // For an entry already found bad this walks an empty string, and the outer loop then
            // stops on the flag.
            for (char c : good ? list[i].get<std::string>() : std::string())
                good = good && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
            if (good) codes.push_back(list[i].get<std::string>());
        }
        if (good)
            base.product_codes = std::move(codes);
        else
            engine::log_warning(file +
                                ", field 'product_codes': expected 37 codes of lower-case "
                                "letters and digits");
    }
}

const PromoSettings& promo_settings() {
    if (cached()) return *cached();
    PromoSettings s;
    const auto read = [&](const engine::FileText& f) {
        // A missing file is normal and passes in silence; another read failure is logged and
        // leaves the layers below in force.
        if (f.ok())
            read_promo_settings(f.text, f.shown_name(), s);
        else if (!f.missing())
            engine::log_warning(f.message() + "; the promotion settings keep their defaults");
    };
    read(engine::read_content_file(kFile, engine::file_cap::settings));
    const std::filesystem::path& store = engine::prefs().file();
    if (!store.empty())
        read(engine::read_file(store.parent_path(), kFile, engine::file_cap::settings));
    // Makes indexes 0 to 36 exist: with no list read, the codes run from "product0" to
    // "product36".
    while (s.product_codes.size() < 37)
        s.product_codes.push_back("product" + std::to_string(s.product_codes.size()));
    cached() = std::move(s);
    return *cached();
}

// Destroys the cached settings, so a reference obtained from promo_settings earlier must not be
// used after this call.
void reset_promo_settings() {
    cached().reset();
}

void use_promo_settings(PromoSettings settings) {
    // The same padding as when loading, so a short list given by a caller also reaches 37 codes.
    while (settings.product_codes.size() < 37)
        settings.product_codes.push_back("product" + std::to_string(settings.product_codes.size()));
    cached() = std::move(settings);
}

}  // namespace game::promo
