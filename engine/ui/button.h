#pragma once
// Button: a click (a touch that begins and ends on it, or press()) runs the scene's
// onClick bindings in order, then the run-time listeners. `keys` are keyboard shortcuts
// ("Escape", "Space", "Z", "MouseRight"): a key going down clicks the topmost live,
// interactable button that lists it, so a key acts on the panel in front.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/binding.h"

namespace engine {

class Button : public NodeScript {
    ENGINE_SCRIPT(Button)
  public:
    using ListenerId = ui::Listeners<>::Id;

    bool interactable = true;
    std::vector<ButtonBinding> onClick;
    std::vector<std::string> keys;

    // One click, as a tap gives: nothing when the button is not live or not interactable.
    void press();

    ListenerId add_listener(std::function<void()> fn) { return listeners_.add(std::move(fn)); }
    bool remove_listener(ListenerId id) { return listeners_.remove(id); }
    void remove_all_listeners() { listeners_.clear(); }
    size_t listener_count() const { return listeners_.size(); }

  private:
    ui::Listeners<> listeners_;
};

}  // namespace engine
