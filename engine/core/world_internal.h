#pragma once
// The World's loader and system face: scene loading, engine systems and the app's runtime
// use it; scripts never need it, so it stays out of world.h.
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/world.h"

namespace engine {

class WorldInternals {
  public:
    explicit WorldInternals(World& world) : world_(world) {}

    // Scene loading: create scripts without running hooks, then run them.
    NodeScript* attach_script(SceneNode* node, const TypeInfo& type) {
        return world_.attach_script(node, type);
    }
    void run_creation_hooks(const std::vector<SceneNode*>& nodes) {
        world_.run_creation_hooks(nodes);
    }
    // Immediately, except nodes kept across loads; 0 destroys every scene's nodes.
    void destroy_scene_nodes(int scene_id) { world_.destroy_scene_nodes(scene_id); }
    void set_active_scene_id(int id) { world_.active_scene_id_ = id; }
    // Removes the nodes destroyed so far (end-of-frame work; also used between driver steps).
    void flush_destroyed() { world_.flush_destroyed(); }

    // Physics hands a step's enter events to scripts through these.
    void deliver_trigger_enter(NodeScript& script, SceneNode& other) {
        script.on_trigger_enter(other);
    }
    void deliver_contact_enter(NodeScript& script, SceneNode& other) {
        script.on_contact_enter(other);
    }

    void add_system(EngineSystem* system) { world_.add_system(system); }
    // Books the wall time of the following frames by phase into `profile` (null stops it).
    // Set it between frames; the profile must outlive its use.
    void set_frame_profile(FrameProfile* profile) { world_.profile_ = profile; }
    void remove_system(EngineSystem* system) { world_.remove_system(system); }

    // Grows on every change of any node's transform, parent or layer.
    void note_transform_change() { ++world_.transform_epoch_; }

  private:
    World& world_;
};

inline WorldInternals internals(World& world) {
    return WorldInternals(world);
}

}  // namespace engine
