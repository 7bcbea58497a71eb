#pragma once
// Animator: named on/off switches that choose what the node's Animation plays. States are
// checked in order and the first whose condition holds wins (a state without a condition
// always holds, so it serves as the fallback); entering a state plays its clip, cross-fading
// over its "fade" seconds when given.
//
// Scene-file form:
//   "parameters": [{"name": "move_out", "value": false}, "move_back"]   (a bare name is false)
//   "states": [{"name": "out", "clip": "slide_out", "when": {"param": "move_out", "value": true}},
//              {"name": "back", "clip": "slide_back", "when": {"param": "move_back"}, "fade": 0.2},
//              {"name": "idle", "clip": "rest"}]
// A condition's "value" defaults to true.
#include <string>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/script.h"

namespace engine {

struct AnimatorParameter {
    std::string name;
    bool value = false;
};

struct AnimatorState {
    std::string name;
    std::string clip;
    std::string param;  // empty: no condition
    bool value = true;
    float fade = 0;
};

template <>
struct FieldCodec<AnimatorParameter> {
    static json to_json(const AnimatorParameter& p);
    static void from_json(const json& j, AnimatorParameter& out, RefResolver& r);
};
template <>
struct FieldCodec<AnimatorState> {
    static json to_json(const AnimatorState& s);
    static void from_json(const json& j, AnimatorState& out, RefResolver& r);
};

class Animator : public NodeScript {
    ENGINE_SCRIPT(Animator)
  public:
    std::vector<AnimatorParameter> parameters;  // current values (the defaults until set)
    std::vector<AnimatorState> states;

    // An unknown name is reported in the log and otherwise ignored.
    void set_bool(const std::string& name, bool value);
    bool get_bool(const std::string& name) const;
    void set_true(const std::string& name) { set_bool(name, true); }
    void set_false(const std::string& name) { set_bool(name, false); }
    // The state entered last; empty before the first.
    const std::string& current_state() const { return current_; }

  protected:
    void on_start() override;

  private:
    AnimatorParameter* find(const std::string& name);
    void evaluate();
    std::string current_;
};

}  // namespace engine
