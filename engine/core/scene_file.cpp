/*
 * Turns JSON scene and template text into checked ParsedScene data, then builds live nodes from
 * it. Parsing settles keys, ids, parents, field values and load limits up front, and pulls in
 * templates recursively through a shared cache. Building creates the nodes and scripts first, then
 * sets fields, then applies the values an instance puts over its template; creation hooks run
 * last, once for the whole batch. Problems travel inside as Fail and leave the public functions as
 * a LoadError or a log line. Cloning a live node takes another path: it copies the tree and passes
 * the fields through JSON.
 */
#include "engine/core/scene_file.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/paths.h"
#include "engine/core/world_internal.h"

namespace engine {
namespace {

// Deepest JSON nesting accepted; parse_limited measures it on the raw text, before the document is
// built.
constexpr int kMaxDepth = 48;

// Carries a finished message up to the public functions. It does not derive from std::exception,
// so they need a catch clause of its own for it.
struct Fail {
    std::string message;
};

// Builds the prefix of an error message and drops empty parts: "a.json", "door" and "speed" give
// "a.json: node 'door': field 'speed'", while an empty field stops after the node.
std::string where(const std::string& file, const std::string& node, const std::string& field) {
    std::string s = file;
    if (!node.empty()) s += ": node '" + node + "'";
    if (!field.empty()) s += ": field '" + field + "'";
    return s;
}

bool carries_script(const ParsedNode& node, const TypeInfo& type);

// Accepts any id of the file; answers no node, since nothing exists yet.
class IdChecker : public RefResolver {
  public:
    // Keeps a reference to the caller's map, which must outlive the checker.
    explicit IdChecker(const std::map<std::string, const ParsedNode*>& ids) : ids_(ids) {}
    NodeRef resolve_node(const json& v) override {
        // Called only for its exceptions: a value that is not text or names an unknown id ends the
        // check here.
        find(v);
        return {};
    }
    void check_script(const json& v, const TypeInfo& type) override {
        // A reference to a template instance passes when the template's root has the script,
        // because carries_script follows the template.
        if (!carries_script(*find(v), type)) throw FieldError("node has no " + type.name);
    }
    // A field naming a template that cannot be used loads with a warning, so one bad name
    // does not keep a whole level from playing; the script that clones it finds nothing.
    void check_template(const std::string& name) override {
        LoadError e;
        if (!find_template(name, e)) log_warning(field_ + ": " + e.message);
    }
    void set_field(const std::string& where_text) { field_ = where_text; }

  private:
    const ParsedNode* find(const json& v) const {
        if (!v.is_string()) throw FieldError("expected a node id (text), got " + json_kind_name(v));
        auto it = ids_.find(v.get<std::string>());
        if (it == ids_.end())
            throw FieldError("no node with id '" + v.get<std::string>() + "' in this file");
        return it->second;
    }
    const std::map<std::string, const ParsedNode*>& ids_;
    // Place of the value being checked, set by check_fields before each field so that a template
    // warning can say where the name came from.
    std::string field_;
};

// Turns ids into the live nodes of one build. It is used only after that build has created a node
// for each entry, so a reference may name a node further down the file.
class IdResolver : public RefResolver {
  public:
    explicit IdResolver(const std::unordered_map<std::string, SceneNode*>& ids) : ids_(ids) {}
    NodeRef resolve_node(const json& v) override {
        if (!v.is_string()) throw FieldError("expected a node id");
        auto it = ids_.find(v.get<std::string>());
        if (it == ids_.end()) throw FieldError("no node with id '" + v.get<std::string>() + "'");
        return NodeRef(it->second);
    }

  private:
    const std::unordered_map<std::string, SceneNode*>& ids_;
};

// Caps how many scripts of a type, subclasses included, one load may create; the text completes
// the error message.
struct LoadLimit {
    const TypeInfo* type;
    size_t max;
    std::string what;
};

// Position k here pairs with limited_counts[k] of a parsed scene, so entries are changed in place
// or appended and keep their order.
std::vector<LoadLimit>& load_limits() {
    static std::vector<LoadLimit> limits;
    return limits;
}

// Names of the templates being parsed right now, outermost to innermost. find_template uses it
// both to spot a cycle and to measure how deep the recursion is.
std::set<std::string>& templates_in_progress() {
    static std::set<std::string> s;
    return s;
}

// Owns the parsed templates; the pointers find_template returns point into it and last until
// clear_template_cache.
std::map<std::string, std::unique_ptr<ParsedScene>>& template_cache() {
    static std::map<std::string, std::unique_ptr<ParsedScene>> cache;
    return cache;
}

template <class T>
T get_as(const json& node, const char* key, const std::string& file, const std::string& id, T def) {
    // Only a missing key gives the default. A key that is present goes through the codec even when
    // its value is null, and a mismatch becomes a Fail naming file, node and key.
    auto it = node.find(key);
    if (it == node.end()) return def;
    T out = def;
    struct NoRefs : RefResolver {
        NodeRef resolve_node(const json&) override { throw FieldError("not a node reference"); }
    } none;
    try {
        FieldCodec<T>::from_json(*it, out, none);
    } catch (const FieldError& e) {
        throw Fail{where(file, id, key) + ": " + e.what()};
    }
    return out;
}

void check_fields(const std::string& file, const std::string& node_id, const TypeInfo& type,
                  const json& fields, IdChecker& checker) {
    if (!fields.is_object())
        throw Fail{where(file, node_id, "") + ": \"fields\" of " + type.name +
                   " must be an object"};
    // Values are tried on a throwaway script, so a wrong type is reported while parsing and not
    // halfway through a build. Registered setters therefore also run on a script that is attached
    // to no node. A type that cannot be created gets only its field names checked.
    auto scratch = type.create ? type.create() : nullptr;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = type.field(it.key());
        if (!f)
            throw Fail{where(file, node_id, it.key()) + ": " + type.name + " has no such field"};
        if (!scratch) continue;
        checker.set_field(where(file, node_id, it.key()));
        try {
            f->set(*scratch, it.value(), checker);
        } catch (const FieldError& e) {
            throw Fail{where(file, node_id, it.key()) + ": " + e.what()};
        }
    }
}

// The script of `type_name` that node `index` of a template gets, following nested instances
// to their roots.
const ParsedComponent* template_component(const ParsedScene& t, int index,
                                          const std::string& type_name) {
    const ParsedScene* scene = &t;
    // The bound allows the starting node plus one root for each permitted nesting level.
    for (int hops = 0; hops <= kMaxTemplateDepth; ++hops) {
        const ParsedNode& n = scene->nodes[index];
        // Compares the exact type name, so values filed under a base class of the attached script
        // find nothing here; carries_script, in contrast, accepts subclasses.
        for (auto& c : n.components)
            if (c.type->name == type_name) return &c;
        if (n.template_name.empty()) return nullptr;
        LoadError e;
        scene = find_template(n.template_name, e);
        if (!scene) return nullptr;
        // The caller's index counts only in the first scene; from there on a nested instance
        // stands for its template's first node.
        index = 0;
    }
    return nullptr;
}

// Whether the node made for `node` carries a script of `type` once its file's scripts are
// attached (for an instance: its template's root).
bool carries_script(const ParsedNode& node, const TypeInfo& type) {
    const ParsedNode* n = &node;
    for (int hops = 0; hops <= kMaxTemplateDepth; ++hops) {
        // An instance has no components of its own, since parse_document refuses them, so for an
        // instance the answer comes from the template's root.
        for (auto& c : n->components)
            if (c.type->is_a(type)) return true;
        if (n->template_name.empty()) return false;
        LoadError e;
        const ParsedScene* t = find_template(n->template_name, e);
        if (!t) return false;
        // The first node exists because find_template refuses a template without nodes.
        n = &t->nodes[0];
    }
    return false;
}

// Checks {"Type": {field: value}} given for node `index` of template `t`.
void check_type_values(const std::string& file, const std::string& node_label, const ParsedScene& t,
                       int index, const json& values, const char* key, IdChecker& checker) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        const ParsedComponent* target = template_component(t, index, it.key());
        if (!target)
            throw Fail{where(file, node_label, key) + ": the template's node has no " + it.key()};
        check_fields(file, node_label, *target->type, it.value(), checker);
    }
}

ChildOverride parse_override(const std::string& file, const std::string& id, const ParsedScene& t,
                             const std::string& path, const json& values, IdChecker& checker) {
    const std::string label = id + "/" + path;
    if (!values.is_object())
        throw Fail{where(file, label, "children") + ": a child's values must be an object"};
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key() != "position" && it.key() != "euler" && it.key() != "scale" &&
            it.key() != "active" && it.key() != "fields" && it.key() != "comment")
            throw Fail{where(file, label, it.key()) + ": unknown key for a template's child"};
    // Paths of names below the template's root; the root itself has the empty path.
    std::vector<std::string> paths(t.nodes.size());
    // Marks the nodes that descend from the template's first node. Other top-level nodes of the
    // template and their children have no path and cannot be overridden.
    std::vector<bool> under_root(t.nodes.size(), false);
    under_root[0] = true;
    ChildOverride o;
    // Stays -1 until a node matches, which tells a missing path from a found one and exposes a
    // second match.
    o.node = -1;
    o.path = path;
    // One pass is enough because a parent always comes before its children in a parsed scene. Only
    // the template's own entries are visited, so nodes inside a nested instance cannot be reached
    // by path.
    for (size_t k = 1; k < t.nodes.size(); ++k) {
        const int parent = t.nodes[k].parent;
        if (parent < 0 || !under_root[parent]) continue;
        under_root[k] = true;
        // With "arm" below the root and "hand" below "arm", the paths are "arm" and "arm/hand";
        // the root's name is left out.
        paths[k] = (parent == 0 ? "" : paths[parent] + "/") + t.nodes[k].name;
        if (paths[k] != path) continue;
        // Ids are unique but names are not, so two siblings may share a path. That is refused
        // instead of picking one of them.
        if (o.node >= 0)
            throw Fail{where(file, label, "children") + ": more than one node of " + t.file +
                       " has this path"};
        o.node = static_cast<int>(k);
    }
    if (o.node < 0)
        throw Fail{where(file, label, "children") + ": " + t.file + " has no node at this path"};
    // Each value is filled in only when its key is present, so build can tell "not given" from a
    // given default and leaves the template's own value alone.
    if (values.contains("position"))
        o.position = get_as<glm::vec3>(values, "position", file, label, glm::vec3(0));
    if (values.contains("euler"))
        o.euler = get_as<glm::vec3>(values, "euler", file, label, glm::vec3(0));
    if (values.contains("scale"))
        o.scale = get_as<glm::vec3>(values, "scale", file, label, glm::vec3(1));
    if (values.contains("active")) o.active = get_as<bool>(values, "active", file, label, true);
    o.fields = values.contains("fields") ? values["fields"] : json::object();
    if (!o.fields.is_object())
        throw Fail{where(file, label, "fields") + ": must be an object of script types"};
    check_type_values(file, label, t, o.node, o.fields, "fields", checker);
    return o;
}

// Stops at SIZE_MAX instead of wrapping. SIZE_MAX - 1 plus 3 would wrap to 1 and slip under a
// limit; here it stays at the top and is refused.
size_t saturating_add(size_t a, size_t b) {
    return a > SIZE_MAX - b ? SIZE_MAX : a + b;
}

// Adds what node `p` (at `depth` levels, an instance of `t` when given) brings to the
// scene's totals and refuses a scene past any limit.
void add_totals(ParsedScene& scene, const ParsedNode& p, const ParsedScene* t, int depth) {
    const std::string& file = scene.file;
    // The template's total was worked out when it was parsed and includes its nested instances.
    // The instance entry adds nothing itself, because the template's root takes its place.
    scene.node_total = saturating_add(scene.node_total, t ? t->node_total : 1);
    if (scene.node_total > kMaxNodesPerLoad)
        throw Fail{where(file, p.id, "") + ": one load would create more than " +
                   std::to_string(kMaxNodesPerLoad) + " nodes (the limit per load)"};
    // The template's root sits on the entry's own level, hence the minus one: an entry at level 3
    // with a template 4 levels deep reaches 3 + 4 - 1 = 6.
    scene.hierarchy_depth =
        std::max(scene.hierarchy_depth, depth + (t ? t->hierarchy_depth - 1 : 0));
    if (scene.hierarchy_depth > kMaxHierarchyDepth)
        throw Fail{where(file, p.id, "template") + ": the node hierarchy would be deeper than " +
                   std::to_string(kMaxHierarchyDepth) + " levels"};
    if (t) {
        // Using a template costs one level on top of what that template nests itself.
        scene.template_depth = std::max(scene.template_depth, t->template_depth + 1);
        if (scene.template_depth > kMaxTemplateDepth)
            throw Fail{where(file, p.id, "template") + ": templates nest deeper than " +
                       std::to_string(kMaxTemplateDepth) + " levels"};
    }
    const auto& limits = load_limits();
    for (size_t k = 0; k < limits.size() && k < scene.limited_counts.size(); ++k) {
        size_t add = 0;
        if (t) {
            // A template parsed before a limit was added has a shorter list and counts as 0 for
            // that limit.
            add = k < t->limited_counts.size() ? t->limited_counts[k] : 0;
        } else {
            // Subclasses count too, so one script can use up several limits at once.
            for (auto& c : p.components) add += c.type->is_a(*limits[k].type) ? 1 : 0;
        }
        scene.limited_counts[k] = saturating_add(scene.limited_counts[k], add);
        if (scene.limited_counts[k] > limits[k].max)
            throw Fail{where(file, p.id, "") + ": one load would create more than " +
                       std::to_string(limits[k].max) + " " + limits[k].what +
                       " (the limit per load)"};
    }
}

// Works in two passes. The first reads the shape of each node, its id, parent and components; the
// second checks field values, loads the templates and adds up the totals. Throws Fail at the first
// problem, so a scene that is returned has passed each check.
ParsedScene parse_document(const json& doc, const std::string& file) {
    if (!doc.is_object()) throw Fail{file + ": the file must hold a JSON object"};
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "format" && it.key() != "nodes" && it.key() != "comment")
            throw Fail{file + ": unknown key '" + it.key() + "'"};
    // A file without a format is read as format 1.
    if (doc.contains("format") && doc["format"] != 1)
        throw Fail{file + ": unsupported format " + doc["format"].dump()};
    if (!doc.contains("nodes") || !doc["nodes"].is_array())
        throw Fail{file + ": \"nodes\" must be a list"};
    ParsedScene scene;
    scene.file = file;
    // Holds only the entries read so far, which is what forces a parent to stand before its
    // children.
    std::map<std::string, int> index;
    static const std::set<std::string> known = {
        "id",    "name",  "tag",        "layer",    "active", "parent",   "position",
        "euler", "scale", "components", "template", "fields", "children", "comment"};
    const json& nodes = doc["nodes"];
    std::vector<int> depth;  // levels from the file's top, the node itself included
    for (size_t i = 0; i < nodes.size(); ++i) {
        const json& n = nodes[i];
        // Names the entry by position, as in "#3", until its name and id are known.
        const std::string label = "#" + std::to_string(i);
        if (!n.is_object()) throw Fail{where(file, label, "") + ": a node must be an object"};
        ParsedNode p;
        // The order matters because each default comes from the value before it: an entry with
        // only the template "crate" gets the name "crate" and then the id "crate". A second such
        // entry needs an id or name of its own, or it fails as a duplicate.
        p.template_name = get_as<std::string>(n, "template", file, label, "");
        p.name = get_as<std::string>(n, "name", file, label, p.template_name);
        if (p.name.empty()) throw Fail{where(file, label, "name") + ": a node needs a name"};
        p.id = get_as<std::string>(n, "id", file, p.name, p.name);
        for (auto it = n.begin(); it != n.end(); ++it)
            if (!known.count(it.key())) throw Fail{where(file, p.id, it.key()) + ": unknown key"};
        if (index.count(p.id)) throw Fail{where(file, p.id, "id") + ": the id is used twice"};
        p.tag = get_as<std::string>(n, "tag", file, p.id, "Untagged");
        p.layer = get_as<int>(n, "layer", file, p.id, 0);
        if (p.layer < 0 || p.layer > 31)
            throw Fail{where(file, p.id, "layer") + ": must be 0 to 31"};
        p.active = get_as<bool>(n, "active", file, p.id, true);
        p.position = get_as<glm::vec3>(n, "position", file, p.id, glm::vec3(0));
        p.euler = get_as<glm::vec3>(n, "euler", file, p.id, glm::vec3(0));
        p.scale = get_as<glm::vec3>(n, "scale", file, p.id, glm::vec3(1));
        // An explicit null parent means the same as none: the node is a top-level one.
        if (n.contains("parent") && !n["parent"].is_null()) {
            const std::string parent = get_as<std::string>(n, "parent", file, p.id, "");
            auto it = index.find(parent);
            if (it == index.end())
                throw Fail{where(file, p.id, "parent") + ": no earlier node with id '" + parent +
                           "'"};
            p.parent = it->second;
        }
        // Top-level nodes are level 1 and a child is one more than its parent. What a template
        // adds below an instance is counted later, in add_totals.
        depth.push_back(p.parent < 0 ? 1 : depth[p.parent] + 1);
        if (depth.back() > kMaxHierarchyDepth)
            throw Fail{where(file, p.id, "parent") + ": the node hierarchy is deeper than " +
                       std::to_string(kMaxHierarchyDepth) + " levels"};
        if (n.contains("components")) {
            if (!p.template_name.empty())
                throw Fail{where(file, p.id, "components") +
                           ": a template instance sets values with \"fields\""};
            const json& comps = n["components"];
            if (!comps.is_array()) throw Fail{where(file, p.id, "components") + ": must be a list"};
            for (const json& c : comps) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    throw Fail{where(file, p.id, "components") +
                               ": each component needs a \"type\" text"};
                for (auto it = c.begin(); it != c.end(); ++it)
                    if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                        throw Fail{where(file, p.id, it.key()) + ": unknown component key"};
                ParsedComponent pc;
                const std::string type = c["type"].get<std::string>();
                pc.type = find_type(type);
                if (!pc.type)
                    throw Fail{where(file, p.id, "") + ": unknown script type '" + type + "'"};
                // Abstract types are registered without a create function and serve only as bases.
                if (!pc.type->create)
                    throw Fail{where(file, p.id, "") + ": '" + type + "' cannot be placed"};
                pc.enabled = get_as<bool>(c, "enabled", file, p.id, true);
                // That this is an object, and that its fields exist, is checked in the second pass
                // by check_fields.
                pc.fields = c.contains("fields") ? c["fields"] : json::object();
                p.components.push_back(std::move(pc));
            }
        }
        if (n.contains("fields")) {
            if (p.template_name.empty())
                throw Fail{where(file, p.id, "fields") +
                           ": only template instances take \"fields\""};
            p.template_fields = n["fields"];
            if (!p.template_fields.is_object())
                throw Fail{where(file, p.id, "fields") + ": must be an object of script types"};
        }
        if (n.contains("children") && p.template_name.empty())
            throw Fail{where(file, p.id, "children") +
                       ": only template instances take \"children\""};
        // Entered after the parent lookup, so a node naming itself as parent is refused as well.
        index[p.id] = static_cast<int>(i);
        scene.nodes.push_back(std::move(p));
    }
    // Values are checked once every id is known, so references may point forward.
    std::map<std::string, const ParsedNode*> ids;
    // The pointers go into scene.nodes, so they may be taken only now that the vector has stopped
    // growing.
    for (auto& p : scene.nodes) ids[p.id] = &p;
    IdChecker checker(ids);
    // One counter per limit, in the order of load_limits; add_totals relies on the match.
    scene.limited_counts.assign(load_limits().size(), 0);
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        ParsedNode& p = scene.nodes[i];
        for (auto& c : p.components) check_fields(file, p.id, *c.type, c.fields, checker);
        if (p.template_name.empty()) {
            add_totals(scene, p, nullptr, depth[i]);
            continue;
        }
        LoadError e;
        const ParsedScene* t = find_template(p.template_name, e);
        if (!t) throw Fail{where(file, p.id, "template") + ": " + e.message};
        if (t->nodes.empty()) throw Fail{where(file, p.id, "template") + ": the template is empty"};
        add_totals(scene, p, t, depth[i]);
        check_type_values(file, p.id, *t, 0, p.template_fields, "fields", checker);
        // The conditional makes a copy, or an empty object, that the const reference keeps alive
        // for the loop below.
        const json& children =
            nodes[i].contains("children") ? nodes[i]["children"] : json::object();
        if (!children.is_object())
            throw Fail{where(file, p.id, "children") + ": must be an object of child paths"};
        for (auto it = children.begin(); it != children.end(); ++it)
            p.child_overrides.push_back(
                parse_override(file, p.id, *t, it.key(), it.value(), checker));
    }
    return scene;
}

json parse_limited(const std::string& text, const std::string& file) {
    // Size and nesting are refused on the raw text, before memory is spent on a document tree.
    if (text.size() > file_cap::scene) throw Fail{file + ": the file is larger than 16 MiB"};
    if (json_nesting_depth(text) > kMaxDepth)
        throw Fail{file + ": nesting deeper than " + std::to_string(kMaxDepth)};
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        throw Fail{file + ": not valid JSON (" + e.what() + ")"};
    }
}

}  // namespace

// Here the internal exceptions end: on failure the result is empty and the error holds the
// message; on success the error is left untouched. Parsing creates no nodes, though it may load
// templates into the cache.
std::optional<ParsedScene> parse_scene_text(const std::string& text, const std::string& file_name,
                                            LoadError& error) {
    try {
        return parse_document(parse_limited(text, file_name), file_name);
    } catch (const Fail& f) {
        error.message = f.message;
    } catch (const std::exception& e) {
        error.message = file_name + ": " + e.what();
    }
    return std::nullopt;
}

std::optional<ParsedScene> parse_scene_file(const std::filesystem::path& file, LoadError& error) {
    return parse_scene_read(read_file(file, file_cap::scene), error);
}

// Entry for text that has already been read, as find_template does, so that it can tell a missing
// file from a faulty one first.
std::optional<ParsedScene> parse_scene_read(const FileText& file, LoadError& error) {
    if (!file.ok()) {
        error.message = file.message();
        return std::nullopt;
    }
    return parse_scene_text(file.text, file.shown_name(), error);
}

// Returns the cached template or reads and parses it, null with a message on failure. Parsing a
// template calls back here for the templates it uses, so they are cached before it is. Failures
// are not cached: a bad template is read again on the next call. The cache keeps ownership of the
// result.
const ParsedScene* find_template(const std::string& name, LoadError& error) {
    auto& cache = template_cache();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second.get();
    // Checked before the name becomes part of a path, so a name with a ".." step never reaches the
    // file reader.
    if (!is_confined_name(name)) {
        error.message = "bad template name '" + name + "': it must stay inside content/templates";
        return nullptr;
    }
    const FileText file = read_content_file("templates/" + name + ".json", file_cap::scene);
    if (file.missing()) {
        error.message = "no template named '" + name + "'";
        return nullptr;
    }
    auto& busy = templates_in_progress();
    // If a uses b and b uses a, parsing a marks a, then b, and the second request for a ends here.
    // The cache cannot answer it earlier, since a template is stored only once it is complete.
    if (busy.count(name)) {
        error.message = "template '" + name + "' contains itself";
        return nullptr;
    }
    // Each level of nesting is a level of recursion here: stop before the stack runs out.
    if (busy.size() >= static_cast<size_t>(kMaxTemplateDepth)) {
        error.message = "template '" + name + "': templates nest deeper than " +
                        std::to_string(kMaxTemplateDepth) + " levels";
        return nullptr;
    }
    busy.insert(name);
    auto parsed = parse_scene_read(file, error);
    // Parsing reports its errors through the result, so this runs after a failure too and the name
    // can be tried again later.
    busy.erase(name);
    if (!parsed) return nullptr;
    // Other code here reads the first node of a template without asking, and relies on this
    // refusal.
    if (parsed->nodes.empty()) {
        error.message = file.shown_name() + ": a template needs at least one node";
        return nullptr;
    }
    auto& slot = cache[name];
    slot = std::make_unique<ParsedScene>(std::move(*parsed));
    return slot.get();
}

// Pointers obtained from find_template dangle after this, and the next lookup reads the file
// again.
void clear_template_cache() {
    template_cache().clear();
}

// Calling it again for the same type replaces the limit and keeps its position. Limits are applied
// while parsing, so scenes and templates parsed earlier are not measured against a new one.
void limit_per_load(const TypeInfo& type, size_t max, std::string what) {
    for (LoadLimit& l : load_limits())
        if (l.type == &type) {
            l.max = max;
            l.what = std::move(what);
            return;
        }
    load_limits().push_back({&type, max, std::move(what)});
}

namespace {

void set_type_values(SceneNode* node, const json& values, RefResolver& resolver,
                     const std::string& file, const std::string& node_label) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        const TypeInfo* type = find_type(it.key());
        NodeScript* s = type ? node->get_script(*type) : nullptr;
        // Values for a script the node does not have are passed over.
        if (!s) continue;
        for (auto f = it.value().begin(); f != it.value().end(); ++f) {
            try {
                // The field name was looked up on the type while parsing, so it is expected to be
                // found here.
                type->field(f.key())->set(*s, f.value(), resolver);
            } catch (const FieldError& e) {
                throw Fail{where(file, node_label, f.key()) + ": " + e.what()};
            }
        }
    }
}

// Creates nodes and scripts and sets fields; hooks run later for the whole batch. Returns
// the node made for each entry of the file (an instance's template root for an instance).
std::vector<SceneNode*> build(World& world, const ParsedScene& scene, SceneNode* parent,
                              std::vector<SceneNode*>& all) {
    // Entry i of the file matches created[i], and for an instance instances[i] holds the nodes of
    // its template's entries. The caller's list gathers each new node, nested ones included, for
    // the creation hooks or for undoing a failed load.
    std::vector<SceneNode*> created(scene.nodes.size(), nullptr);
    std::vector<std::vector<SceneNode*>> instances(scene.nodes.size());
    std::unordered_map<std::string, SceneNode*> ids;
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        const ParsedNode& p = scene.nodes[i];
        // The parent was made in an earlier round, since files list parents first. Top-level nodes
        // go below the node the caller passed, if any.
        SceneNode* under = p.parent >= 0 ? created[p.parent] : parent;
        SceneNode* n = nullptr;
        if (!p.template_name.empty()) {
            LoadError e;
            const ParsedScene* t = find_template(p.template_name, e);
            if (!t) throw Fail{e.message};
            // The recursion finishes the template completely, its own references included, before
            // values of this file are laid over it.
            instances[i] = build(world, *t, under, all);
            if (instances[i].empty())
                throw Fail{where(scene.file, p.id, "template") + ": the template is empty"};
            n = instances[i].front();
            n->set_name(p.name);
            // For an instance a default value counts as not given: with a template root on layer
            // 8, an entry with layer 0 leaves it on 8, while layer 5 replaces it.
            if (p.tag != "Untagged") n->set_tag(p.tag);
            if (p.layer != 0) n->set_layer(p.layer);
            for (const ChildOverride& o : p.child_overrides) {
                // The template may have been read again since this file was checked.
                if (static_cast<size_t>(o.node) >= instances[i].size())
                    throw Fail{where(scene.file, p.id, "children") + ": " + t->file +
                               " has changed since the file was read"};
                SceneNode* c = instances[i][o.node];
                // These are local values that replace the template's; what the override leaves out
                // stays as the template set it.
                if (o.position) c->transform().set_local_position(*o.position);
                if (o.euler) c->transform().set_local_euler(*o.euler);
                if (o.scale) c->transform().set_local_scale(*o.scale);
                if (o.active) c->set_active(*o.active);
            }
        } else {
            n = world.create_node(p.name, under);
            all.push_back(n);
            n->set_tag(p.tag);
            n->set_layer(p.layer);
        }
        // Only ever switches off, so an instance of a template with an inactive root stays
        // inactive even when the entry says active.
        if (!p.active) n->set_active(false);
        auto& tr = n->transform();
        // The pose follows the same rule as tag and layer. A template root of scale 2 keeps it
        // under an entry with scale 1, and an entry with scale 3 sets 3, not 6.
        if (p.template_name.empty() || p.position != glm::vec3(0))
            tr.set_local_position(p.position);
        if (p.template_name.empty() || p.euler != glm::vec3(0)) tr.set_local_euler(p.euler);
        if (p.template_name.empty() || p.scale != glm::vec3(1)) tr.set_local_scale(p.scale);
        for (auto& c : p.components) {
            NodeScript* s = internals(world).attach_script(n, *c.type);
            s->set_enabled(c.enabled);
        }
        created[i] = n;
        // For an instance the id stands for the template's root node.
        ids[p.id] = n;
    }
    // Field values wait for this second loop because a reference may name any node of the file,
    // and the id table is complete only now.
    IdResolver resolver(ids);
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        const ParsedNode& p = scene.nodes[i];
        const auto& slots = created[i]->script_slots();
        // The scripts this file attached are the last ones of the node.
        const size_t first = slots.size() - p.components.size();
        // With three slots and two components, first is 1, and component k belongs to slot 1 + k.
        // Instances have no components and skip this loop.
        for (size_t k = 0; k < p.components.size(); ++k) {
            const json& fields = p.components[k].fields;
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                try {
                    p.components[k].type->field(it.key())->set(*slots[first + k], it.value(),
                                                               resolver);
                } catch (const FieldError& e) {
                    throw Fail{where(scene.file, p.id, it.key()) + ": " + e.what()};
                }
            }
        }
    }
    // Values an instance gives the scripts of its template's nodes, over the template's own.
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        const ParsedNode& p = scene.nodes[i];
        if (p.template_name.empty()) continue;
        // References in these values are looked up among the ids of this file, not those of the
        // template.
        set_type_values(created[i], p.template_fields, resolver, scene.file, p.id);
        for (const ChildOverride& o : p.child_overrides)
            set_type_values(instances[i][o.node], o.fields, resolver, scene.file,
                            p.id + "/" + o.path);
    }
    return created;
}

std::vector<SceneNode*> roots_of(const ParsedScene& scene, const std::vector<SceneNode*>& created) {
    std::vector<SceneNode*> roots;
    for (size_t i = 0; i < scene.nodes.size(); ++i)
        if (scene.nodes[i].parent < 0) roots.push_back(created[i]);
    return roots;
}

// Refuses a scene whose nodes would sit too deep below `parent`.
void check_room_below(const SceneNode* parent, const ParsedScene& scene) {
    // Counts the parent and its ancestors: a parent that has one ancestor gives 2, and a scene 3
    // levels deep then reaches level 5. Without a parent the count is 0.
    int depth = 0;
    for (const SceneNode* n = parent; n; n = n->parent()) ++depth;
    if (depth + scene.hierarchy_depth > kMaxHierarchyDepth)
        throw Fail{scene.file + ": placed " + std::to_string(depth) +
                   " levels deep, the node hierarchy would be deeper than " +
                   std::to_string(kMaxHierarchyDepth) + " levels"};
}

}  // namespace

// Builds the whole scene below the parent and returns its top-level nodes, or nothing with a
// message when any step fails. The room below the parent is checked first, before a node exists.
std::optional<std::vector<SceneNode*>> instantiate_scene(World& world, const ParsedScene& scene,
                                                         SceneNode* parent, LoadError& error) {
    std::vector<SceneNode*> all;
    try {
        check_room_below(parent, scene);
        std::vector<SceneNode*> roots = roots_of(scene, build(world, scene, parent, all));
        // Hooks start only when all nodes exist and all fields are set, so a script can use its
        // references from its first hook on.
        internals(world).run_creation_hooks(all);
        return roots;
    } catch (const Fail& f) {
        error.message = f.message;
    } catch (const std::exception& e) {
        error.message = scene.file + ": " + e.what();
    }
    // The list also holds nodes made by nested templates, so a failure deep inside an instance
    // undoes the entire load.
    for (SceneNode* n : all) world.destroy(n);
    internals(world).flush_destroyed();
    return std::nullopt;
}

SceneNode* instantiate(const TemplateRef& tmpl, SceneNode* parent) {
    LoadError e;
    const ParsedScene* t = find_template(tmpl.name, e);
    if (!t) {
        log_error("cannot clone template: " + e.message);
        return nullptr;
    }
    auto roots = instantiate_scene(World::current(), *t, parent, e);
    if (!roots || roots->empty()) {
        log_error("cannot clone template: " + e.message);
        return nullptr;
    }
    // Only the first top-level node is returned; a template with several creates the others too,
    // below the same parent.
    return roots->front();
}

SceneNode* instantiate(const TemplateRef& tmpl, const glm::vec3& position,
                       const glm::quat& rotation, SceneNode* parent) {
    // Placed before its scripts are created, so creation hooks see the final pose.
    LoadError e;
    const ParsedScene* t = find_template(tmpl.name, e);
    if (!t) {
        log_error("cannot clone template: " + e.message);
        return nullptr;
    }
    // The change below goes to a private copy, so the cached template stays as it was read.
    ParsedScene placed = *t;
    placed.nodes[0].parent = -1;
    World& w = World::current();
    std::vector<SceneNode*> all;
    try {
        check_room_below(parent, placed);
        SceneNode* root = build(w, placed, parent, all).front();
        // Replaces the position and rotation the template's root came with; its scale is kept.
        root->transform().set_position(position);
        root->transform().set_rotation(rotation);
        internals(w).run_creation_hooks(all);
        return root;
    } catch (const Fail& f) {
        log_error("cannot clone template: " + f.message);
    }
    for (SceneNode* n : all) w.destroy(n);
    internals(w).flush_destroyed();
    return nullptr;
}

namespace {
// Redirects references while a tree is cloned. A reference to a node inside the copied tree leads
// to that node's copy, and one to a node outside keeps pointing at the original: a turret's link
// to its own barrel moves to the new barrel, its link to the player does not change.
class CloneResolver : public RefResolver {
  public:
    CloneResolver(World& w, const std::unordered_map<SceneNode*, SceneNode*>& map)
        : w_(w), map_(map) {}
    NodeRef resolve_node(const json& v) override {
        // Takes the path either as plain text or under "node" in an object; anything else becomes
        // an empty reference.
        const json& p = v.is_object() && v.contains("node") ? v["node"] : v;
        if (!p.is_string()) return {};
        SceneNode* original = w_.find_path(p.get<std::string>());
        auto it = map_.find(original);
        return NodeRef(it == map_.end() ? original : it->second);
    }

  private:
    World& w_;
    const std::unordered_map<SceneNode*, SceneNode*>& map_;
};

// Copies nodes, parents before children, and records each pair in the map. Scripts are attached in
// the source's order but their fields are left for clone_node, which needs the finished map to
// redirect references.
void copy_tree(World& w, SceneNode* src, SceneNode* parent, std::vector<SceneNode*>& all,
               std::unordered_map<SceneNode*, SceneNode*>& map) {
    SceneNode* n = w.create_node(src->name(), parent);
    all.push_back(n);
    map[src] = n;
    n->set_tag(src->tag());
    n->set_layer(src->layer());
    if (!src->active_self()) n->set_active(false);
    n->transform().set_local_position(src->transform().local_position());
    n->transform().set_local_rotation(src->transform().local_rotation());
    n->transform().set_local_scale(src->transform().local_scale());
    for (NodeScript* s : src->scripts())
        internals(w).attach_script(n, s->type())->set_enabled(s->enabled());
    // Children already marked as destroyed are left out of the copy.
    for (SceneNode* c : src->children())
        if (!c->destroyed()) copy_tree(w, c, n, all, map);
}
}  // namespace

// Clones a live node with its children: copy the tree, carry the fields over, place the root, then
// run the hooks. The given pose replaces the original's, while its scale is kept. A null original
// gives null.
SceneNode* clone_node(SceneNode* original, const glm::vec3& position, const glm::quat& rotation,
                      SceneNode* parent) {
    if (!original) return nullptr;
    World& w = World::current();
    std::vector<SceneNode*> all;
    std::unordered_map<SceneNode*, SceneNode*> map;
    copy_tree(w, original, parent, all, map);
    CloneResolver resolver(w, map);
    // The map has no fixed order, which does no harm because all the copies already exist.
    for (auto& [src, dst] : map) {
        auto from = src->scripts();
        auto to = dst->scripts();
        // Scripts are paired by position, and the loop ends with the shorter list.
        for (size_t i = 0; i < from.size() && i < to.size(); ++i)
            for (auto& f : from[i]->type().fields) {
                // A field whose value cannot be set back is passed over, so the remaining fields
                // are still copied.
                try {
                    f.set(*to[i], f.get(*from[i]), resolver);
                } catch (const FieldError&) {
                }
            }
    }
    SceneNode* root = map[original];
    root->transform().set_position(position);
    root->transform().set_rotation(rotation);
    internals(w).run_creation_hooks(all);
    return root;
}

}  // namespace engine
