#pragma once
// The remove-ads button's status line: while the store has not answered the purchase it
// says so, then it shows a refusal or a cancellation. A paid removal hides the button, and
// the line with it.
#include <string>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class remove_ads_status : public engine::NodeScript {
    ENGINE_SCRIPT(remove_ads_status)
  public:
    engine::ScriptRef<engine::Text> status_text;
    bool purchase_pending = false;

    // Bound to the button beside the purchase request itself.
    void pressed();
    // The store's answer to a removal it did not sell: "fail" or "cancel".
    void purchase_answered(const std::string& answer);

  protected:
    void on_disable() override;

  private:
    void show(const std::string& text);
};

}  // namespace game
