#pragma once
// The in-app purchase service on the services node (tag "ads_obj"), simulated: it takes
// the coin-pack panel's "get_callback_gameobject" and the "buy_..." requests, and answers
// each after a short delay of real time (a paused level does not stop a store).
//
// Products, coin amounts and prices: content/purchases.json. The answer (succeed, fail or
// cancel) and the delay come from purchase_settings.json in the data directory, when there
// is one; the driver changes the answer at run time through the static
// "purchase_service.answer" or the method set_answer.
#include <set>
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace platform {

struct Product {
    std::string request;  // the message that buys it, e.g. "buy_cash_pack_1"
    int coins = 0;        // coins a pack adds
    bool remove_ads = false;
    std::string price;  // as a store would show it
};

class purchase_service : public engine::NodeScript {
    ENGINE_SCRIPT(purchase_service)
  public:
    static inline std::string answer = "succeed";  // "succeed", "fail" or "cancel"
    float delay = 0.8f;                            // seconds of real time before an answer
    engine::NodeRef callback;                      // the node that asked last

    void get_callback_gameobject(const engine::NodeRef& node) { callback = node; }
    void buy_cash_pack_1() { request("buy_cash_pack_1"); }
    void buy_cash_pack_2() { request("buy_cash_pack_2"); }
    void buy_cash_pack_3() { request("buy_cash_pack_3"); }
    void buy_cash_pack_4() { request("buy_cash_pack_4"); }
    void buy_cash_pack_5() { request("buy_cash_pack_5"); }
    void buy_cash_pack_6() { request("buy_cash_pack_6"); }
    void buy_remove_ads() { request("buy_remove_ads"); }
    void set_answer(const std::string& value) { answer = value; }
    // Hands the answer of a transaction to the game; an id answered before is ignored, so a
    // store that reports one payment twice pays once.
    void deliver(int transaction);

    const std::vector<Product>& products() const { return products_; }
    size_t pending() const { return pending_.size(); }

  protected:
    void on_create() override;
    void on_update() override;

  private:
    struct Pending {
        int id;
        std::string request;
        double due;  // real time
    };
    void request(const std::string& name);
    void read_settings();
    const Product* product(const std::string& request) const;

    std::vector<Product> products_;
    std::vector<Pending> pending_;
    std::set<int> answered_;
    int next_id_ = 1;
};

// Reads a products file; logs an error naming the file, entry and field and returns what
// was read up to the fault.
std::vector<Product> read_products(const std::string& text, const std::string& file);

}  // namespace platform
