#pragma once
// Scene and template files: JSON documents under content/.
//
// {
//   "format": 1,
//   "nodes": [
//     {"id": "gui", "name": "GameGUI", "tag": "ingamegui", "layer": 5, "active": true,
//      "position": [0,0,0], "euler": [0,0,0], "scale": [1,1,1],
//      "components": [{"type": "InGameGUI", "enabled": true, "fields": {"score_text": "score"}}]},
//     {"id": "score", "parent": "gui", "name": "Score", "components": [...]},
//     {"template": "ring_board", "parent": "gui", "name": "Board 1", "position": [0,1,20],
//      "fields": {"target_controller": {"points": 8}},
//      "children": {"Rings/Inner": {"scale": [2,2,1], "active": false,
//                                   "fields": {"MeshRenderer": {"color": [1,0,0]}}}}}
//   ]
// }
//
// Nodes come in file order and name their parent by id (a parent comes before its
// children). "id" defaults to the name and must be unique in the file. Node-reference
// fields give an id of the same file (or null). A template node clones another file;
// "fields" there sets values of scripts on the template's root, by type name, and
// "children" sets the pose, the active flag and script values of the template's own nodes,
// by their path of names below the root (a template nested inside is reached at its root,
// not below it). An instance's tag, layer and pose replace the template root's when they
// differ from the defaults. Values given by an instance refer to ids of the instance's file.
// A template file has the same form; its first node is its root.
//
// Enum fields take a value's name or its number. Loads are bounded: templates nest at most
// kMaxTemplateDepth deep, one load creates at most kMaxNodesPerLoad nodes, and the node
// hierarchy is at most kMaxHierarchyDepth levels deep; subsystems add limits of their own
// with limit_per_load.
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/file_reader.h"

namespace engine {

inline constexpr int kMaxTemplateDepth = 16;
inline constexpr size_t kMaxNodesPerLoad = 500000;
inline constexpr int kMaxHierarchyDepth = 128;

class SceneNode;
class World;
struct TypeInfo;

struct LoadError {
    std::string message;  // names file, node and field
};

struct ParsedComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    json fields;  // object
};

// What a template instance changes on one of the template's nodes.
struct ChildOverride {
    int node = 0;  // index into the template's nodes
    std::string path;
    std::optional<glm::vec3> position, euler, scale;
    std::optional<bool> active;
    json fields;  // {"Type": {field: value}}
};

struct ParsedNode {
    std::string id, name, tag = "Untagged";
    int layer = 0;
    bool active = true;
    int parent = -1;  // index into nodes
    glm::vec3 position{0}, euler{0}, scale{1};
    std::vector<ParsedComponent> components;
    std::string template_name;  // a template instance when set
    json template_fields;       // {"Type": {field: value}} for the template root's scripts
    std::vector<ChildOverride> child_overrides;
};

struct ParsedScene {
    std::string file;  // for messages
    std::vector<ParsedNode> nodes;
    // With templates expanded: the nodes one instantiation creates, the levels of its deepest
    // node, how deep its templates nest (0: none), and the scripts under each limit_per_load.
    size_t node_total = 0;
    int hierarchy_depth = 0;
    int template_depth = 0;
    std::vector<size_t> limited_counts;
};

// At most `max` scripts of `type` (or of types derived from it) in one load. For subsystems
// whose cost grows badly with the number of their components; `what` names them in the message.
void limit_per_load(const TypeInfo& type, size_t max, std::string what);

// Reads and checks a file: syntax, structure, known types and fields, value types and
// node ids. Depth and size are limited so no input can exhaust the stack or memory.
std::optional<ParsedScene> parse_scene_file(const std::filesystem::path& file, LoadError& error);
// The same for a file already read (or refused) by the file reader.
std::optional<ParsedScene> parse_scene_read(const FileText& file, LoadError& error);
std::optional<ParsedScene> parse_scene_text(const std::string& text, const std::string& file_name,
                                            LoadError& error);

// Creates the nodes of a parsed file, sets their fields and runs their creation hooks.
// Returns the roots created, or nothing (and no node left behind) on error.
std::optional<std::vector<SceneNode*>> instantiate_scene(World& world, const ParsedScene& scene,
                                                         SceneNode* parent, LoadError& error);

// Templates by name: content/templates/<name>.json, parsed once and cached.
const ParsedScene* find_template(const std::string& name, LoadError& error);
void clear_template_cache();

// Clones a template; logs the error and returns null when it cannot.
SceneNode* instantiate(const TemplateRef& tmpl, const glm::vec3& position,
                       const glm::quat& rotation, SceneNode* parent = nullptr);
SceneNode* instantiate(const TemplateRef& tmpl, SceneNode* parent = nullptr);

// Clones a live node and its subtree with their scripts and field values (references
// within the subtree point into the copy, so a clone is wired to itself, not its original).
SceneNode* clone_node(SceneNode* original, const glm::vec3& position, const glm::quat& rotation,
                      SceneNode* parent = nullptr);

}  // namespace engine
