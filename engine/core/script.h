#pragma once
// NodeScript: a unit of logic attached to a SceneNode. The world calls its hooks; a
// script overrides only the hooks it needs (the world stops calling the every-frame and
// physics-step hooks of scripts that do not override them).
//
// Hook contract:
//   on_create        once, inside the call that created the node (scene load or clone),
//                    after every node and field of that load exists.
//   on_enable        each time the script becomes live: node active in hierarchy and the
//                    script enabled. Right after on_create when it is live then.
//   on_start         once, right before the script's first on_update (also for scripts
//                    that have no on_update), in the first frame in which it is live.
//   on_update        every frame while live, step 3 of the frame.
//   on_physics_step  every fixed physics step (0.02 s of game time) while live.
//   on_disable       when it stops being live; its step tasks end here.
//   on_destroy       at the end of the frame in which it or its node was destroyed.
//   on_trigger_enter / on_contact_enter
//                    once per entry of another body, after the physics step that saw it.
#include <string_view>
#include <utility>

#include "engine/core/node_ref.h"
#include "engine/core/registry.h"
#include "engine/core/task.h"
#include "engine/core/value.h"

namespace engine {

class SceneNode;
class Transform;
class World;

enum class SendMode { Plain, Quiet };

class NodeScript {
  public:
    static const TypeInfo& static_type();
    static const char* static_type_name() { return "NodeScript"; }
    static void reflect(Registrar<NodeScript>& r);
    virtual const TypeInfo& type() const { return static_type(); }

    NodeScript() = default;
    NodeScript(const NodeScript&) = delete;
    NodeScript& operator=(const NodeScript&) = delete;
    virtual ~NodeScript() = default;

    SceneNode& node() const { return *node_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const { return live_; }
    bool destroyed() const { return destroyed_; }
    uint64_t serial() const { return serial_; }

    // Delayed calls of this script's own methods, in seconds of game time.
    void invoke(std::string_view method, double delay);
    bool is_invoking(std::string_view method) const;
    void cancel_invoke(std::string_view method);
    void cancel_all_invokes();

    // Step tasks. By name (a registered routine without parameters) or from a routine
    // value: either way the task carries the routine's name, so stop_task(name) ends it.
    TaskId start_task(std::string_view routine);
    template <class C, class... P, class... A>
    TaskId start_task(Task (C::*routine)(P...), A&&... args) {
        static_assert(std::is_base_of_v<NodeScript, C>);
        const MethodInfo* m = C::static_type().routine_by_key(member_key(routine));
        Task t = (static_cast<C*>(this)->*routine)(std::forward<A>(args)...);
        return start_task_value(std::move(t), m ? m->id : 0);
    }
    TaskId start_task_value(Task task, uint32_t name_id);
    void stop_task(std::string_view routine);
    void stop_task(TaskId id);
    void stop_all_tasks();

  protected:
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_update() { hooks_ &= ~kHookUpdate; }
    virtual void on_physics_step() { hooks_ &= ~kHookPhysics; }
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(SceneNode& other) {}
    virtual void on_contact_enter(SceneNode& other) {}

  private:
    friend class World;
    friend class WorldInternals;
    friend class SceneNode;
    static constexpr uint8_t kHookUpdate = 1, kHookPhysics = 2;

    SceneNode* node_ = nullptr;
    const TypeInfo* type_ = nullptr;  // cached at attach time for message dispatch
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool live_ = false;  // on_enable ran and on_disable has not
    bool started_ = false;
    bool created_ = false;
    bool destroyed_ = false;
    uint8_t hooks_ = kHookUpdate | kHookPhysics;
};

}  // namespace engine
