#pragma once
// The ad mediation manager's fallback notification lists: the promotion views add their
// hooks while enabled, and the manager raises a list when no advertising network has an
// ad to show (or, for the banner's hide list, when a banner must go). A list raised with
// nobody in it does nothing.
#include <functional>
#include <vector>

namespace engine {
class NodeScript;
}

namespace game {

class FallbackList {
  public:
    // One hook per owner: adding again replaces it.
    void add(const engine::NodeScript* owner, std::function<void()> hook);
    void remove(const engine::NodeScript* owner);
    // Runs every hook; hooks may add or remove themselves meanwhile.
    void raise() const;
    bool empty() const { return hooks_.empty(); }

  private:
    std::vector<std::pair<const engine::NodeScript*, std::function<void()>>> hooks_;
};

FallbackList& On_Show_Custom_Interstitial();
FallbackList& On_Show_Custom_Banner();
FallbackList& On_Hide_Custom_Banner();

// The manager's answers, when it runs: whether ads may show (without a manager: unless the
// player bought their removal) and whether a network banner is on screen.
bool CanShowAds();
bool IsBannerOnScreen();

}  // namespace game
