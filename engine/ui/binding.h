#pragma once
// Widget event wiring written as data, and run-time listeners.
//
// A binding in a scene file:
//   {"node": "<id>", "script": "TypeName", "method": "name", "arg": <optional constant>}
// The constant takes the kind of the method's parameter (a JSON 2 for a decimal parameter
// is 2.0). Without a constant, a method with a parameter receives the widget's value
// (a slider's value, a dropdown's index) or, from a button, the kind's zero.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/value.h"

namespace engine {

struct ButtonBinding {
    NodeRef node;
    std::string script;  // registered type name
    std::string method;
    bool has_arg = false;
    Value arg;
};

template <>
struct FieldCodec<ButtonBinding> {
    static json to_json(const ButtonBinding& b);
    static void from_json(const json& j, ButtonBinding& out, RefResolver& r);
};

namespace ui {

// Runs one binding with the widget's value `dynamic`. A missing node, script or method is
// skipped with a log error naming `owner` (the widget's path).
void run_binding(const ButtonBinding& b, const Value& dynamic, std::string_view owner);
void run_bindings(const std::vector<ButtonBinding>& list, const Value& dynamic,
                  std::string_view owner);

// Run-time listeners of a widget event, called in the order they were added. A listener
// added or removed while the event runs takes effect from the next event.
template <class... A>
class Listeners {
  public:
    using Id = uint32_t;

    Id add(std::function<void(A...)> fn) {
        entries_.push_back({++next_id_, std::move(fn)});
        return next_id_;
    }
    bool remove(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

    void invoke(A... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot) e.fn(args...);
    }

  private:
    struct Entry {
        Id id;
        std::function<void(A...)> fn;
    };
    std::vector<Entry> entries_;
    Id next_id_ = 0;
};

}  // namespace ui
}  // namespace engine
