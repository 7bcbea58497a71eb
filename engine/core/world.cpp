/*
 * Owns the nodes and drives scripts, tasks and delayed calls, one frame per step_frame call. Nodes
 * sit in slots that handles address by index and generation; scripts belong to their node and are
 * also listed by type, for updates and for physics. Hooks may add or destroy things during a pass,
 * so the update, physics and task loops stop at a count taken beforehand, and node destruction has
 * two stages: mark_destroyed flags a subtree, then flush_destroyed runs the hooks, clears the
 * lists and frees the memory. attach_script only registers a script; run_creation_hooks brings it
 * to life.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>

#include "engine/core/engine_system.h"
#include "engine/core/frame_profile.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"

namespace engine {
namespace {
World* g_current = nullptr;
// Serials and first generations are unique in the process, so a handle or script reference
// kept past its World (a static holder in tests) can never match a node of a later World.
uint64_t g_next_serial = 1;
uint32_t g_next_generation = 1;
constexpr int kMaxPhysicsStepsPerFrame = 16;  // a third of a second of game time

// Keeps the order of what stays, which the order of updates and the "first match" of the type
// lookups depend on.
template <class V, class Pred>
void erase_if_vec(V& v, Pred pred) {
    v.erase(std::remove_if(v.begin(), v.end(), pred), v.end());
}
}  // namespace

World::World()
    : services_(std::make_unique<Services>(*this)), scenes_(std::make_unique<SceneManager>(*this)) {
    // Worlds nest: the destructor makes the former World current again, so they have to go in the
    // reverse order of their making. Services and SceneManager are constructed before this line,
    // while current() still means the former World.
    previous_ = g_current;
    g_current = this;
    slots_.emplace_back();  // slot 0 stays empty so a default NodeRef is null
}

World::~World() {
    // Nodes go first, while systems and services still exist, so that on_disable, on_destroy and
    // node_destroyed can use them.
    for (SceneNode* r : roots()) mark_destroyed(r);
    flush_destroyed();
    for (auto& t : tasks_)
        if (t.handle) t.handle.destroy();
    tasks_.clear();
    systems_.clear();
    // Services go while this World is still the current one: their teardown may ask for it.
    services_.reset();
    g_current = previous_;
}

World& World::current() {
    assert(g_current && "no World exists");
    return *g_current;
}
bool World::exists() {
    return g_current != nullptr;
}

// ---- Nodes -----------------------------------------------------------------------------

SceneNode* World::create_node(std::string name, SceneNode* parent) {
    uint32_t slot;
    if (!free_slots_.empty()) {
        // A reused slot keeps the generation that remove_batch raised when its last node went; a
        // new slot takes the next one of the process. Both skip 0 on wrap-around.
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        slots_.back().generation = g_next_generation++;
        if (g_next_generation == 0) g_next_generation = 1;
    }
    auto node = std::unique_ptr<SceneNode>(new SceneNode(*this, std::move(name)));
    SceneNode* n = node.get();
    n->slot_ = slot;
    n->generation_ = slots_[slot].generation;
    n->serial_ = g_next_serial++;
    // A child joins its parent's scene, and a root joins the active one.
    n->scene_id_ = parent ? parent->scene_id_ : active_scene_id_;
    slots_[slot].node = std::move(node);
    ++live_nodes_;
    n->parent_ = parent;
    if (parent) {
        parent->children_.push_back(n);
    } else {
        roots_.push_back(n);
    }
    // Liveness is copied without hooks, as no script is attached yet.
    n->live_ = parent ? parent->live_ : true;
    link_tag(n);
    return n;
}

SceneNode* World::resolve(const NodeRef& ref) const {
    // A handle made at generation 5 stops resolving once the node is removed, since the slot is
    // then at 6, even if a new node already sits in it.
    if (ref.index_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[ref.index_];
    return s.generation == ref.generation_ ? s.node.get() : nullptr;
}

std::vector<SceneNode*> World::roots() const {
    std::vector<SceneNode*> out;
    // Destroyed roots stay in roots_ until the flush, so they are filtered out here. The result is
    // a copy, which callers can walk while roots_ changes.
    for (SceneNode* r : roots_)
        if (!r->destroyed_) out.push_back(r);
    return out;
}

void World::keep_across_loads(SceneNode* node) {
    if (!node) return;
    // The flag goes on the root because destroy_scene_nodes looks at roots only; the whole tree
    // around the node is kept.
    node->root()->persistent_ = true;
}

void World::destroy(SceneNode* node, double delay) {
    if (!node || node->destroyed_) return;
    if (delay > 0) {
        // The timer holds a handle, not a pointer, because the node may be removed before the
        // delay, counted in game time, is over.
        destroy_timers_.push_back({NodeRef(node), time_.time() + delay});
        return;
    }
    mark_destroyed(node);
}

// Depth-first with an explicit stack, parents before children, so that a hierarchy of any
// depth is safe.
void World::mark_destroyed(SceneNode* node) {
    std::vector<SceneNode*> stack{node};
    while (!stack.empty()) {
        SceneNode* n = stack.back();
        stack.pop_back();
        if (n->destroyed_) continue;
        n->destroyed_ = true;
        // Only flags are set here. live_ stays as it was, so that remove_batch can tell which
        // scripts still need on_disable.
        for (auto& s : n->scripts_) s->destroyed_ = true;
        unlink_tag(n, n->tag_);
        pending_removal_.push_back(n);
        // Children are pushed in reverse so that the first one is popped first: A with children B
        // and C is marked as A, B, C.
        stack.insert(stack.end(), n->children_.rbegin(), n->children_.rend());
    }
}

void World::destroy_script(NodeScript* script) {
    if (!script || script->destroyed_) return;
    // Set before the hooks, so a hook that destroys the same script again returns at once. The
    // object itself stays in its node's list, which keeps loops over that list valid.
    script->destroyed_ = true;
    if (script->live_) set_script_live(script, false);
    // Turning a live script off has already stopped its tasks; this call covers a script that
    // wasn't live.
    stop_all_tasks(script);
    script->on_destroy();
    erase_if_vec(delayed_, [&](const DelayedCall& d) { return d.script == script; });
}

void World::flush_destroyed() {
    // Removal hooks may destroy more nodes: each round removes what the last one destroyed.
    while (!pending_removal_.empty()) {
        auto batch = std::move(pending_removal_);
        // A moved-from vector has no guaranteed content, and the hooks below may add to this one.
        pending_removal_.clear();
        remove_batch(batch);
    }
}

// The order matters: hooks, then systems, then the lists that hold raw pointers, then the memory.
// A script left in an update list, by_type_, delayed_ or tasks_ would dangle once its node's slot
// is reset.
void World::remove_batch(const std::vector<SceneNode*>& batch) {
    // Hooks first, while every node of the batch still exists.
    for (SceneNode* n : batch) {
        for (auto& s : n->scripts_) {
            if (s->live_) {
                // Cleared before the hook, so on_disable can't start new tasks on the script.
                s->live_ = false;
                stop_all_tasks(s.get());
                s->on_disable();
            }
        }
    }
    // on_destroy pairs with on_create: a script whose on_create never ran gets neither. It starts
    // after the whole batch has been disabled.
    for (SceneNode* n : batch)
        for (auto& s : n->scripts_)
            if (s->created_) s->on_destroy();
    for (SceneNode* n : batch) each_system([&](EngineSystem& sys) { sys.node_destroyed(*n); });
    // Drop every index entry of the batch's scripts before their memory goes.
    auto gone = [](NodeScript* s) { return s && s->node_->destroyed_; };
    erase_if_vec(frame_scripts_, gone);
    erase_if_vec(physics_scripts_, gone);
    for (auto& list : by_type_) erase_if_vec(list, gone);
    erase_if_vec(delayed_, [&](const DelayedCall& d) { return d.script->node_->destroyed_; });
    for (auto& t : tasks_) {
        if (t.owner && t.owner->node_->destroyed_) {
            // A coroutine can't be destroyed while it runs, as when a task's own code led here.
            // Its entry stays, marked as cancelled, and resume destroys the frame when the task
            // next suspends or ends.
            if (t.handle && !t.running) t.handle.destroy();
            t.handle = {};
            t.cancelled = true;
            t.owner = nullptr;
        }
    }
    erase_if_vec(tasks_, [](const TaskEntry& t) { return !t.owner && !t.running; });
    // Unlink from the lists that outlive the batch with one pass over each list, so removing
    // many siblings at once stays linear.
    bool roots_stale = false;
    std::vector<SceneNode*> stale_parents;
    for (SceneNode* n : batch) {
        SceneNode* p = n->parent_;
        if (!p) {
            roots_stale = true;
        } else if (!p->destroyed_ && !p->children_stale_) {
            p->children_stale_ = true;
            stale_parents.push_back(p);
        }
    }
    auto destroyed = [](SceneNode* n) { return n->destroyed_; };
    if (roots_stale) erase_if_vec(roots_, destroyed);
    for (SceneNode* p : stale_parents) {
        erase_if_vec(p->children_, destroyed);
        p->children_stale_ = false;
    }
    // Parents come before children in the batch; free in reverse.
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
        SceneNode* n = *it;
        Slot& slot = slots_[n->slot_];
        // Raising the generation makes existing handles to this slot stale before the slot is
        // offered for reuse.
        ++slot.generation;
        if (slot.generation == 0) slot.generation = 1;
        free_slots_.push_back(n->slot_);
        --live_nodes_;
        slot.node.reset();
    }
}

// ---- Liveness ---------------------------------------------------------------------------

// Depth-first with an explicit stack, in the order a recursive walk would take, so that a
// hierarchy of any depth is safe.
void World::update_liveness(SceneNode* node) {
    // The whole subtree takes its new state first, so a hook that runs on a parent (a panel
    // that refreshes its buttons when shown) already sees its children live.
    std::vector<SceneNode*> changed;
    std::vector<SceneNode*> stack{node};
    while (!stack.empty()) {
        SceneNode* n = stack.back();
        stack.pop_back();
        const bool live = n->active_ && (!n->parent_ || n->parent_->live_);
        // A node whose state doesn't change ends the walk there, since its children depend on it
        // only through live_. Hiding a panel thus skips a child that was already inactive, with
        // everything below it.
        if (live == n->live_) continue;
        n->live_ = live;
        changed.push_back(n);
        stack.insert(stack.end(), n->children_.rbegin(), n->children_.rend());
    }
    // Then the hooks, parents first. A hook may change nodes again; each script follows the
    // state its node has when its turn comes, and a script already in that state is skipped.
    for (SceneNode* n : changed) {
        // By index, because a hook may attach a script and make the vector reallocate.
        for (size_t i = 0; i < n->scripts_.size(); ++i) {
            NodeScript* s = n->scripts_[i].get();
            // A script still waiting for on_create gets its on_enable from run_creation_hooks
            // instead.
            if (!s->created_ || s->destroyed_) continue;
            set_script_live(s, n->live_ && s->enabled_);
        }
    }
}

void World::set_script_live(NodeScript* s, bool live) {
    if (s->live_ == live) return;
    // The flag changes before the hook runs: on_enable may start tasks, which need a live script,
    // and a nested call asking for the same state does nothing.
    s->live_ = live;
    if (live) {
        s->on_enable();
    } else {
        // Tasks end before on_disable, and with live_ already false the hook can't start others.
        stop_all_tasks(s);
        s->on_disable();
    }
}

NodeScript* World::attach_script(SceneNode* node, const TypeInfo& type) {
    if (!type.create) {
        log_error("cannot add " + type.name + ": it is an abstract type");
        return nullptr;
    }
    auto script = type.create();
    NodeScript* s = script.get();
    s->node_ = node;
    // Taken from the object, so it is the type the script itself reports; send_id uses it to find
    // methods without a virtual call.
    s->type_ = &s->type();
    s->serial_ = g_next_serial++;
    node->scripts_.push_back(std::move(script));
    register_script(s);
    return s;
}

void World::register_script(NodeScript* s) {
    // A script is listed under its own type and each base, so a search for a base type also finds
    // the scripts derived from it.
    for (const TypeInfo* t = &s->type(); t; t = t->base) {
        if (by_type_.size() <= t->id) by_type_.resize(t->id + 1);
        by_type_[t->id].push_back(s);
    }
    // Each script starts on both lists. The default hooks clear their bit when first called, and
    // the passes then drop the script from that list.
    frame_scripts_.push_back(s);
    physics_scripts_.push_back(s);
}

void World::run_creation_hooks(const std::vector<SceneNode*>& nodes) {
    for (SceneNode* n : nodes) {
        for (size_t i = 0; i < n->scripts_.size(); ++i) {
            NodeScript* s = n->scripts_[i].get();
            if (s->created_ || s->destroyed_) continue;
            // Set before on_create, so a nested run over the same nodes doesn't create the script
            // twice.
            s->created_ = true;
            s->on_create();
            // Checked after on_create, which may have destroyed or disabled the script or
            // deactivated its node. on_enable follows here, before the next script's on_create.
            if (!s->destroyed_ && n->active_in_hierarchy() && s->enabled_) set_script_live(s, true);
        }
    }
}

void World::destroy_scene_nodes(int scene_id) {
    for (SceneNode* r : roots())
        if (!r->persistent_ && (scene_id == 0 || r->scene_id_ == scene_id)) mark_destroyed(r);
    flush_destroyed();
}

// ---- Lookups ----------------------------------------------------------------------------

void World::link_tag(SceneNode* node) {
    // The list runs through the nodes themselves, so linking and unlinking take no search along
    // it. New nodes go to the tail, which makes find_with_tag prefer the one that got its tag
    // first.
    TagList& list = tags_[node->tag_];
    node->tag_prev_ = list.tail;
    node->tag_next_ = nullptr;
    (list.tail ? list.tail->tag_next_ : list.head) = node;
    list.tail = node;
}

void World::unlink_tag(SceneNode* node, const std::string& tag) {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    TagList& list = it->second;
    // Without a predecessor, a node on the list has to be its head. This check makes a second
    // unlink harmless.
    if (list.head != node && !node->tag_prev_) return;  // not on this list
    (node->tag_prev_ ? node->tag_prev_->tag_next_ : list.head) = node->tag_next_;
    (node->tag_next_ ? node->tag_next_->tag_prev_ : list.tail) = node->tag_prev_;
    node->tag_prev_ = node->tag_next_ = nullptr;
}

SceneNode* World::find_with_tag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    // Destroyed nodes need no check, as mark_destroyed has already unlinked them.
    for (SceneNode* n = it->second.head; n; n = n->tag_next_)
        if (n->active_in_hierarchy()) return n;
    return nullptr;
}

std::vector<SceneNode*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<SceneNode*> out;
    auto it = tags_.find(tag);
    if (it == tags_.end()) return out;
    for (SceneNode* n = it->second.head; n; n = n->tag_next_)
        if (n->active_in_hierarchy()) out.push_back(n);
    return out;
}

NodeScript* World::find_script(const TypeInfo& type) const {
    if (type.id >= by_type_.size()) return nullptr;
    // Returns the first one registered. A disabled script on an active node counts as well, since
    // enabled_ isn't looked at.
    for (NodeScript* s : by_type_[type.id])
        if (!s->destroyed_ && s->node_->active_in_hierarchy()) return s;
    return nullptr;
}

std::vector<NodeScript*> World::find_scripts(const TypeInfo& type) const {
    std::vector<NodeScript*> out;
    if (type.id >= by_type_.size()) return out;
    for (NodeScript* s : by_type_[type.id])
        if (!s->destroyed_ && s->node_->active_in_hierarchy()) out.push_back(s);
    return out;
}

SceneNode* World::find_path(std::string_view path) const {
    // One leading slash is dropped, so "/A/B" and "A/B" mean the same path.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return SceneNode::find_path_among(roots_, path);
}

SceneNode* World::find_name(std::string_view name) const {
    // Breadth-first so the shallowest node of that name wins.
    std::vector<SceneNode*> level = roots();
    while (!level.empty()) {
        std::vector<SceneNode*> next;
        for (SceneNode* n : level) {
            // Skipping a destroyed node skips its subtree too. Inactive nodes are still found.
            if (n->destroyed_) continue;
            if (n->name_ == name) return n;
            next.insert(next.end(), n->children_.begin(), n->children_.end());
        }
        level = std::move(next);
    }
    return nullptr;
}

// ---- Messages ---------------------------------------------------------------------------

bool World::send(SceneNode* target, const MessageName& name, const Value& arg, SendMode mode) {
    return send_id(target, name.id(), name.str(), arg, mode);
}

bool World::send_id(SceneNode* target, uint32_t id, std::string_view name, const Value& arg,
                    SendMode mode) {
    // The node has to be active, but its disabled scripts receive the message too. The result says
    // whether some script has the method, not how its call went.
    if (!target || !target->active_in_hierarchy()) return false;
    bool found = false;
    auto& scripts = target->scripts_;
    for (size_t i = 0; i < scripts.size(); ++i) {
        NodeScript* s = scripts[i].get();
        if (s->destroyed_) continue;
        const MethodInfo* m = s->type_->method(id);
        if (!m) continue;
        found = true;
        m->thunk(s, *m, arg, nullptr);
    }
    if (!found && mode == SendMode::Plain)
        log_error("SendMessage " + std::string(name) + " has no receiver!");
    return found;
}

bool World::send(SceneNode* target, std::string_view name, const Value& arg, SendMode mode) {
    return send_id(target, find_interned(name), name, arg, mode);
}

bool World::call(NodeScript* script, const MessageName& method, const Value& arg, json* result,
                 SendMode mode) {
    return call_id(script, method.id(), method.str(), arg, result, mode);
}

bool World::call(NodeScript* script, std::string_view method, const Value& arg, json* result,
                 SendMode mode) {
    return call_id(script, find_interned(method), method, arg, result, mode);
}

bool World::call_id(NodeScript* script, uint32_t id, std::string_view method, const Value& arg,
                    json* result, SendMode mode) {
    // Unlike a message, a direct call reaches one script, whether or not its node is active, and
    // returns what the thunk reports.
    if (!script || script->destroyed_) return false;
    const MethodInfo* m = script->type().method(id);
    if (!m) {
        if (mode == SendMode::Plain)
            log_warning("Call " + std::string(method) + " has no receiver on " +
                        script->type().name + " of " + script->node().name() + "!");
        return false;
    }
    return m->thunk(script, *m, arg, result);
}

// ---- Delayed calls ----------------------------------------------------------------------

void World::schedule(NodeScript* script, uint32_t method_id, double delay) {
    if (!script || script->destroyed_) return;
    // A negative delay counts as 0. The sequence number settles the order of calls that fall due
    // at the same time.
    delayed_.push_back(
        {script, script->serial_, method_id, time_.time() + std::max(0.0, delay), next_seq_++});
}

bool World::is_scheduled(const NodeScript* script, uint32_t method_id) const {
    for (const auto& d : delayed_)
        if (d.script == script && d.method_id == method_id) return true;
    return false;
}

void World::cancel_scheduled(const NodeScript* script, uint32_t method_id) {
    erase_if_vec(delayed_, [&](const DelayedCall& d) {
        return d.script == script && (method_id == 0 || d.method_id == method_id);
    });
}

void World::run_delayed_calls() {
    const uint64_t seq_limit = next_seq_;
    std::vector<DelayedCall> due;
    // Due calls are copied out and erased before the first one runs. A method may therefore
    // schedule itself again, and even with delay 0 the new call waits for the next pass.
    for (const auto& d : delayed_)
        if (d.due <= time_.time() && d.seq < seq_limit) due.push_back(d);
    if (due.empty()) return;
    erase_if_vec(delayed_,
                 [&](const DelayedCall& d) { return d.due <= time_.time() && d.seq < seq_limit; });
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        // By due time, then by order of scheduling: due 0.5 runs before due 1.0, and of two calls
        // due at 1.0 the one scheduled first runs first.
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (const auto& d : due) {
        // A call cancelled or whose script was destroyed by an earlier call is skipped.
        if (d.script->destroyed_) continue;
        const MethodInfo* m = d.script->type().method(d.method_id);
        // A delayed call carries no argument, so a method that takes one is refused.
        if (!m || m->has_param) {
            log_error("Trying to Invoke method: " + d.script->type().name + "." +
                      interned_name(d.method_id) + " couldn't be called.");
            continue;
        }
        m->thunk(d.script, *m, Value{}, nullptr);
    }
}

// ---- Step tasks -------------------------------------------------------------------------

TaskId World::start_task(NodeScript* owner, Task task, uint32_t name_id) {
    // From here on the task entry owns the coroutine, and each path that ends the task has to
    // destroy it.
    Task::Handle h = task.release();
    if (!h) return 0;
    const TaskId id = next_task_++;
    last_task_ = id;
    tasks_.push_back({owner, name_id, id, h});
    // The routine runs up to its first wait inside this call. It may even finish; its id is
    // returned all the same.
    resume(tasks_.size() - 1);
    return id;
}

void World::resume(size_t index) {
    // A copy of the handle, because the task may stop itself while it runs, and removing its node
    // clears the handle in the entry.
    Task::Handle h = tasks_[index].handle;
    tasks_[index].running = true;
    h.promise().wait = Task::promise_type::Wait::None;
    h.resume();
    // The list may have grown while the task ran; find the entry again by its position.
    TaskEntry& e = tasks_[index];
    e.running = false;
    // Covers both a finished routine and one cancelled while it ran. The entry is only marked, so
    // positions stay put until run_tasks sweeps the list.
    if (h.done() || e.cancelled) {
        h.destroy();
        e.handle = {};
        e.cancelled = true;
        e.owner = nullptr;
    }
}

void World::stop_tasks(const NodeScript* owner, uint32_t name_id) {
    for (auto& t : tasks_) {
        if (t.owner != owner || t.cancelled || t.name_id != name_id) continue;
        t.cancelled = true;
        // A task that stops itself is still running, so it is only marked here and resume destroys
        // it. The same holds for stop_task and stop_all_tasks.
        if (!t.running) {
            if (t.handle) t.handle.destroy();
            t.handle = {};
            t.owner = nullptr;
        }
    }
}

void World::stop_task(const NodeScript* owner, TaskId id) {
    for (auto& t : tasks_) {
        if (t.owner != owner || t.id != id || t.cancelled) continue;
        t.cancelled = true;
        if (!t.running) {
            if (t.handle) t.handle.destroy();
            t.handle = {};
            t.owner = nullptr;
        }
    }
}

void World::stop_all_tasks(const NodeScript* owner) {
    for (auto& t : tasks_) {
        if (t.owner != owner || t.cancelled) continue;
        t.cancelled = true;
        if (!t.running) {
            if (t.handle) t.handle.destroy();
            t.handle = {};
            t.owner = nullptr;
        }
    }
}

size_t World::task_count() const {
    size_t n = 0;
    for (const auto& t : tasks_)
        if (!t.cancelled) ++n;
    return n;
}

void World::run_tasks() {
    // Tasks started during this pass lie beyond the count; they have already run up to their first
    // wait.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        TaskEntry& t = tasks_[i];
        if (t.cancelled || !t.handle || t.running) continue;
        const auto& p = t.handle.promise();
        bool ready = false;
        switch (p.wait) {
            case Task::promise_type::Wait::None:
                ready = true;
                break;
            case Task::promise_type::Wait::Frame:
                ready = time_.frame_count() > p.wait_frame;
                break;
            case Task::promise_type::Wait::Seconds:
                ready = time_.frame_count() > p.wait_frame &&
                        time_.time() >= p.wait_start + p.wait_seconds - 1e-9;
                break;
        }
        if (ready) resume(i);
    }
    erase_if_vec(tasks_, [](const TaskEntry& t) { return t.cancelled && !t.running; });
}

// ---- The frame --------------------------------------------------------------------------

void World::add_system(EngineSystem* system) {
    // The pointer is not owned, so a system has to be off this list before it is destroyed.
    systems_.push_back(system);
}
void World::remove_system(EngineSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void World::run_physics() {
    int steps = 0;
    // Takes as many fixed steps as fit and carries the rest over: from 0 to a game time of 0.05,
    // steps end at 0.02 and 0.04, and 0.01 remains.
    while (time_.physics_time_ + Time::kFixedStep <= time_.time_ + 1e-9) {
        if (steps == kMaxPhysicsStepsPerFrame) {
            time_.physics_time_ = time_.time_;  // drop the backlog rather than snowball
            break;
        }
        time_.physics_time_ += Time::kFixedStep;
        ++steps;
        // While this is set, delta_time() returns the fixed step to hooks and systems.
        time_.in_physics_ = true;
        const size_t count = physics_scripts_.size();
        for (size_t i = 0; i < count; ++i) {
            NodeScript* s = physics_scripts_[i];
            // Physics comes before updates in a frame, so a script gets its first physics step in
            // a frame after the one that ran its on_start.
            if (!s || s->destroyed_ || !s->live_ || !s->started_) continue;
            if (!(s->hooks_ & NodeScript::kHookPhysics)) continue;
            s->on_physics_step();
        }
        if (profile_) profile_->lap(FrameProfile::kPhysicsHooks);
        each_system([](EngineSystem& sys) { sys.physics_step(Time::kFixedStep); });
        if (profile_) profile_->lap(FrameProfile::kPhysicsStep);
        time_.in_physics_ = false;
    }
    // Drops scripts whose default hook has cleared the bit. Destroyed ones are left for
    // remove_batch.
    erase_if_vec(physics_scripts_, [](NodeScript* s) {
        return s->started_ && !(s->hooks_ & NodeScript::kHookPhysics) && !s->destroyed_;
    });
}

void World::run_updates() {
    // Scripts attached during the pass get their first update in the next frame.
    const size_t count = frame_scripts_.size();
    bool drop = false;
    for (size_t i = 0; i < count; ++i) {
        NodeScript* s = frame_scripts_[i];
        if (s->destroyed_ || !s->live_) continue;
        const int group = profile_ && profile_->group_of ? profile_->group_of(*s) : 0;
        if (!s->started_) {
            // Set before on_start, so the hook runs once even if it turns the script off and on
            // again.
            s->started_ = true;
            s->on_start();
            // on_start may have destroyed or disabled the script, and then on_update must not
            // follow.
            if (s->destroyed_ || !s->live_) {
                if (profile_) profile_->lap_update(group);
                continue;
            }
        }
        if (s->hooks_ & NodeScript::kHookUpdate) s->on_update();
        if (!(s->hooks_ & NodeScript::kHookUpdate)) drop = true;
        if (profile_) profile_->lap_update(group);
    }
    if (drop) {
        erase_if_vec(frame_scripts_, [](NodeScript* s) {
            return s->started_ && !(s->hooks_ & NodeScript::kHookUpdate) && !s->destroyed_;
        });
    }
}

void World::step_frame(double real_dt) {
    time_.real_delta_ = real_dt;
    time_.real_time_ += real_dt;
    // At time scale 0 game time stands still while frames go on: physics and timed waits pause,
    // but updates and next_frame() tasks continue.
    time_.delta_ = real_dt * time_.scale_;
    time_.time_ += time_.delta_;
    ++time_.frame_;

    if (profile_) profile_->begin_frame();
    each_system([](EngineSystem& sys) { sys.frame_input(); });
    if (profile_) profile_->lap(FrameProfile::kInput);
    run_physics();
    run_updates();
    run_tasks();
    run_delayed_calls();
    if (profile_) profile_->lap(FrameProfile::kTasks);
    each_system([](EngineSystem& sys) { sys.frame_late(); });
    if (profile_) profile_->lap(FrameProfile::kLate);

    if (!destroy_timers_.empty()) {
        // The list is taken out whole, and timers that aren't due yet are put back.
        auto timers = std::move(destroy_timers_);
        destroy_timers_.clear();
        for (auto& t : timers) {
            if (t.due <= time_.time()) {
                if (SceneNode* n = t.node.get()) mark_destroyed(n);
            } else {
                destroy_timers_.push_back(t);
            }
        }
    }
    // Nodes destroyed during the frame are freed here, after the passes over scripts and tasks,
    // and before the scene manager and frame_end do their work.
    flush_destroyed();
    scenes_->end_of_frame();
    each_system([](EngineSystem& sys) { sys.frame_end(); });
    if (profile_) profile_->lap(FrameProfile::kEnd);
}

}  // namespace engine
