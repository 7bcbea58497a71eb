#pragma once
// Generic single-instance holder: finds the one script of type T in the running scenes,
// or makes one on a node of its own that survives scene loads.
#include <string>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace game {

template <class T>
class Singleton {
  public:
    static T* mInstance() {
        if (T* held = held_.get()) return held;
        engine::World& w = engine::world();
        auto found = w.find_scripts<T>();
        if (found.size() == 1) {
            held_ = found.front();
            found.front()->node().set_name(T::static_type_name());
            return found.front();
        }
        if (found.size() > 1) {
            engine::log_error(std::string("You have more than one ") + T::static_type_name() +
                              " in the scene. You only need 1, it's a singleton!");
            for (T* t : found) w.destroy(&t->node());
        }
        engine::SceneNode* node = w.create_node(T::static_type_name());
        T* made = node->add_script<T>();
        w.keep_across_loads(node);
        held_ = made;
        return made;
    }
    // Holds the given object if it is a T, otherwise nothing.
    static void set_mInstance(engine::NodeScript* object) {
        T* t = object && object->type().is_a(T::static_type()) ? static_cast<T*>(object) : nullptr;
        held_ = t;
    }

  private:
    static inline engine::ScriptRef<T> held_;
};

}  // namespace game
