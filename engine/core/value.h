#pragma once
// The one optional argument a named message, a button binding or a driver call carries.
#include <glm/vec3.hpp>
#include <string>
#include <variant>

#include "engine/core/node_ref.h"

namespace engine {

enum class ValueKind : uint8_t { None, Int, Float, Bool, String, Vec3, Node };

using Value = std::variant<std::monostate, int, float, bool, std::string, glm::vec3, NodeRef>;

inline ValueKind kind_of(const Value& v) {
    return static_cast<ValueKind>(v.index());
}
const char* value_kind_name(ValueKind kind);

// A receiver declared with parameter kind `param` accepts an argument of kind `arg`
// when the kinds match, or when a whole number is offered to a decimal parameter.
inline bool kind_accepts(ValueKind param, ValueKind arg) {
    return param == arg || (param == ValueKind::Float && arg == ValueKind::Int);
}

}  // namespace engine
