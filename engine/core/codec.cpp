/*
 * Converts JSON to typed values and back, refusing what doesn't fit by throwing FieldError. The
 * FieldCodec specialisations call the read functions here, and value_from_json goes back through
 * those codecs, so fields and call arguments obey the same limits. value_guess_from_json picks a
 * kind from the JSON's shape first, then mostly hands over to value_from_json. No state is kept
 * between calls; node lookups go through the caller's RefResolver.
 */
#include "engine/core/codec.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/node.h"
#include "engine/core/registry.h"

namespace engine {

const char* value_kind_name(ValueKind kind) {
    switch (kind) {
        case ValueKind::None:
            return "none";
        case ValueKind::Int:
            return "integer";
        case ValueKind::Float:
            return "decimal";
        case ValueKind::Bool:
            return "flag";
        case ValueKind::String:
            return "text";
        case ValueKind::Vec3:
            return "3-vector";
        case ValueKind::Node:
            return "node";
    }
    return "none";
}

// The integer test must precede is_number, which is also true for integers. The article is part of
// the text because callers paste it after "got".
std::string json_kind_name(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a flag";
    if (v.is_number_integer()) return "an integer";
    if (v.is_number()) return "a decimal";
    if (v.is_string()) return "a text";
    if (v.is_array()) return "a list";
    return "an object";
}

// Missing keys are not reported, so an empty object passes.
void check_json_keys(const json& j, std::initializer_list<const char*> allowed, const char* what) {
    if (!j.is_object())
        throw FieldError(std::string("expected ") + what + " object, got " + json_kind_name(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known)
            throw FieldError(std::string("unknown ") + what + " entry \"" + it.key() + "\"");
    }
}

// A decimal such as 5.0 is refused even though it is whole. The unsigned comparison matters for
// 18446744073709551615, which would read as -1 when signed and seem to fit.
int read_int32(const json& j) {
    if (!j.is_number_integer()) throw FieldError("expected an integer, got " + json_kind_name(j));
    // Large unsigned numbers read as signed would wrap, so compare them unsigned.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t{INT32_MAX}
                               : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
        throw FieldError("integer " + j.dump() + " does not fit 32 bits");
    return static_cast<int>(j.get<int64_t>());
}

// The range is checked as a double, before narrowing: 1e39 is finite there but exceeds the largest
// float, about 3.4e38. Integers are accepted too.
float read_float(const json& j) {
    if (!j.is_number()) throw FieldError("expected a number, got " + json_kind_name(j));
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        throw FieldError("number " + j.dump() + " is out of range for a decimal");
    return static_cast<float>(v);
}

// Names must match exactly, including case. With the names None, Horizontal and Radial360, both
// "Horizontal" and 1 give 1, while 3 is refused with the range 0 to 2 and the list of choices.
int read_enum_index(const json& j, const EnumNameList& list) {
    const char* const* names = list.names;
    const size_t count = list.count;
    std::string choices;
    for (size_t i = 0; i < count; ++i) choices += (i ? ", " : "") + std::string(names[i]);
    if (j.is_string()) {
        for (size_t i = 0; i < count; ++i)
            if (j.get<std::string>() == names[i]) return static_cast<int>(i);
        throw FieldError("unknown value '" + j.get<std::string>() + "' (one of " + choices + ")");
    }
    if (!j.is_number_integer())
        throw FieldError("expected a value name or number, got " + json_kind_name(j));
    const int v = read_int32(j);
    if (v < 0 || static_cast<size_t>(v) >= count)
        throw FieldError("value " + std::to_string(v) + " is not one of 0 to " +
                         std::to_string(count - 1) + " (" + choices + ")");
    return v;
}

// An empty reference becomes null; otherwise the node is written by its path, in the wrapped form
// that value_guess_from_json recognises.
json node_to_json(const NodeRef& ref) {
    SceneNode* n = ref.get();
    if (!n) return nullptr;
    return json{{"node", n->path()}};
}

NodeScript* first_script_of(SceneNode* node, const TypeInfo& type) {
    return node ? node->get_script(type) : nullptr;
}

// Kind None ignores the JSON altogether. In the other cases the codec throws on a mismatch, so no
// half-read value is returned.
Value value_from_json(const json& j, ValueKind kind, RefResolver& r) {
    switch (kind) {
        case ValueKind::None:
            return {};
        case ValueKind::Int: {
            int v = 0;
            FieldCodec<int>::from_json(j, v, r);
            return v;
        }
        case ValueKind::Float: {
            float v = 0;
            FieldCodec<float>::from_json(j, v, r);
            return v;
        }
        case ValueKind::Bool: {
            bool v = false;
            FieldCodec<bool>::from_json(j, v, r);
            return v;
        }
        case ValueKind::String: {
            std::string v;
            FieldCodec<std::string>::from_json(j, v, r);
            return v;
        }
        case ValueKind::Vec3: {
            glm::vec3 v{0};
            FieldCodec<glm::vec3>::from_json(j, v, r);
            return v;
        }
        case ValueKind::Node: {
            NodeRef v;
            // Takes both the wrapped {"node": ...} form and a bare reference; the codec turns null
            // into an empty NodeRef, which is still a Node value, not None.
            FieldCodec<NodeRef>::from_json(j.is_object() && j.contains("node") ? j["node"] : j, v,
                                           r);
            return v;
        }
    }
    return {};
}

// Integers are tested before numbers in general, so 3 becomes an Int and 3.0 a Float. A list must
// hold exactly three numbers, and an object without a "node" entry is refused.
Value value_guess_from_json(const json& j, RefResolver& r) {
    if (j.is_null()) return {};
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return value_from_json(j, ValueKind::Int, r);
    if (j.is_number()) return value_from_json(j, ValueKind::Float, r);
    if (j.is_string()) return j.get<std::string>();
    if (j.is_array()) return value_from_json(j, ValueKind::Vec3, r);
    if (j.is_object() && j.contains("node")) return value_from_json(j, ValueKind::Node, r);
    throw FieldError("cannot use " + json_kind_name(j) + " as an argument");
}

// kind_of must name the alternative the variant holds, or std::get throws.
json value_to_json(const Value& v) {
    switch (kind_of(v)) {
        case ValueKind::None:
            return nullptr;
        case ValueKind::Int:
            return std::get<int>(v);
        case ValueKind::Float:
            return std::get<float>(v);
        case ValueKind::Bool:
            return std::get<bool>(v);
        case ValueKind::String:
            return std::get<std::string>(v);
        case ValueKind::Vec3:
            return FieldCodec<glm::vec3>::to_json(std::get<glm::vec3>(v));
        case ValueKind::Node:
            return node_to_json(std::get<NodeRef>(v));
    }
    return nullptr;
}

// A text without brackets gives 0, and [{"a": "]"}] gives 2, since the quoted bracket is skipped.
// Scanning bytes works for UTF-8 because no byte of a multi-byte character equals a quote,
// backslash or bracket.
int json_nesting_depth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (const char c : text) {
        if (in_string) {
            // A backslash covers just the next character: \" stays inside the string, while in \\"
            // the second backslash is used up and the quote ends it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace engine
