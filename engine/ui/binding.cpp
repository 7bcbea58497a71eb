/*
 * Turns widget event bindings to and from JSON and runs them. Loading resolves the script type and
 * method by name and converts the constant to the parameter's kind, so a misspelt name fails at
 * load with a FieldError. Running looks the names up again on the live node, and there a failure
 * is logged and that binding skipped. The argument is the stored constant if there is one, else
 * the widget's value fitted to the parameter.
 */
#include "engine/ui/binding.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace engine {

json FieldCodec<ButtonBinding>::to_json(const ButtonBinding& b) {
    json j{{"node", node_to_json(b.node)}, {"script", b.script}, {"method", b.method}};
    // The key is written only when a constant was given, since its presence alone sets has_arg on
    // loading.
    if (b.has_arg) j["arg"] = value_to_json(b.arg);
    return j;
}

void FieldCodec<ButtonBinding>::from_json(const json& j, ButtonBinding& out, RefResolver& r) {
    if (!j.is_object())
        throw FieldError("expected a binding {node, script, method}, got " + json_kind_name(j));
    // Unknown keys are refused, so a typing error such as "args" is reported instead of silently
    // dropping the constant.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "node" && it.key() != "script" && it.key() != "method" && it.key() != "arg")
            throw FieldError("unknown binding key '" + it.key() + "'");
    if (!j.contains("node")) throw FieldError("a binding needs a \"node\"");
    if (!j.contains("script") || !j["script"].is_string())
        throw FieldError("a binding needs a \"script\" type name");
    if (!j.contains("method") || !j["method"].is_string())
        throw FieldError("a binding needs a \"method\" name");
    // Filled in a local and moved out at the end, so a throw halfway leaves `out` as it was.
    ButtonBinding b;
    FieldCodec<NodeRef>::from_json(j["node"], b.node, r);
    b.script = j["script"].get<std::string>();
    b.method = j["method"].get<std::string>();
    const TypeInfo* type = find_type(b.script);
    if (!type) throw FieldError("unknown script type '" + b.script + "'");
    // The method must be known before "arg" is read, because its parameter kind decides how the
    // JSON value is converted.
    const MethodInfo* m = type->method(b.method);
    if (!m) throw FieldError(b.script + " has no method '" + b.method + "'");
    if (j.contains("arg")) {
        if (!m->has_param) throw FieldError(b.script + "." + b.method + " takes no argument");
        try {
            b.arg = value_from_json(j["arg"], m->param, r);
        } catch (const FieldError& e) {
            // Rethrown with the script and method in front, since the inner message knows only
            // about the value.
            throw FieldError("arg of " + b.script + "." + b.method + ": " + e.what());
        }
        b.has_arg = true;
    }
    out = std::move(b);
}

namespace ui {
namespace {

Value zero_of(ValueKind kind) {
    switch (kind) {
        case ValueKind::Int:
            return 0;
        case ValueKind::Float:
            return 0.0f;
        case ValueKind::Bool:
            return false;
        case ValueKind::String:
            return std::string();
        case ValueKind::Vec3:
            return glm::vec3(0);
        case ValueKind::Node:
            return NodeRef();
        case ValueKind::None:
            break;
    }
    // Reached for None: an empty Value.
    return {};
}

// The widget's value in the parameter's kind: numbers convert, anything else is zero.
Value fit(const Value& v, ValueKind kind) {
    if (kind_accepts(kind, kind_of(v))) return v;
    if (kind == ValueKind::Int) {
        // Rounds to the nearest, halves away from zero: a slider at 2.5 gives 3, at -2.5 gives -3.
        if (const float* f = std::get_if<float>(&v)) return static_cast<int>(std::lround(*f));
    }
    return zero_of(kind);
}

}  // namespace

void run_binding(const ButtonBinding& b, const Value& dynamic, std::string_view owner) {
    SceneNode* n = b.node.get();
    // A node that still resolves but is already marked destroyed counts as missing.
    if (!n || n->destroyed()) {
        log_error(std::string(owner) + ": the node of the binding " + b.script + "." + b.method +
                  " is missing");
        return;
    }
    const TypeInfo* type = find_type(b.script);
    NodeScript* s = type ? n->get_script(*type) : nullptr;
    if (!s) {
        log_error(std::string(owner) + ": " + n->path() + " has no " + b.script + " for " +
                  b.method);
        return;
    }
    // The script's own type, so a subclass's method of that name wins.
    const MethodInfo* m = s->type().method(b.method);
    if (!m) {
        log_error(std::string(owner) + ": " + b.script + " has no method " + b.method);
        return;
    }
    Value arg;
    // The constant wins over the widget's value; a method without a parameter gets the empty
    // Value.
    if (m->has_param) arg = b.has_arg ? b.arg : fit(dynamic, m->param);
    if (!m->thunk(s, *m, arg, nullptr))
        log_error(std::string(owner) + ": the argument does not fit " + b.script + "." + b.method);
}

void run_bindings(const std::vector<ButtonBinding>& list, const Value& dynamic,
                  std::string_view owner) {
    // A copy: a bound method may rewire the widget it was called from.
    const auto snapshot = list;
    for (const auto& b : snapshot) run_binding(b, dynamic, owner);
}

}  // namespace ui
}  // namespace engine
