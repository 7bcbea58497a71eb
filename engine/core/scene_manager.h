#pragma once
// Scenes by name or build position (content/build.json), loaded at once or in the
// background with activation held back.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_file.h"

namespace engine {

class World;

class AsyncLoad {
  public:
    float progress() const { return progress_; }  // 0 to 0.9 while loading, 1 when done
    bool is_done() const { return done_; }
    bool allow_activation = true;
    const std::string& scene() const { return scene_; }
    // The scene could not be read or built (the error is logged); is_done() is then true.
    bool failed() const { return failed_; }

  private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false, failed_ = false;
    int frames_needed_ = 2, frames_done_ = 0;
    std::optional<ParsedScene> parsed_;
};

class SceneManager {
  public:
    explicit SceneManager(World& world) : world_(world) {}

    // Reads content/build.json; the boot scene is at position 0.
    bool load_build_list();
    void set_build_list(std::vector<std::string> names) { build_ = std::move(names); }
    const std::vector<std::string>& build_list() const { return build_; }
    // A name, or a build position written as digits when no scene has that name.
    std::string resolve_name(std::string_view name_or_position) const;

    // Replaces the scene at the end of this frame, so the frame that asked finishes first.
    bool load(std::string_view name_or_position);
    // Replaces the scene now (between frames: start-up, the driver, tests).
    bool load_now(std::string_view name_or_position);
    std::shared_ptr<AsyncLoad> load_async(std::string_view name_or_position);
    bool reload() { return load(active_); }

    const std::string& active_scene() const { return active_; }
    std::vector<std::string> loaded_scenes() const;
    bool has_pending_load() const { return !pending_.empty() || async_ != nullptr; }

    // Frame step 5.
    void end_of_frame();

  private:
    bool activate(const std::string& name, const ParsedScene& parsed);
    std::optional<ParsedScene> read(const std::string& name);

    World& world_;
    std::vector<std::string> build_;
    std::string active_;
    std::string pending_;
    std::shared_ptr<AsyncLoad> async_;
    int next_scene_id_ = 1;
};

}  // namespace engine
