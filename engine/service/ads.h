#pragma once
// Advertising networks as an outside service. The game's mediation reaches each network
// through this small interface, one network per name ("Admob", "Unity", ...); a phone
// build plugs in real SDKs, the desktop and the page a simulated one (platform/), and a
// World without one gets the null form, which has no ads and says so once in the log.
//
// Answers never arrive inside the call that asked: a shown ad's end and a banner's result
// are queued and handed over at a frame boundary.
#include <functional>
#include <string>

#include "engine/core/codec.h"

namespace engine {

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
    // Shows an ad of that format. `done` runs once, at a frame boundary: Completed when a
    // full-screen ad was closed after it ran to the end (a banner: it is on screen), Skipped
    // when it was closed early, Failed when nothing could be shown.
    virtual void show(AdFormat format, std::function<void(AdOutcome)> done) = 0;
    virtual void hide_banner() = 0;
};

class AdService {
  public:
    virtual ~AdService() = default;
    // The network of that name, or null when this service has none.
    virtual AdNetwork* network(const std::string& name) = 0;
};

// Has no network; the first request logs that ads are unavailable.
AdService& null_ad_service();

// The ad service of the current World (the null form unless one was installed).
AdService& ads();

}  // namespace engine
