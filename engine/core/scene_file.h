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
//      "fields": {"target_controller": {"points": 8}}}
//   ]
// }
//
// Nodes come in file order and name their parent by id (a parent comes before its
// children). "id" defaults to the name and must be unique in the file. Node-reference
// fields give an id of the same file (or null). A template node clones another file;
// "fields" there sets values of scripts on the template's root, by type name.
// A template file has the same form; its first node is its root.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/codec.h"

namespace engine {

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

struct ParsedNode {
    std::string id, name, tag = "Untagged";
    int layer = 0;
    bool active = true;
    int parent = -1;  // index into nodes
    glm::vec3 position{0}, euler{0}, scale{1};
    std::vector<ParsedComponent> components;
    std::string template_name;  // a template instance when set
    json template_fields;       // {"Type": {field: value}} for the template root's scripts
};

struct ParsedScene {
    std::string file;  // for messages
    std::vector<ParsedNode> nodes;
};

// Reads and checks a file: syntax, structure, known types and fields, value types and
// node ids. Depth and size are limited so no input can exhaust the stack or memory.
std::optional<ParsedScene> parse_scene_file(const std::filesystem::path& file, LoadError& error);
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
SceneNode* instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                       SceneNode* parent = nullptr);
SceneNode* instantiate(const TemplateRef& tmpl, SceneNode* parent = nullptr);

// Clones a live node and its subtree with their scripts and field values (references
// within the subtree point into the copy, so a clone is wired to itself, not its original).
SceneNode* clone_node(SceneNode* original, const glm::vec3& position, const glm::quat& rotation,
                      SceneNode* parent = nullptr);

}  // namespace engine
