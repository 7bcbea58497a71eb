#pragma once
// The purchase service on the services node (tag "ads_obj"): it takes the coin-pack
// panel's "get_callback_gameobject" and the "buy_..." requests, asks the engine's store for
// the product, and applies the store's answers: a coin pack's coins through
// purchase_succeeded, the removal of ads through the ads rule. A transaction the store
// reports twice is applied once.
//
// Products and what each grants: content/purchases.json.
#include <set>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/service/store.h"

namespace game {

struct Product {
    std::string request;  // the message that buys it, e.g. "buy_cash_pack_1"; the store's id
    int coins = 0;        // coins a pack adds
    bool remove_ads = false;
    std::string price;  // as a store would show it
};

class purchase_service : public engine::NodeScript {
    ENGINE_SCRIPT(purchase_service)
  public:
    engine::NodeRef callback;  // the node that asked last

    void get_callback_gameobject(const engine::NodeRef& node) { callback = node; }
    void buy_cash_pack_1() { request("buy_cash_pack_1"); }
    void buy_cash_pack_2() { request("buy_cash_pack_2"); }
    void buy_cash_pack_3() { request("buy_cash_pack_3"); }
    void buy_cash_pack_4() { request("buy_cash_pack_4"); }
    void buy_cash_pack_5() { request("buy_cash_pack_5"); }
    void buy_cash_pack_6() { request("buy_cash_pack_6"); }
    void buy_remove_ads() { request("buy_remove_ads"); }

    const std::vector<Product>& products() const { return products_; }
    void apply(const engine::service::PurchaseAnswer& answer);

  protected:
    void on_create() override;

  private:
    void request(const std::string& name);
    const Product* product(const std::string& request) const;

    std::vector<Product> products_;
    std::set<uint64_t> applied_;
};

// Reads a products file; logs an error naming the file, entry and field and returns what
// was read up to the fault.
std::vector<Product> read_products(const std::string& text, const std::string& file);

}  // namespace game
