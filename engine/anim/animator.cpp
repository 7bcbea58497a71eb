/*
 * Converts animator parameters and states to and from scene JSON, and turns changes of the on/off
 * parameters into clip playback. Starting the script and changing a parameter through set_bool
 * both lead to evaluate(), which scans the states in order and tells the Animation on the same
 * node what to play. The name of the state entered last is remembered, so a scan that lands on it
 * again leaves playback alone. Assigning to the parameter list directly triggers no scan.
 */
#include "engine/anim/animator.h"

#include <initializer_list>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {
namespace {

const json& member(const json& j, const char* key) {
    return j.at(key);
}

std::string text_of(const json& j, const char* key) {
    if (!j.contains(key)) throw FieldError(std::string("missing \"") + key + "\"");
    if (!member(j, key).is_string())
        throw FieldError(std::string("\"") + key + "\": expected a text, got " +
                         json_kind_name(member(j, key)));
    return member(j, key).get<std::string>();
}

bool flag_of(const json& j, const char* key, bool fallback) {
    if (!j.contains(key)) return fallback;
    if (!member(j, key).is_boolean())
        throw FieldError(std::string("\"") + key + "\": expected true or false, got " +
                         json_kind_name(member(j, key)));
    return member(j, key).get<bool>();
}

}  // namespace

json FieldCodec<AnimatorParameter>::to_json(const AnimatorParameter& p) {
    return {{"name", p.name}, {"value", p.value}};
}

void FieldCodec<AnimatorParameter>::from_json(const json& j, AnimatorParameter& out, RefResolver&) {
    if (j.is_string()) {
        // The short form is only read: saving writes the object form, with the value spelled out.
        out = {j.get<std::string>(), false};
        return;
    }
    check_json_keys(j, {"name", "value"}, "parameter");
    out = {text_of(j, "name"), flag_of(j, "value", false)};
}

json FieldCodec<AnimatorState>::to_json(const AnimatorState& s) {
    json j = {{"name", s.name}, {"clip", s.clip}};
    if (!s.param.empty()) j["when"] = {{"param", s.param}, {"value", s.value}};
    if (s.fade > 0) j["fade"] = s.fade;
    return j;
}

void FieldCodec<AnimatorState>::from_json(const json& j, AnimatorState& out, RefResolver&) {
    check_json_keys(j, {"name", "clip", "when", "fade"}, "state");
    // Filled locally and moved out at the end, so a field that throws leaves the caller's state as
    // it was.
    AnimatorState s;
    s.name = text_of(j, "name");
    s.clip = j.contains("clip") ? text_of(j, "clip") : std::string();
    if (j.contains("when")) {
        const json& w = j.at("when");
        check_json_keys(w, {"param", "value"}, "condition");
        s.param = text_of(w, "param");
        s.value = flag_of(w, "value", true);
    }
    if (j.contains("fade")) {
        try {
            s.fade = read_float(j.at("fade"));
        } catch (const FieldError& e) {
            throw FieldError(std::string("\"fade\": ") + e.what());
        }
    }
    out = std::move(s);
}

AnimatorParameter* Animator::find(const std::string& name) {
    for (AnimatorParameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::set_bool(const std::string& name, bool value) {
    AnimatorParameter* p = find(name);
    if (!p) {
        log_warning("Animator on " + node().path() + ": no parameter named \"" + name + "\"");
        return;
    }
    if (p->value == value) return;
    p->value = value;
    evaluate();
}

bool Animator::get_bool(const std::string& name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return p.value;
    // An unknown name reads false without a log entry, so a condition asking for false on an
    // undeclared parameter holds.
    return false;
}

void Animator::on_start() {
    evaluate();
}

// With states out (move_out), back (move_back) and an unconditional idle, both flags true give
// out; clearing move_out then gives back, and clearing move_back gives idle. When no state holds,
// the loop runs out, and current_ and the playing clip stay as they are.
void Animator::evaluate() {
    for (const AnimatorState& s : states) {
        if (!s.param.empty() && get_bool(s.param) != s.value) continue;
        // States are told apart by name alone, so passing between two entries with the same name
        // plays nothing.
        if (s.name == current_) return;
        current_ = s.name;
        if (s.clip.empty()) return;
        Animation* anim = node().get_script<Animation>();
        if (!anim) return;
        if (s.fade > 0) {
            anim->cross_fade(s.clip, s.fade);
        } else {
            anim->play(s.clip);
        }
        return;
    }
}

ENGINE_REGISTER(Animator, NodeScript) {
    r.field("parameters", &Animator::parameters);
    r.field("states", &Animator::states);
    r.method<&Animator::get_bool>("get_bool");
    r.method<&Animator::set_true>("set_true");
    r.method<&Animator::set_false>("set_false");
}

}  // namespace engine
