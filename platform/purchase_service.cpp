/*
 * Acts as the store: it loads products and settings, accepts purchase requests and answers them
 * after a delay. request puts a Pending entry in pending_, on_update picks those that are due, and
 * deliver removes each one and passes the outcome to the game. The product list is read in
 * on_create, so requests before that find nothing to sell. The outcome comes from answer as it
 * stands at delivery, not at the time of the request.
 */
#include "platform/purchase_service.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/codec.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/progress/purchase_succeeded.h"

namespace platform {

namespace {
constexpr const char* kProductsFile = "purchases.json";
constexpr const char* kSettingsFile = "purchase_settings.json";
constexpr size_t kMaxFileBytes = 64 * 1024;

// Gives nullopt only when the file cannot be opened; an empty file gives an empty text, which
// parse then reports as an error.
std::optional<std::string> read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // One byte more than the limit is requested, so an oversized file is noticed without reading
    // it all: 65536 bytes pass, while 65537 make parse refuse it.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to what was really read, or the padding zeros would reach the parser.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

std::optional<engine::json> parse(const std::string& text, const std::string& file) {
    if (text.size() > kMaxFileBytes) {
        engine::log_error(file + ": the file is larger than 64 KiB");
        return std::nullopt;
    }
    // The parser throws on malformed text; here that becomes a log entry and an empty result.
    try {
        return engine::json::parse(text);
    } catch (const std::exception& e) {
        engine::log_error(file + ": " + e.what());
        return std::nullopt;
    }
}
}  // namespace

// Stops at the first bad product and returns those before it. If the third of five is wrong, the
// first two are sold and the last three are not.
std::vector<Product> read_products(const std::string& text, const std::string& file) {
    std::vector<Product> out;
    const std::optional<engine::json> doc = parse(text, file);
    if (!doc) return out;
    // The object test comes first because the lookups after it need an object.
    if (!doc->is_object() || !doc->contains("products") || !(*doc)["products"].is_array()) {
        engine::log_error(file + ": field 'products' must be a list");
        return out;
    }
    const engine::json& list = (*doc)["products"];
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::json& p = list[i];
        const std::string where = file + ": product " + std::to_string(i);
        if (!p.is_object() || !p.contains("request") || !p["request"].is_string()) {
            engine::log_error(where + ", field 'request': expected a message name");
            return out;
        }
        Product product;
        product.request = p["request"].get<std::string>();
        if (p.contains("coins")) {
            // Checked as 64-bit before the narrowing to int, so a number such as 5000000000 is
            // refused instead of being cut down to a wrong amount.
            if (!p["coins"].is_number_integer() || p["coins"].get<int64_t>() < 0 ||
                p["coins"].get<int64_t>() > 100000000) {
                engine::log_error(where +
                                  ", field 'coins': expected a whole number from 0 to 100000000");
                return out;
            }
            product.coins = p["coins"].get<int>();
        }
        // Optional, like coins and price: a product without the field keeps the default of
        // Product.
        if (p.contains("remove_ads")) {
            if (!p["remove_ads"].is_boolean()) {
                engine::log_error(where + ", field 'remove_ads': expected true or false");
                return out;
            }
            product.remove_ads = p["remove_ads"].get<bool>();
        }
        if (p.contains("price")) {
            if (!p["price"].is_string()) {
                engine::log_error(where + ", field 'price': expected a text");
                return out;
            }
            product.price = p["price"].get<std::string>();
        }
        out.push_back(std::move(product));
    }
    return out;
}

void purchase_service::on_create() {
    // The services node serves every scene after the first.
    engine::world().keep_across_loads(&node());
    if (const auto path = engine::find_content(kProductsFile)) {
        if (const auto text = read_text(*path)) products_ = read_products(*text, path->string());
    } else {
        engine::log_error(std::string("content/") + kProductsFile +
                          " is missing: nothing can be bought");
    }
    read_settings();
}

// Looks for the settings beside the preferences file. A missing file is normal and stays silent,
// leaving answer and delay as they were.
void purchase_service::read_settings() {
    const std::filesystem::path& store_file = engine::prefs().file();
    if (store_file.empty()) return;  // an in-memory store has no data directory
    const std::filesystem::path path = store_file.parent_path() / kSettingsFile;
    const std::optional<std::string> text = read_text(path);
    if (!text) return;
    const std::optional<engine::json> doc = parse(*text, path.string());
    if (!doc) return;
    if (!doc->is_object()) {
        engine::log_warning(path.string() + ": expected an object; the store answers succeed");
        return;
    }
    if (doc->contains("answer")) {
        const engine::json& a = (*doc)["answer"];
        // Each field is judged alone, so a bad answer is logged and keeps its old value while a
        // good delay still applies.
        if (a.is_string() && (a == "succeed" || a == "fail" || a == "cancel"))
            answer = a.get<std::string>();
        else
            engine::log_warning(path.string() +
                                ", field 'answer': expected succeed, fail or cancel");
    }
    if (doc->contains("delay")) {
        const engine::json& d = (*doc)["delay"];
        // Both ends are allowed: 0 is due at the next update, 60 is the longest wait.
        if (d.is_number() && d.get<double>() >= 0 && d.get<double>() <= 60)
            delay = d.get<float>();
        else
            engine::log_warning(path.string() + ", field 'delay': expected seconds from 0 to 60");
    }
}

// The first match wins if two products share a request name. The pointer leads into products_, so
// it holds only while that list is unchanged.
const Product* purchase_service::product(const std::string& request) const {
    for (const Product& p : products_)
        if (p.request == request) return &p;
    return nullptr;
}

void purchase_service::request(const std::string& name) {
    if (!product(name)) {
        engine::log_warning("the store sells no product for " + name);
        return;
    }
    // A store takes one payment of a product at a time; a second tap waits for the first.
    for (const Pending& p : pending_)
        if (p.request == name) {
            engine::log_info("purchase of " + name + " already under way");
            return;
        }
    // With the clock at 10 and a delay of 2, the purchase is due at 12 and goes out in the first
    // update at or after that.
    pending_.push_back({next_id_++, name, engine::game_time().real_time() + delay});
}

void purchase_service::on_update() {
    const double now = engine::game_time().real_time();
    // The ids are gathered first because deliver erases from pending_, which would break a loop
    // running over it.
    std::vector<int> due;
    for (const Pending& p : pending_)
        if (p.due <= now) due.push_back(p.id);
    for (int id : due) deliver(id);
}

void purchase_service::deliver(int transaction) {
    // insert fails for an id seen before, so a repeated call cannot pay the same transaction
    // twice.
    if (!answered_.insert(transaction).second) return;
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const Pending& p) { return p.id == transaction; });
    if (it == pending_.end()) return;
    // Copied before the erase, which destroys the entry it comes from.
    const std::string name = it->request;
    // Removed before the receiver is told, so a new request for the same product made from there
    // is not turned away as under way.
    pending_.erase(it);
    const Product* p = product(name);
    auto* receiver = engine::world().find_script<game::purchase_succeeded>();
    // A product that can no longer be found counts as failed, even when the answer is to succeed.
    if (answer != "succeed" || !p) {
        const bool cancelled = answer == "cancel";
        engine::log_info("purchase of " + name + (cancelled ? " cancelled" : " failed"));
        // The receiver is told one of two words: cancel for a cancelled purchase, fail for the
        // rest.
        if (receiver) receiver->purchase_failed(cancelled ? "cancel" : "fail");
        return;
    }
    engine::log_info("purchase of " + name + " succeeded");
    // The two deliveries exclude each other: remove_ads goes to the advertisement script, anything
    // else pays coins to the receiver.
    if (p->remove_ads) {
        game::call_if(game::find_script_named(game::scripts::Advertisements), game::shop::RemoveAds,
                      true);
    } else if (receiver) {
        receiver->set_coins_value(p->coins);
    } else {
        // Reached when a coin purchase has no receiver; the transaction is already marked as
        // answered, so it is not tried again.
        engine::log_error("purchase of " + name +
                          " paid but no purchase_succeeded receives the coins");
    }
}

}  // namespace platform

using platform::purchase_service;
ENGINE_REGISTER(purchase_service, engine::NodeScript) {
    // Registered as a static value, so one answer applies to the class, while delay belongs to the
    // node.
    r.static_value("answer", &purchase_service::answer);
    r.field("delay", &purchase_service::delay);
    r.field("callback", &purchase_service::callback);
    r.method<&purchase_service::get_callback_gameobject>("get_callback_gameobject");
    r.method<&purchase_service::buy_cash_pack_1>("buy_cash_pack_1");
    r.method<&purchase_service::buy_cash_pack_2>("buy_cash_pack_2");
    r.method<&purchase_service::buy_cash_pack_3>("buy_cash_pack_3");
    r.method<&purchase_service::buy_cash_pack_4>("buy_cash_pack_4");
    r.method<&purchase_service::buy_cash_pack_5>("buy_cash_pack_5");
    r.method<&purchase_service::buy_cash_pack_6>("buy_cash_pack_6");
    r.method<&purchase_service::buy_remove_ads>("buy_remove_ads");
    r.method<&purchase_service::set_answer>("set_answer");
    r.method<&purchase_service::deliver>("deliver");
}
