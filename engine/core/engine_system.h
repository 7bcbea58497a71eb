#pragma once
// Engine subsystems (input, physics, audio, widgets, prefs) hook into the World's frame
// through this interface; they are added with WorldInternals::add_system.
namespace engine {

class SceneNode;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void frame_input() {}
    virtual void physics_step(double dt) {}
    virtual void frame_late() {}  // after step 4, before removals
    virtual void frame_end() {}   // after removals and scene changes
    virtual void node_destroyed(SceneNode& node) {}
};

}  // namespace engine
