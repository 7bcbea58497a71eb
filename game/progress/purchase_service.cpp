/*
 * Links purchase requests to the engine's store and the store's answers back to the game.
 * on_create reads the product list and begins to listen; request passes on only names found in
 * that list; apply looks the answered product up again and grants it or reports the refusal. One
 * name ties this together, so the text a buy method passes, the `request` entry in the products
 * file and the product in the answer must be equal. `applied_` lives in memory only, so it guards
 * against repeats for as long as this object exists.
 */
#include "game/progress/purchase_service.h"

#include <optional>

#include "engine/core/codec.h"
#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/Advertisements.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/progress/can_enable.h"
#include "game/progress/purchase_succeeded.h"
#include "game/progress/remove_ads_status.h"

namespace game {

namespace {
constexpr const char* kProductsFile = "purchases.json";

// Gives the parsed document, or nothing after logging the reason. The size is tested first, so an
// oversized text does not reach the parser, and the parser's exceptions end here instead of
// reaching on_create.
std::optional<engine::json> parse(const std::string& text, const std::string& file) {
    if (text.size() > engine::file_cap::settings) {
        engine::log_error(file + ": the file is larger than 64 KiB");
        return std::nullopt;
    }
    try {
        return engine::json::parse(text);
    } catch (const std::exception& e) {
        engine::log_error(file + ": " + e.what());
        return std::nullopt;
    }
}
}  // namespace

std::vector<Product> read_products(const std::string& text, const std::string& file) {
    std::vector<Product> out;
    const std::optional<engine::json> doc = parse(text, file);
    if (!doc) return out;
    // The order of the tests matters: the key may be looked up only in an object, and read only
    // once it is known to be there.
    if (!doc->is_object() || !doc->contains("products") || !(*doc)["products"].is_array()) {
        engine::log_error(file + ": field 'products' must be a list");
        return out;
    }
    const engine::json& list = (*doc)["products"];
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::json& p = list[i];
        // Counts from 0: a fault in the third entry is logged as "product 2", and the two products
        // before it are returned.
        const std::string where = file + ": product " + std::to_string(i);
        if (!p.is_object() || !p.contains("request") || !p["request"].is_string()) {
            engine::log_error(where + ", field 'request': expected a message name");
            return out;
        }
        Product product;
        product.request = p["request"].get<std::string>();
        // The fields other than `request` are optional; one left out keeps the default from
        // Product, so 0 coins, no removal and an empty price.
        if (p.contains("coins")) {
            // The range is tested on the 64-bit value before it is narrowed to int. So 3000000000
            // is refused here rather than cut to some other number, and 100000000 is the largest
            // amount accepted.
            if (!p["coins"].is_number_integer() || p["coins"].get<int64_t>() < 0 ||
                p["coins"].get<int64_t>() > 100000000) {
                engine::log_error(where +
                                  ", field 'coins': expected a whole number from 0 to 100000000");
                return out;
            }
            product.coins = p["coins"].get<int>();
        }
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
    const engine::FileText products =
        engine::read_content_file(kProductsFile, engine::file_cap::settings);
    // A file with a fault partway still puts the products before the fault on sale. When the file
    // is missing or cannot be read, `products_` stays empty and request turns down each name.
    if (products.ok())
        products_ = read_products(products.text, products.shown_name());
    else if (products.missing())
        engine::log_error(std::string("content/") + kProductsFile +
                          " is missing: nothing can be bought");
    else
        engine::log_error(products.message() + ": nothing can be bought");
    // Through a reference, so an answer that arrives after this node has gone finds nobody.
    engine::service::store().listen(
        [self = engine::ScriptRef<purchase_service>(this)](const auto& answer) {
            if (purchase_service* service = self.get()) service->apply(answer);
        });
}

// The first entry wins when two share a name. The pointer leads into `products_`, so it holds only
// while that list is unchanged; the list is filled once, in on_create.
const Product* purchase_service::product(const std::string& request) const {
    for (const Product& p : products_)
        if (p.request == request) return &p;
    return nullptr;
}

void purchase_service::request(const std::string& name) {
    // Stops a name that apply could not match to a product afterwards, before the store is asked
    // to charge for it.
    if (!product(name)) {
        engine::log_warning("the store sells no product for " + name);
        return;
    }
    engine::service::store().buy(name);
}

void purchase_service::apply(const engine::service::PurchaseAnswer& answer) {
    using engine::service::PurchaseResult;
    // Refusals return before `applied_` is touched, so they do not use up a transaction number. A
    // result other than Paid or Cancelled is told as "fail".
    if (answer.result != PurchaseResult::Paid) {
        // Nothing to grant, but the button or coin-pack panel that waits for the answer
        // shows it.
        const char* said = answer.result == PurchaseResult::Cancelled ? "cancel" : "fail";
        const Product* p = product(answer.product);
        // A refused product that is not in the list takes the coin-pack way, so a waiting panel
        // still gets its answer.
        if (p && p->remove_ads) {
            for (remove_ads_status* s : engine::world().find_scripts<remove_ads_status>())
                s->purchase_answered(said);
        } else if (auto* receiver = engine::world().find_script<purchase_succeeded>()) {
            receiver->purchase_failed(said);
        }
        return;
    }
    // insert tells whether the number is new: transaction 7 passes the first time, and a second 7
    // returns here before anything is granted.
    if (!applied_.insert(answer.transaction).second) return;
    const Product* p = product(answer.product);
    if (!p) {
        engine::log_error("the store was paid for " + answer.product + ", which is not sold");
        return;
    }
    // The two grants exclude each other: an entry with `remove_ads` true removes the ads, and its
    // `coins` are not added.
    if (p->remove_ads) {
        Advertisements::Instance()->RemoveAds(true);
        // The bought removal shows at once: the ad buttons on screen go now, not on their
        // next showing.
        for (can_enable* button : engine::world().find_scripts<can_enable>()) button->disable_obj();
    } else if (auto* receiver = engine::world().find_script<purchase_succeeded>()) {
        // The amount comes from the product list, not from the store's answer. The receiver adds
        // it to the balance and tells the waiting panels.
        receiver->set_coins_value(p->coins);
    } else {
        engine::log_error("purchase of " + answer.product +
                          " paid but no purchase_succeeded receives the coins");
    }
}

}  // namespace game

using game::purchase_service;
ENGINE_REGISTER(purchase_service, engine::NodeScript) {
    r.field("callback", &purchase_service::callback);
    r.method<&purchase_service::get_callback_gameobject>("get_callback_gameobject");
    r.method<&purchase_service::buy_cash_pack_1>("buy_cash_pack_1");
    r.method<&purchase_service::buy_cash_pack_2>("buy_cash_pack_2");
    r.method<&purchase_service::buy_cash_pack_3>("buy_cash_pack_3");
    r.method<&purchase_service::buy_cash_pack_4>("buy_cash_pack_4");
    r.method<&purchase_service::buy_cash_pack_5>("buy_cash_pack_5");
    r.method<&purchase_service::buy_cash_pack_6>("buy_cash_pack_6");
    r.method<&purchase_service::buy_remove_ads>("buy_remove_ads");
}
