#pragma once
// The store-link table: from the build's store (Android or Amazon) and the device, the three
// process-wide links the rate, more-games and share buttons open. Empty fields take their
// values from the promotion settings when the node is created.
#include <string>

#include "engine/core/node.h"

namespace game {

class links : public engine::NodeScript {
    ENGINE_SCRIPT(links)
  public:
    enum class game_for { android = 0, amazon = 1 };

    game_for plate_form = game_for::android;
    std::string android_app_link, android_more_games;
    std::string ios_rate_app, ios_more_app;
    std::string amazon_app_link, amazon_more_games;

    static inline std::string rate_us_link;
    static inline std::string more_games_link;
    static inline std::string more_games_link1;

    // "itms-apps://" + the iOS store's host + "/app/id" + id.
    static std::string ios_link(const std::string& app_id);
    // The Android store's app-details page of a package.
    static std::string android_details_link(const std::string& package);

  protected:
    void on_create() override;
    void on_start() override;

  private:
    void fill(bool creating);
};

ENGINE_ENUM_NAMES(links::game_for, "android", "amazon");

namespace promo {
// Hands an address to the operating system's opener.
void open_link(const std::string& url);
}  // namespace promo

}  // namespace game
