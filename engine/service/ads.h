#pragma once
// Advertising networks (shape: answer_queue.h). The game's mediation reaches each network
// by its name ("Admob", "Unity", ...) through this small interface: a phone build plugs in
// the networks' SDKs, the desktop and the page simulated networks (platform/). A shown ad's
// end and a banner's result come back through the answer queue, never from inside the call
// that asked.
#include <functional>
#include <string>

#include "engine/core/codec.h"
#include "engine/service/answer_queue.h"

namespace engine::service {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdOutcome { Completed, Skipped, Failed };

const char* ad_format_name(AdFormat format);

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    // Starts the network with the player's two consent answers (0 unset, 1 accept, 2 deny)
    // and the designer's unit ids for it, handed over unchanged.
    virtual void set_up(int consent, int ccpa_consent, const json& platform_ids) = 0;
    virtual void set_consent(int consent, int ccpa_consent) = 0;
    virtual bool ready(AdFormat format) const = 0;
    // Shows an ad of that format; `done` hears once how it ended: Completed when a
    // full-screen ad was closed after it ran to the end (a banner: it is on screen), Skipped
    // when it was closed early, Failed when nothing could be shown.
    virtual void show(AdFormat format, std::function<void(AdOutcome)> done) = 0;
    virtual void hide_banner() = 0;
};

class Ads {
  public:
    virtual ~Ads() = default;
    // The network of that name, or null when this build has none.
    virtual AdNetwork* network(const std::string& name) = 0;
};

// No advertising network in this build: says so once; every network is missing.
class NullAds final : public Ads {
  public:
    AdNetwork* network(const std::string& name) override;

  private:
    bool logged_ = false;
};

// The current World's ad networks: the ones provided, else a NullAds made on first use.
Ads& ads();

}  // namespace engine::service
