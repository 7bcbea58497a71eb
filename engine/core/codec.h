#pragma once
// Conversion of field and parameter values to and from JSON, shared by scene files and
// the automation driver. A new field type needs one FieldCodec specialisation.
#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/node_ref.h"
#include "engine/core/value.h"

namespace engine {

using json = nlohmann::json;
struct TypeInfo;

// A value that does not fit its field; the loader adds file, node and field to the text.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a codec needs from the reader of the value: node references in scene files are
// ids of nodes in the same file, in the driver they are selectors.
class RefResolver {
  public:
    virtual ~RefResolver() = default;
    virtual NodeRef resolve_node(const json& v) = 0;
    virtual void check_template(const std::string& name) { (void)name; }
    // Called for a script reference when resolve_node answered no node (a checker): throws
    // unless the node given will carry a script of `type`.
    virtual void check_script(const json& v, const TypeInfo& type) {
        (void)v;
        (void)type;
    }
};

std::string json_kind_name(const json& v);
// How deeply arrays and objects nest in a JSON text, counted without parsing it (brackets
// inside strings are skipped), so a reader can refuse a too-deep document before the
// parser sees it.
int json_nesting_depth(const std::string& text);
// Throws unless `j` is an object whose keys are all in `allowed`; `what` names it in the text.
void check_json_keys(const json& j, std::initializer_list<const char*> allowed, const char* what);

// A whole number that fits 32 bits, and a finite number that fits a float; anything else
// throws, so no value wraps or turns into infinity on the way in.
int read_int32(const json& j);
float read_float(const json& j);

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<int> {
    static json to_json(int v) { return v; }
    static void from_json(const json& j, int& out, RefResolver&) { out = read_int32(j); }
};
template <>
struct FieldCodec<float> {
    static json to_json(float v) { return v; }
    static void from_json(const json& j, float& out, RefResolver&) { out = read_float(j); }
};
template <>
struct FieldCodec<bool> {
    static json to_json(bool v) { return v; }
    static void from_json(const json& j, bool& out, RefResolver&) {
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + json_kind_name(j));
        out = j.get<bool>();
    }
};
template <>
struct FieldCodec<std::string> {
    static json to_json(const std::string& v) { return v; }
    static void from_json(const json& j, std::string& out, RefResolver&) {
        if (!j.is_string()) throw FieldError("expected a text, got " + json_kind_name(j));
        out = j.get<std::string>();
    }
};

template <int N>
inline void read_floats(const json& j, float* out, const char* what) {
    if (!j.is_array() || j.size() != N) throw FieldError(std::string("expected ") + what);
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) throw FieldError(std::string("expected ") + what);
        out[i] = read_float(j[i]);
    }
}
template <>
struct FieldCodec<glm::vec2> {
    static json to_json(const glm::vec2& v) { return json::array({v.x, v.y}); }
    static void from_json(const json& j, glm::vec2& out, RefResolver&) {
        read_floats<2>(j, &out.x, "[x, y]");
    }
};
template <>
struct FieldCodec<glm::vec3> {
    static json to_json(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }
    static void from_json(const json& j, glm::vec3& out, RefResolver&) {
        read_floats<3>(j, &out.x, "[x, y, z]");
    }
};
// Colours are [r, g, b, a] in 0..1; [r, g, b] means opaque.
template <>
struct FieldCodec<glm::vec4> {
    static json to_json(const glm::vec4& v) { return json::array({v.x, v.y, v.z, v.w}); }
    static void from_json(const json& j, glm::vec4& out, RefResolver&) {
        if (j.is_array() && j.size() == 3) {
            read_floats<3>(j, &out.x, "[r, g, b, a]");
            out.w = 1;
            return;
        }
        read_floats<4>(j, &out.x, "[r, g, b, a]");
    }
};

json node_to_json(const NodeRef& ref);

template <>
struct FieldCodec<NodeRef> {
    static json to_json(const NodeRef& v) { return node_to_json(v); }
    static void from_json(const json& j, NodeRef& out, RefResolver& r) {
        out = j.is_null() ? NodeRef() : r.resolve_node(j);
    }
};

// A reference to a script: given as the node that carries it (its first script of that type).
NodeScript* first_script_of(SceneNode* node, const TypeInfo& type);
template <class T>
struct FieldCodec<ScriptRef<T>> {
    static json to_json(const ScriptRef<T>& v) { return node_to_json(v.node()); }
    static void from_json(const json& j, ScriptRef<T>& out, RefResolver& r) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        NodeRef n = r.resolve_node(j);
        if (!n) {  // a resolver that only checks ids answers no node
            r.check_script(j, T::static_type());
            out = nullptr;
            return;
        }
        auto* s = static_cast<T*>(first_script_of(n.get(), T::static_type()));
        if (!s) throw FieldError(std::string("node has no ") + T::static_type_name());
        out = s;
    }
};

template <class Tag>
struct FieldCodec<AssetName<Tag>> {
    static json to_json(const AssetName<Tag>& v) { return v.name.empty() ? json() : json(v.name); }
    static void from_json(const json& j, AssetName<Tag>& out, RefResolver& r) {
        if (j.is_null()) {
            out.name.clear();
            return;
        }
        if (!j.is_string()) throw FieldError("expected an asset name, got " + json_kind_name(j));
        out.name = j.get<std::string>();
        if constexpr (std::is_same_v<Tag, TemplateTag>) r.check_template(out.name);
    }
};

// The names of an enum's values, in order from 0. An enum used as a field declares them
// once, beside the enum (in its namespace, found by argument lookup); files may then give a
// value by name or by number:
//   enum class FillMethod { None, Horizontal, Radial360 };
//   ENGINE_ENUM_NAMES(FillMethod, "None", "Horizontal", "Radial360");
struct EnumNameList {
    const char* const* names;
    size_t count;
};
#define ENGINE_ENUM_NAMES(Enum, ...)                          \
    inline ::engine::EnumNameList enum_names(Enum) {          \
        static constexpr const char* names[] = {__VA_ARGS__}; \
        return {names, sizeof(names) / sizeof(names[0])};     \
    }

// Reads a value index in 0..count-1 given by name or by number.
int read_enum_index(const json& j, const EnumNameList& names);

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static json to_json(E v) { return static_cast<int>(v); }
    static void from_json(const json& j, E& out, RefResolver&) {
        out = static_cast<E>(read_enum_index(j, enum_names(E{})));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static json to_json(const std::vector<T>& v) {
        json a = json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::to_json(e));
        return a;
    }
    static void from_json(const json& j, std::vector<T>& out, RefResolver& r) {
        if (!j.is_array()) throw FieldError("expected a list, got " + json_kind_name(j));
        std::vector<T> result(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::from_json(j[i], result[i], r);
            } catch (const FieldError& e) {
                throw FieldError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
        out = std::move(result);
    }
};

// Parameter kinds of callable methods.
template <class T>
struct ParamKind;
template <>
struct ParamKind<int> {
    static constexpr ValueKind kind = ValueKind::Int;
};
template <>
struct ParamKind<float> {
    static constexpr ValueKind kind = ValueKind::Float;
};
template <>
struct ParamKind<bool> {
    static constexpr ValueKind kind = ValueKind::Bool;
};
template <>
struct ParamKind<std::string> {
    static constexpr ValueKind kind = ValueKind::String;
};
template <>
struct ParamKind<glm::vec3> {
    static constexpr ValueKind kind = ValueKind::Vec3;
};
template <>
struct ParamKind<NodeRef> {
    static constexpr ValueKind kind = ValueKind::Node;
};
template <>
struct ParamKind<SceneNode*> {
    static constexpr ValueKind kind = ValueKind::Node;
};

// Driver and button arguments: JSON to a value of the declared kind.
Value value_from_json(const json& j, ValueKind kind, RefResolver& r);
// A value of any kind from JSON, guessed from its shape (integers, decimals, flags, texts,
// [x,y,z], {"node": ...}).
Value value_guess_from_json(const json& j, RefResolver& r);
json value_to_json(const Value& v);

}  // namespace engine
