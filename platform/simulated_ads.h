#pragma once
// Simulated advertising networks for the desktop and the page: each network loads its ads
// after a delay, fills a request with some chance, and shows a full-screen panel naming the
// network and the kind of ad, with a countdown before it can be closed (a rewarded video
// counts as watched only when its countdown ran out). Banners are a strip at the bottom.
//
// What each network does comes from ad_settings.json in the data directory, when there is
// one:
//   {"default":  {"ready": true, "fill": 1.0, "load_delay": 1.0, "outcome": "completed",
//                 "countdown": 5, "auto_close": false},
//    "networks": {"Facebook": {"ready": false}, "Unity": {"outcome": "skipped"}}}
// "ready" false: the network never has an ad; "fill": the chance a load brings an ad (a
// failed load is tried again after the delay); "load_delay": seconds of real time a load
// takes; "outcome": "completed" (the viewer waits for the countdown), "skipped" (the viewer
// closes the ad half-way) or "failed" (nothing can be shown); "countdown": seconds before
// the close button of an interstitial appears and before a rewarded video pays;
// "auto_close": the panel closes itself when its countdown runs out (unattended runs).
// The driver merges a document of the same form into the running settings through the
// static "simulated_ads.settings".
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/service/ads.h"
#include "engine/ui/graphics.h"

namespace platform {

struct SimulatedNetworkSettings {
    bool ready = true;
    float fill = 1;
    float load_delay = 1;
    std::string outcome = "completed";
    float countdown = 5;
    bool auto_close = false;
};

class SimulatedAds final : public engine::service::Ads {
  public:
    static constexpr const char* kSettingsFile = "ad_settings.json";

    // `settings_file` may be empty (an in-memory game): every network keeps the defaults.
    explicit SimulatedAds(std::filesystem::path settings_file = {});
    ~SimulatedAds() override;

    engine::service::AdNetwork* network(const std::string& name) override;
    // Merges a settings document into the running settings. A fault logs a warning naming
    // `source` and changes nothing.
    bool apply(const engine::json& doc, const std::string& source);
    const engine::json& settings() const { return doc_; }
    SimulatedNetworkSettings settings_of(const std::string& network) const;

    // Runs `answer` through the World's answer queue after `seconds` of real time, unless
    // this service has gone by then.
    void post(double seconds, std::function<void()> answer);
    engine::Random& random() { return random_; }

    // The running service, for the driver's static (null when none).
    static SimulatedAds* current();

  private:
    class Network;
    engine::json doc_;
    std::map<std::string, std::unique_ptr<Network>> networks_;
    // The networks' own draws (fill), apart from the game's random source: an outside
    // service's luck must not shift the game's draws.
    engine::Random random_{20170101};
    engine::service::Lifetime lifetime_;
};

// Reads a settings document: nothing (and `error` set, naming the place) when it does not
// have the form above.
std::optional<engine::json> check_ad_settings(const engine::json& doc, std::string& error);
std::optional<engine::json> parse_ad_settings_text(const std::string& text, const std::string& file,
                                                   std::string& error);

// The full-screen panel of one shown ad (content/templates/ad_network_panel.json).
class simulated_ad_panel : public engine::NodeScript {
    ENGINE_SCRIPT(simulated_ad_panel)
  public:
    engine::ScriptRef<engine::Text> network_text;
    engine::ScriptRef<engine::Text> countdown_text;
    engine::NodeRef countdown;  // hidden when it has run out
    engine::NodeRef close_button;
    engine::NodeRef interstitial_label, rewarded_label;

    // Starts the ad: `ran_out` tells the closer whether the countdown had run out.
    void begin(const std::string& network, engine::service::AdFormat format, float seconds,
               float closes_itself_after, std::function<void(bool ran_out)> on_closed);
    void close_pressed();
    bool countdown_ran_out() const;

  protected:
    void on_update() override;

  private:
    void finish();
    engine::service::AdFormat format_ = engine::service::AdFormat::Interstitial;
    double ends_at_ = 0;
    double closes_itself_at_ = -1;
    std::function<void(bool)> on_closed_;
    bool finished_ = false;
};

// The banner strip of a network (content/templates/ad_network_banner.json).
class simulated_ad_banner : public engine::NodeScript {
    ENGINE_SCRIPT(simulated_ad_banner)
  public:
    engine::ScriptRef<engine::Text> network_text;
};

}  // namespace platform
