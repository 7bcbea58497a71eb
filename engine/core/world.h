#pragma once
// The World owns every node and runs the frame. One frame, in order:
//   1. Input: systems read touches and keys; button clicks run their bindings.
//   2. Physics, zero or more fixed steps while the physics clock is at least 0.02 s behind
//      game time (capped at a third of a second of game time per frame): every live
//      script's on_physics_step, then the systems' physics step, which delivers the
//      trigger- and contact-enter events of that step.
//   3. Every-frame hooks of live scripts in creation order (scene file order, then clones);
//      on_start runs right before a script's first on_update. Scripts created during this
//      step take their first frame in the next one.
//   4. Step tasks waiting one frame or whose wait has run out resume; delayed calls whose
//      time has come run, earliest first.
//   5. End of frame: destroyed nodes are removed (their on_disable and on_destroy run),
//      expired destroy timers likewise; a pending scene load replaces the scene; systems
//      finish the frame (the preference store saves here).
//   6. Render, in the window front end only.
// Game time advances at the start of the frame by the real frame time times the time
// scale read at that moment, so a change of the scale applies from the next frame.
//
// This is the face scripts see: nodes, time, lookups and messages (delayed calls and step
// tasks go through NodeScript). Scene loading and engine systems use world_internal.h; the
// engine services (input, widgets, physics, sound, prefs, device, random) live in the
// World's Services (services.h).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/task.h"
#include "engine/core/time.h"

namespace engine {

class EngineSystem;
struct FrameProfile;
class SceneManager;
class Services;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static bool exists();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    SceneManager& scenes() { return *scenes_; }
    // Input, widgets, physics, sound, prefs, device and random source of this World.
    Services& services() const { return *services_; }

    // Runs one whole frame of real_dt seconds of real time.
    void step_frame(double real_dt);

    // Nodes. A new node is active, a root unless a parent is given, and belongs to the
    // active scene.
    SceneNode* create_node(std::string name, SceneNode* parent = nullptr);
    // Destroy at the end of this frame, or after `delay` seconds of game time.
    void destroy(SceneNode* node, double delay = 0);
    void destroy_script(NodeScript* script);
    void keep_across_loads(SceneNode* node);
    SceneNode* resolve(const NodeRef& ref) const;
    std::vector<SceneNode*> roots() const;
    size_t node_count() const { return live_nodes_; }

    // Lookups (live nodes only).
    SceneNode* find_with_tag(std::string_view tag) const;
    std::vector<SceneNode*> find_all_with_tag(std::string_view tag) const;
    NodeScript* find_script(const TypeInfo& type) const;
    std::vector<NodeScript*> find_scripts(const TypeInfo& type) const;
    template <class T>
    T* find_script() const {
        return static_cast<T*>(find_script(T::static_type()));
    }
    template <class T>
    std::vector<T*> find_scripts() const {
        std::vector<T*> out;
        for (NodeScript* s : find_scripts(T::static_type())) out.push_back(static_cast<T*>(s));
        return out;
    }
    // "Root/Child/Grandchild" from a scene root, live or not.
    SceneNode* find_path(std::string_view path) const;
    SceneNode* find_name(std::string_view name) const;

    // Named messages: delivered at once to every script on the node that has the method.
    bool send(SceneNode* target, const MessageName& name, const Value& arg = {},
              SendMode mode = SendMode::Plain);
    bool send(SceneNode* target, std::string_view name, const Value& arg = {},
              SendMode mode = SendMode::Plain);
    // Calls a method on one script; false when it has none or the argument does not fit.
    // In plain mode a script without the method logs a warning, so a misspelt name shows.
    bool call(NodeScript* script, const MessageName& method, const Value& arg = {},
              json* result = nullptr, SendMode mode = SendMode::Plain);
    bool call(NodeScript* script, std::string_view method, const Value& arg = {},
              json* result = nullptr, SendMode mode = SendMode::Plain);

    // Step tasks running (scripts start and stop them through NodeScript).
    size_t task_count() const;

    // Grows on every change of any node's transform, parent or layer, so a system can tell
    // in O(1) that nothing moved since it last looked.
    uint64_t transform_epoch() const { return transform_epoch_; }
    int active_scene_id() const { return active_scene_id_; }

  private:
    friend class SceneNode;
    friend class NodeScript;
    friend class NodeRef;
    friend class Transform;
    friend class WorldInternals;  // the loader and system face, world_internal.h

    // Dispatch by interned id (kNoName: nobody has it); `name` is for the log.
    bool send_id(SceneNode* target, uint32_t id, std::string_view name, const Value& arg,
                 SendMode mode);
    bool call_id(NodeScript* script, uint32_t id, std::string_view name, const Value& arg,
                 json* result, SendMode mode);

    // Delayed calls and step tasks, on behalf of NodeScript.
    void schedule(NodeScript* script, uint32_t method_id, double delay);
    bool is_scheduled(const NodeScript* script, uint32_t method_id) const;
    void cancel_scheduled(const NodeScript* script, uint32_t method_id);  // 0: all
    TaskId start_task(NodeScript* owner, Task task, uint32_t name_id);
    void stop_tasks(const NodeScript* owner, uint32_t name_id);  // every task of that name
    void stop_task(const NodeScript* owner, TaskId id);
    void stop_all_tasks(const NodeScript* owner);

    void note_transform_change() { ++transform_epoch_; }
    TaskId last_started_task() const { return last_task_; }
    void add_system(EngineSystem* system);
    void remove_system(EngineSystem* system);
    // By index: a system made during a pass (a service made on first use) joins it.
    template <class F>
    void each_system(F&& f) {
        for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
    }
    NodeScript* attach_script(SceneNode* node, const TypeInfo& type);
    void run_creation_hooks(const std::vector<SceneNode*>& nodes);
    void destroy_scene_nodes(int scene_id);
    void flush_destroyed();

    struct TagList {
        SceneNode* head = nullptr;
        SceneNode* tail = nullptr;
    };
    void link_tag(SceneNode* node);
    void unlink_tag(SceneNode* node, const std::string& tag);
    void update_liveness(SceneNode* node);
    void set_script_live(NodeScript* s, bool live);
    void mark_destroyed(SceneNode* node);
    void remove_batch(const std::vector<SceneNode*>& batch);
    void run_physics();
    void run_updates();
    void run_tasks();
    void run_delayed_calls();
    void resume(size_t task_index);
    void register_script(NodeScript* s);

    struct Slot {
        std::unique_ptr<SceneNode> node;
        uint32_t generation = 1;
    };
    struct DelayedCall {
        NodeScript* script;
        uint64_t script_serial;
        uint32_t method_id;
        double due;
        uint64_t seq;
    };
    struct TaskEntry {
        NodeScript* owner;
        uint32_t name_id;
        TaskId id;
        Task::Handle handle;
        bool running = false;
        bool cancelled = false;
    };
    struct DestroyTimer {
        NodeRef node;
        double due;
    };

    Time time_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_slots_;
    size_t live_nodes_ = 0;
    std::vector<SceneNode*> roots_;
    // Each tag's live nodes in the order they took it, linked through the nodes so that
    // tagging and removal cost O(1).
    std::map<std::string, TagList, std::less<>> tags_;
    std::vector<std::vector<NodeScript*>> by_type_;
    std::vector<NodeScript*> frame_scripts_;    // awaiting on_start or with on_update
    std::vector<NodeScript*> physics_scripts_;  // with on_physics_step
    std::vector<SceneNode*> pending_removal_;
    std::vector<DestroyTimer> destroy_timers_;
    std::vector<DelayedCall> delayed_;
    std::vector<TaskEntry> tasks_;
    std::vector<EngineSystem*> systems_;
    FrameProfile* profile_ = nullptr;  // null: frames read no clock
    uint64_t next_seq_ = 1;
    TaskId next_task_ = 1;
    TaskId last_task_ = 0;
    uint64_t transform_epoch_ = 0;
    int active_scene_id_ = 1;
    World* previous_ = nullptr;
};

// Short forms for scripts.
inline World& world() {
    return World::current();
}
inline Time& game_time() {
    return World::current().time();
}

}  // namespace engine
