/*
 * Turns a scene name or build position into live nodes in the world, replacing the scene that was
 * there. Requests are only recorded during a frame: load stores a name and load_async a parsed
 * scene, and end_of_frame later hands them to activate, while load_now goes there directly.
 * Reading and parsing come before activate, so a bad file costs nothing but the request. The build
 * list must be filled first, since names outside it are refused.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/core/world_internal.h"

namespace engine {

// The names are gathered in a local list and moved in last, so a file that fails to parse, lacks
// "scenes" or holds a non-string there leaves the previous list intact.
bool SceneManager::load_build_list() {
    const FileText file = read_content_file("build.json", file_cap::list);
    if (file.missing()) {
        log_error("no content/build.json: the build has no scenes");
        return false;
    }
    if (!file.ok()) {
        log_error(file.message());
        return false;
    }
    try {
        json j = json::parse(file.text);
        std::vector<std::string> names;
        for (const auto& s : j.at("scenes")) names.push_back(s.get<std::string>());
        build_ = std::move(names);
        return true;
    } catch (const std::exception& e) {
        log_error(file.shown_name() + ": " + e.what());
        return false;
    }
}

std::string SceneManager::resolve_name(std::string_view s) const {
    if (std::find(build_.begin(), build_.end(), s) != build_.end()) return std::string(s);
    // At most five digits, so stoul cannot overflow. With three scenes "2" gives the last one,
    // while "3" comes back unchanged and fails the caller's build list check.
    if (!s.empty() &&
        std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        s.size() < 6) {
        const size_t pos = std::stoul(std::string(s));
        if (pos < build_.size()) return build_[pos];
    }
    return std::string(s);
}

std::optional<ParsedScene> SceneManager::read(const std::string& name) {
    if (std::find(build_.begin(), build_.end(), name) == build_.end()) {
        log_error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
        return std::nullopt;
    }
    const FileText file = read_content_file("scenes/" + name + ".json", file_cap::scene);
    if (file.missing()) {
        log_error("Scene '" + name + "' has no file content/scenes/" + name + ".json");
        return std::nullopt;
    }
    LoadError e;
    auto parsed = parse_scene_read(file, e);
    if (!parsed) log_error("Scene '" + name + "' couldn't be loaded: " + e.message);
    return parsed;
}

bool SceneManager::activate(const std::string& name, const ParsedScene& parsed) {
    // Copied because active_ is overwritten below, before it is known whether the new scene can be
    // built.
    const std::string previous = active_;
    internals(world_).destroy_scene_nodes(0);
    const int id = next_scene_id_++;
    internals(world_).set_active_scene_id(id);
    active_ = name;
    LoadError e;
    if (instantiate_scene(world_, parsed, nullptr, e)) return true;
    log_error("Scene '" + name + "' couldn't be loaded: " + e.message);
    // The old scene is gone by now: start it again rather than leave the player in nothing.
    if (!previous.empty() && previous != name) {
        if (auto again = read(previous)) {
            internals(world_).set_active_scene_id(next_scene_id_++);
            active_ = previous;
            LoadError e2;
            // False even though the old scene runs again: the requested one did not load. The old
            // scene restarts from its file, without the state it had.
            if (instantiate_scene(world_, *again, nullptr, e2)) return false;
            log_error("Scene '" + previous + "' couldn't be loaded again: " + e2.message);
        }
    }
    return false;
}

bool SceneManager::load(std::string_view s) {
    const std::string name = resolve_name(s);
    if (std::find(build_.begin(), build_.end(), name) == build_.end()) {
        log_error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
        return false;
    }
    // A later call in the same frame overwrites this one. The file is not read until the frame
    // ends, so true does not promise that it parses.
    pending_ = name;
    return true;
}

bool SceneManager::load_now(std::string_view s) {
    const std::string name = resolve_name(s);
    auto parsed = read(name);
    if (!parsed) return false;
    // Cleared only after a successful read, so a failed call leaves an earlier queued load in
    // place.
    pending_.clear();
    return activate(name, *parsed);
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(std::string_view s) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene_ = resolve_name(s);
    // The whole file is read and parsed here, within the call; only the activation waits for later
    // frames.
    op->parsed_ = read(op->scene_);
    if (!op->parsed_) {
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    // Loading is spread over frames in proportion to the scene's size, so a progress bar
    // has something to show, as it would on a phone.
    op->frames_needed_ = std::max(3, static_cast<int>(op->parsed_->nodes.size() / 40));
    // Replaces an unfinished earlier operation, which then no longer advances or becomes done.
    async_ = op;
    return op;
}

std::vector<std::string> SceneManager::loaded_scenes() const {
    std::vector<std::string> names;
    if (!active_.empty()) names.push_back(active_);
    for (SceneNode* r : world_.roots())
        if (r->kept_across_loads()) {
            names.push_back("DontDestroyOnLoad");
            break;
        }
    return names;
}

void SceneManager::end_of_frame() {
    if (async_) {
        auto op = async_;
        if (op->frames_done_ < op->frames_needed_) ++op->frames_done_;
        // In double, rounded once: 0.9f * 1 / 2 in floats is 0.44999996, not 0.45.
        op->progress_ = static_cast<float>(0.9 * op->frames_done_ / op->frames_needed_);
        if (op->frames_done_ >= op->frames_needed_ && op->allow_activation) {
            // Released before activation, while the local op keeps the object alive, so
            // has_pending_load no longer counts this operation as the scene is built.
            async_.reset();
            op->failed_ = !activate(op->scene_, *op->parsed_);
            op->parsed_.reset();
            op->progress_ = 1;
            op->done_ = true;
            // A name queued by load stays pending until the next end of frame, so the two
            // replacements never share one.
            return;
        }
    }
    if (!pending_.empty()) {
        const std::string name = std::move(pending_);
        // A moved-from string has no guaranteed content. Emptying it here also means a failing
        // load is not retried every frame.
        pending_.clear();
        load_now(name);
    }
}

}  // namespace engine
