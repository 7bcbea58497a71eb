/*
 * Implements changes to a node's place and state in the scene, lookups by path or script type, and
 * the checks behind weak references. Reparenting rewrites the child lists or the World's root list
 * first, then has the World update liveness. Path lookup splits the text into steps and searches
 * them depth-first, and path() writes text in the same form. References hold an identity that is
 * resolved again at each use, so a destroyed target reads as null.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

SceneNode::SceneNode(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

SceneNode::~SceneNode() = default;

void SceneNode::set_tag(std::string tag) {
    if (tag == tag_) return;
    if (destroyed_) {  // off every tag list until it goes
        tag_ = std::move(tag);
        return;
    }
    // Unlinking comes before the assignment because it is given the old tag, while link_tag finds
    // the new one already in the node.
    world_.unlink_tag(this, tag_);
    tag_ = std::move(tag);
    world_.link_tag(this);
}

void SceneNode::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        log_error("layer must be from 0 to 31, got " + std::to_string(layer));
        return;
    }
    layer_ = layer;
    world_.note_transform_change();
}

void SceneNode::set_active(bool active) {
    if (active_ == active || destroyed_) return;
    active_ = active;
    world_.update_liveness(this);
}

void SceneNode::set_parent(SceneNode* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    for (SceneNode* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose is read before the links change, since afterwards it would be worked out from
    // the new parent.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    const glm::vec3 scale = transform_.lossy_scale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        auto& roots = world_.roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        world_.roots_.push_back(this);
    }
    ++structure_version_;
    world_.note_transform_change();
    if (keep_world) {
        transform_.set_position(pos);
        transform_.set_rotation(rot);
        const glm::vec3 ps = parent_ ? parent_->transform_.lossy_scale() : glm::vec3(1);
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. The floor of 1e-6
        // keeps a zero parent scale from dividing by zero.
        transform_.set_local_scale(scale / glm::max(ps, glm::vec3(1e-6f)));
    }
    // Runs last because liveness depends on the new ancestors being active.
    world_.update_liveness(this);
}

SceneNode* SceneNode::find_child(std::string_view name) const {
    for (SceneNode* c : children_)
        if (!c->destroyed_ && c->name_ == name) return c;
    return nullptr;
}

SceneNode* SceneNode::find_descendant(std::string_view path) const {
    if (path.empty()) return const_cast<SceneNode*>(this);
    return find_path_among(children_, path);
}

namespace {

// One step of a path: "Name", or "Name[k]" for the k-th live sibling of that name.
struct PathStep {
    std::string_view whole, name;
    size_t index = 0;  // 0: a plain step
};

// "Text[2]" gives name "Text" and index 2. "Text[]", "Text[x]" and "Text[0]" stay plain steps with
// index 0, matched by their whole text.
PathStep parse_step(std::string_view s) {
    PathStep step{s, s, 0};
    const size_t open = s.rfind('[');
    if (open == std::string_view::npos || s.size() < open + 3 || s.back() != ']') return step;
    const std::string_view digits = s.substr(open + 1, s.size() - open - 2);
    size_t k = 0;
    for (char c : digits) {
        // Testing k before it is multiplied bounds it at 1000000009, so a long run of digits
        // cannot overflow.
        if (c < '0' || c > '9' || k > 100000000) return step;
        k = k * 10 + static_cast<size_t>(c - '0');
    }
    if (k == 0) return step;
    step.name = s.substr(0, open);
    step.index = k;
    return step;
}

bool ends_like_an_index(std::string_view name) {
    return parse_step(name).index != 0;
}

std::vector<SceneNode*> step_candidates(const std::vector<SceneNode*>& nodes,
                                        const PathStep& step) {
    std::vector<SceneNode*> out;
    // The k-th live match is returned alone; with too few matches the search falls through to the
    // literal name.
    if (step.index) {
        size_t seen = 0;
        for (SceneNode* n : nodes)
            if (!n->destroyed() && n->name() == step.name && ++seen == step.index) return {n};
    }
    // A plain step, or a name that only looks indexed ("Slot[3]" with no third "Slot").
    for (SceneNode* n : nodes)
        if (!n->destroyed() && n->name() == step.whole) out.push_back(n);
    return out;
}

}  // namespace

// Backtracks when a candidate leads nowhere: for "a/b" with two nodes named "a", where only the
// second has a child "b", the first is tried and dropped, then the second yields "b".
SceneNode* SceneNode::find_path_among(const std::vector<SceneNode*>& nodes, std::string_view path) {
    std::vector<PathStep> steps;
    while (true) {
        const size_t slash = path.find('/');
        steps.push_back(parse_step(path.substr(0, slash)));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // Depth-first without recursion: a path may be as deep as the hierarchy.
    struct Level {
        std::vector<SceneNode*> candidates;
        size_t next = 0;
    };
    std::vector<Level> stack;
    stack.push_back({step_candidates(nodes, steps[0])});
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.candidates.size()) {
            stack.pop_back();
            continue;
        }
        SceneNode* n = level.candidates[level.next++];
        // The stack holds one level per step, so equal sizes mean that n matches the last step.
        if (stack.size() == steps.size()) return n;
        // The push may reallocate the stack and leave level dangling, so level is fetched again on
        // each pass.
        stack.push_back({step_candidates(n->children_, steps[stack.size()])});
    }
    return nullptr;
}

SceneNode* SceneNode::root() {
    SceneNode* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// Destroyed siblings still in the list are counted, unlike in path(); a node absent from its list
// gives -1.
int SceneNode::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string SceneNode::path() const {
    std::vector<std::string> steps;
    for (const SceneNode* n = this; n; n = n->parent_) {
        const auto& siblings = n->parent_ ? n->parent_->children_ : world_.roots_;
        size_t same = 0, place = 0;
        for (const SceneNode* s : siblings) {
            // Skips destroyed siblings as the lookup does, but still counts n itself, so a
            // destroyed node gets a place of at least 1.
            if (s->name_ != n->name_ || (s->destroyed_ && s != n)) continue;
            ++same;
            if (s == n) place = same;
        }
        // A lone node named "Slot[3]" is written "Slot[3][1]"; left bare, it would be read as the
        // third "Slot".
        const bool indexed = same > 1 || ends_like_an_index(n->name_);
        steps.push_back(indexed ? n->name_ + "[" + std::to_string(place) + "]" : n->name_);
    }
    std::string p;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (!p.empty()) p += '/';
        p += *it;
    }
    return p;
}

NodeScript* SceneNode::get_script(const TypeInfo& type) const {
    for (auto& s : scripts_)
        if (!s->destroyed_ && s->type().is_a(type)) return s.get();
    return nullptr;
}

NodeScript* SceneNode::get_script_in_children(const TypeInfo& type, bool include_inactive) const {
    // Depth-first, pre-order, with an explicit stack so that any depth is safe.
    std::vector<const SceneNode*> stack{this};
    while (!stack.empty()) {
        const SceneNode* n = stack.back();
        stack.pop_back();
        // Skipping a node here also skips its whole subtree, as its children are never pushed.
        if (!include_inactive && !n->active_in_hierarchy()) continue;
        if (NodeScript* s = n->get_script(type)) return s;
        // Children are pushed in reverse so that the first child is popped, and searched, first.
        stack.insert(stack.end(), n->children_.rbegin(), n->children_.rend());
    }
    return nullptr;
}

// Creation hooks run before this returns, and only if attaching gave a script; otherwise the
// caller gets null.
NodeScript* SceneNode::add_script(const TypeInfo& type) {
    NodeScript* s = world_.attach_script(this, type);
    if (s) world_.run_creation_hooks({this});
    return s;
}

std::vector<NodeScript*> SceneNode::scripts() const {
    std::vector<NodeScript*> out;
    for (auto& s : scripts_)
        if (!s->destroyed_) out.push_back(s.get());
    return out;
}

// A null node leaves the generation at 0, which get() reads as empty.
NodeRef::NodeRef(const SceneNode* node) {
    if (node) {
        index_ = node->slot_;
        generation_ = node->generation_;
    }
}

SceneNode* NodeRef::get() const {
    if (generation_ == 0 || !World::exists()) return nullptr;
    return World::current().resolve(*this);
}

ScriptRefBase::ScriptRefBase(const NodeScript* script) {
    if (script) {
        node_ = NodeRef(&script->node());
        script_ = const_cast<NodeScript*>(script);
        serial_ = script->serial();
    }
}

NodeScript* ScriptRefBase::get_base() const {
    SceneNode* n = node_.get();
    if (!n) return nullptr;
    // The stored pointer is only compared until a slot is found to hold it, so a freed script is
    // not touched. The serial then tells the original from a newer script at the same address.
    for (auto& s : n->script_slots())
        if (s.get() == script_)
            return s->serial() == serial_ && !s->destroyed() ? script_ : nullptr;
    return nullptr;
}

}  // namespace engine
