#pragma once
// SceneNode: an object of the running scene. Nodes are owned by the World; scripts and
// other code hold NodeRef handles, which read as empty once the node is gone.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node_ref.h"
#include "engine/core/script.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class SceneNode {
  public:
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;
    ~SceneNode();

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer);

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const { return live_ && !destroyed_; }
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneNode* parent() const { return parent_; }
    // Keeps the world position and rotation unless told otherwise, so reparenting does not move
    // the node on screen.
    void set_parent(SceneNode* parent, bool keep_world = true);
    const std::vector<SceneNode*>& children() const { return children_; }
    SceneNode* find_child(std::string_view name) const;
    // Descendant by a relative path() of child names, "a/b/c" or "a/Text[2]".
    SceneNode* find_descendant(std::string_view path) const;
    // What a path() leads to among `nodes` (siblings, e.g. the roots). A plain step takes the
    // first node of that name the rest of the path leads on from; "Name[k]" takes the k-th.
    static SceneNode* find_path_among(const std::vector<SceneNode*>& nodes, std::string_view path);
    SceneNode* root();
    int sibling_index() const;
    // Names from the scene root joined by "/". A name shared with a live sibling carries its
    // place among them from 1, "HUD/Text[2]", so the path leads back to this node alone.
    std::string path() const;

    template <class T>
    T* get_script() const {
        return static_cast<T*>(get_script(T::static_type()));
    }
    NodeScript* get_script(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> get_scripts() const {
        std::vector<T*> out;
        for (auto& s : scripts_)
            if (!s->destroyed_ && s->type().is_a(T::static_type()))
                out.push_back(static_cast<T*>(s.get()));
        return out;
    }
    // First script of that type on this node or its descendants (live ones only unless
    // include_inactive).
    NodeScript* get_script_in_children(const TypeInfo& type, bool include_inactive = false) const;
    template <class T>
    T* get_script_in_children(bool include_inactive = false) const {
        return static_cast<T*>(get_script_in_children(T::static_type(), include_inactive));
    }
    template <class T>
    T* add_script() {
        return static_cast<T*>(add_script(T::static_type()));
    }
    NodeScript* add_script(const TypeInfo& type);
    std::vector<NodeScript*> scripts() const;
    // Every script, destroyed ones included; indexes stay stable while the node lives.
    const std::vector<std::unique_ptr<NodeScript>>& script_slots() const { return scripts_; }

    bool destroyed() const { return destroyed_; }
    bool kept_across_loads() const { return persistent_; }
    uint64_t serial() const { return serial_; }
    int scene_id() const { return scene_id_; }
    NodeRef ref() const { return NodeRef(this); }
    World& world() const { return world_; }

  private:
    friend class World;
    friend class Transform;
    friend class NodeRef;
    SceneNode(World& world, std::string name);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool live_ = false;  // active with all ancestors active
    bool destroyed_ = false;
    bool persistent_ = false;
    int scene_id_ = 0;
    uint64_t serial_ = 0;
    uint32_t slot_ = 0, generation_ = 0;
    uint64_t structure_version_ = 0;
    Transform transform_;
    SceneNode* parent_ = nullptr;
    std::vector<SceneNode*> children_;
    bool children_stale_ = false;  // holds destroyed children until the end-of-frame removal
    SceneNode* tag_prev_ = nullptr;
    SceneNode* tag_next_ = nullptr;
    std::vector<std::unique_ptr<NodeScript>> scripts_;
};

}  // namespace engine
