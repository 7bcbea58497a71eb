#pragma once
// InputField: a one-line text field. A tap on it (its Button is bound to activate) starts
// editing: typed text is added up to characterLimit characters, Backspace removes the last
// character, and Return, a tap elsewhere or deactivate ends editing and runs the onEndEdit
// bindings with the text. While editing, the field asks for text entry (a phone's keyboard)
// and shows a caret; the placeholder shows while the text is empty and the field is idle. A
// platform text box that holds the whole text (the web page's) replaces it as it changes.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/ui/binding.h"
#include "engine/ui/graphics.h"

namespace engine {

class InputField : public NodeScript {
    ENGINE_SCRIPT(InputField)
  public:
    std::string text;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    ScriptRef<Text> textComponent;
    NodeRef placeholder;
    std::vector<ButtonBinding> onEndEdit;

    bool isFocused() const { return focused_; }
    void activate();
    void deactivate();
    // Adds typed text within the limit, dropping control characters and broken UTF-8.
    void append(const std::string& typed);
    void backspace();

  protected:
    void on_start() override;
    void on_update() override;
    void on_disable() override;

  private:
    void refresh();
    bool focused_ = false;
    bool focus_began_this_frame_ = false;
};

}  // namespace engine
