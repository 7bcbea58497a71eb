/*
 * Edits one line of text while the field has focus. activate() takes the focus and asks the input
 * for text entry; on_update() then applies typed text, backspace and the end of editing each
 * frame. deactivate() gives the focus back and runs onEndEdit with the final text. `focused_` and
 * the input's text entry request change together, and refresh() brings the shown text and
 * placeholder in line with them.
 */
#include "engine/ui/input_field.h"

#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// The length of the UTF-8 sequence starting at s[i], 0 when it is broken.
size_t sequence_length(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80         ? 1
                       : (c >> 5) == 6  ? 2
                       : (c >> 4) == 14 ? 3
                       : (c >> 3) == 30 ? 4
                                        : 0;
    // A stray continuation byte or a sequence cut off by the end of the string counts as broken.
    if (len == 0 || i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return len;
}

// Counts the bytes that are not UTF-8 continuations, so a two-byte letter counts once.
size_t characters(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

bool is_within(const SceneNode* n, const SceneNode* root) {
    for (; n; n = n->parent())
        if (n == root) return true;
    return false;
}

}  // namespace

void InputField::on_start() {
    refresh();
}

void InputField::activate() {
    if (!interactable || !is_active_and_enabled() || focused_) return;
    focused_ = true;
    focus_began_this_frame_ = true;
    input().set_text_entry_wanted(true);
    refresh();
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared before the bindings run, so a bound method that calls deactivate() again returns at
    // once.
    focused_ = false;
    input().set_text_entry_wanted(false);
    refresh();
    ui::run_bindings(onEndEdit, Value{text}, node().path());
}

// Releases text entry without running onEndEdit: being disabled does not count as finishing the
// edit.
void InputField::on_disable() {
    if (focused_) {
        focused_ = false;
        input().set_text_entry_wanted(false);
    }
}

void InputField::append(const std::string& typed) {
    for (size_t i = 0; i < typed.size();) {
        const size_t len = sequence_length(typed, i);
        if (len == 0) {
            // Skips one byte and tries again, so valid text after a broken sequence is kept.
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(typed[i]);
        const bool control = len == 1 && (c < 0x20 || c == 0x7F);
        // The limit is checked per character, so a long paste is cut at the limit, not refused; 0
        // or less means no limit.
        if (!control &&
            (characterLimit <= 0 || characters(text) < static_cast<size_t>(characterLimit)))
            text += typed.substr(i, len);
        i += len;
    }
    refresh();
}

void InputField::backspace() {
    size_t end = text.size();
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    // `end` now sits just past the lead byte. For "a" plus a two-byte letter it goes from 3 to 2,
    // and the text shrinks to 1 byte.
    text.resize(end > 0 ? end - 1 : 0);
    refresh();
}

void InputField::on_update() {
    if (!focused_) return;
    const Input& in = input();
    if (in.entry_text()) {
        // Entry text replaces the whole content, yet still passes through append() for the limit
        // and the control character filter.
        text.clear();
        append(*in.entry_text());
    }
    if (!in.text().empty()) append(in.text());
    if (in.key_down("Backspace")) backspace();
    if (in.key_down("Return") || in.key_down("Keypad Enter") || in.entry_done()) {
        deactivate();
        return;
    }
    // A tap that lands anywhere else ends editing, as on a phone.
    if (!focus_began_this_frame_) {
        for (const Touch& t : in.touches()) {
            if (t.phase != TouchPhase::Began) continue;
            // A touch on a child widget still counts as inside; one that hits nothing ends the
            // edit.
            if (!is_within(ui_system().hit_test(t.position), &node())) {
                deactivate();
                return;
            }
        }
    }
    // Cleared only after the touch check, so the tap that gave the focus cannot also end it.
    focus_began_this_frame_ = false;
}

void InputField::refresh() {
    // The "|" cursor is only displayed, never stored in `text`.
    if (Text* shown = textComponent.get()) shown->set_text(focused_ ? text + "|" : text);
    if (SceneNode* p = placeholder.get()) p->set_active(text.empty() && !focused_);
}

}  // namespace engine

using engine::InputField;
ENGINE_REGISTER(InputField, engine::NodeScript) {
    r.field("text", &InputField::text);
    r.field("characterLimit", &InputField::characterLimit);
    r.field("interactable", &InputField::interactable);
    r.field("textComponent", &InputField::textComponent);
    r.field("placeholder", &InputField::placeholder);
    r.field("onEndEdit", &InputField::onEndEdit);
    r.method<&InputField::activate>("activate");
    r.method<&InputField::deactivate>("deactivate");
}
