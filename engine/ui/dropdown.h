#pragma once
// Dropdown: a choice among options. A tap selects the next option, wrapping after the
// last: a deliberate simplification of an opening list, which the game's screens do not
// need. The caption text and image, when set, show the chosen option. A change through
// set_value (or a tap) runs the onValueChanged bindings (a method with a parameter gets
// the index) and the run-time listeners.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/binding.h"
#include "engine/ui/graphics.h"

namespace engine {

struct DropdownOption {
    std::string text;
    PictureRef picture;
};

// {"text": "Asia", "picture": "flags/asia"}, or just the text.
template <>
struct FieldCodec<DropdownOption> {
    static json to_json(const DropdownOption& o);
    static void from_json(const json& j, DropdownOption& out, RefResolver& r);
};

class Dropdown : public NodeScript {
    ENGINE_SCRIPT(Dropdown)
  public:
    using ListenerId = ui::Listeners<int>::Id;

    std::vector<DropdownOption> options;
    int value = 0;
    bool interactable = true;
    ScriptRef<Text> captionText;
    ScriptRef<Image> captionImage;
    std::vector<ButtonBinding> onValueChanged;

    // A tap: the next option. Nothing when not live or not interactable.
    void press();
    // Clamps to the options; notifies when the index changed.
    void set_value(int index);
    void set_value_without_notify(int index);
    // Shows the chosen option in the caption (the widget pass does it each frame).
    void refresh();

    ListenerId add_listener(std::function<void(int)> fn) { return listeners_.add(std::move(fn)); }
    bool remove_listener(ListenerId id) { return listeners_.remove(id); }
    void remove_all_listeners() { listeners_.clear(); }

  protected:
    void on_create() override;

  private:
    int fit(int index) const;
    ui::Listeners<int> listeners_;
};

}  // namespace engine
