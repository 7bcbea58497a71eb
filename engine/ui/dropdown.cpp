/*
 * Keeps a chosen index within a list of options, shows that option in the caption and reports
 * changes. A tap goes through press() to set_value(), which stores and displays the index through
 * set_value_without_notify() and then runs the bindings and the listeners if it changed.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

json FieldCodec<DropdownOption>::to_json(const DropdownOption& o) {
    json j{{"text", o.text}};
    if (!o.picture.empty()) j["picture"] = o.picture.name;
    return j;
}

void FieldCodec<DropdownOption>::from_json(const json& j, DropdownOption& out, RefResolver& r) {
    // Parsed into a local, so a bad option leaves `out` untouched.
    DropdownOption o;
    if (j.is_string()) {
        o.text = j.get<std::string>();
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "text" && it.key() != "picture")
                throw FieldError("unknown option key '" + it.key() + "'");
        if (j.contains("text")) FieldCodec<std::string>::from_json(j["text"], o.text, r);
        if (j.contains("picture")) FieldCodec<PictureRef>::from_json(j["picture"], o.picture, r);
    } else {
        throw FieldError("expected an option {text, picture}, got " + json_kind_name(j));
    }
    out = std::move(o);
}

int Dropdown::fit(int index) const {
    // With no options the index is 0, which names no entry: callers must check for an empty list
    // before indexing.
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::set_value_without_notify(int index) {
    value = fit(index);
    refresh();
}

void Dropdown::set_value(int index) {
    const int before = value;
    set_value_without_notify(index);
    // Compared after clamping: with three options and value 2, set_value(9) stays at 2 and
    // notifies nobody.
    if (value == before) return;
    // A copy, so listeners get this index even if a binding changes `value` again.
    const int now = value;
    ui::run_bindings(onValueChanged, Value{now}, node().path());
    listeners_.invoke(now);
}

void Dropdown::press() {
    if (!is_active_and_enabled() || !interactable) {
        log_warning(node().path() + ": the dropdown is not interactable");
        return;
    }
    if (options.empty()) return;
    // With three options, 2 goes to 0; a stale 7 is first clamped to 2, then also wraps to 0.
    set_value((fit(value) + 1) % static_cast<int>(options.size()));
}

void Dropdown::refresh() {
    if (options.empty()) return;
    const DropdownOption& o = options[fit(value)];
    if (Text* t = captionText.get()) t->text = o.text;
    if (Image* i = captionImage.get()) i->picture = o.picture;
}

void Dropdown::on_create() {
    // Brings a loaded index into range and fills the caption without running onValueChanged.
    set_value_without_notify(value);
}

ENGINE_REGISTER(Dropdown, NodeScript) {
    r.field("options", &Dropdown::options);
    r.field("value", &Dropdown::value);
    r.field("interactable", &Dropdown::interactable);
    r.field("captionText", &Dropdown::captionText);
    r.field("captionImage", &Dropdown::captionImage);
    r.field("onValueChanged", &Dropdown::onValueChanged);
    r.method<&Dropdown::press>("press");
    r.method<&Dropdown::set_value>("set_value");
}

}  // namespace engine
