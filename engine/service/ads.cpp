#include "engine/service/ads.h"

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

namespace engine {

const char* ad_format_name(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded video";
    }
    return "ad";
}

namespace {

class NullAdService : public AdService {
  public:
    AdNetwork* network(const std::string&) override {
        if (!told_) {
            told_ = true;
            log_info("no advertising networks in this build: no ads are shown");
        }
        return nullptr;
    }

  private:
    bool told_ = false;
};

}  // namespace

AdService& null_ad_service() {
    static NullAdService service;
    return service;
}

AdService& ads() {
    return World::current().services().ads();
}

}  // namespace engine
