/*
 * Gives a script its own view of the World: nearly every method here forwards to the World of its
 * node, passing this script as the owner. Methods are therefore usable only once attach_script has
 * set node_. Delayed calls and tasks are keyed by script and interned method name, and the World
 * keeps both lists.
 */
#include "engine/core/script.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"

namespace engine {

const TypeInfo& NodeScript::static_type() {
    static TypeInfo* type = [] {
        TypeInfo& t = detail::new_type("NodeScript", nullptr);
        // The members have to be registered between new_type and finish_type.
        Registrar<NodeScript> r(t);
        reflect(r);
        detail::finish_type(t);
        return &t;
    }();
    return *type;
}

// Through set_enabled, so a scene file, the driver and code all run the same hooks.
void NodeScript::reflect(Registrar<NodeScript>& r) {
    r.property("enabled", &NodeScript::enabled, &NodeScript::set_enabled);
}

namespace {
// Registers the type during static initialization instead of at its first use.
[[maybe_unused]] const bool registered_NodeScript = (NodeScript::static_type(), true);
}

Transform& NodeScript::transform() const {
    return node_->transform();
}

void NodeScript::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before on_create has run, only the flag is stored; run_creation_hooks reads it later. An
    // enabled script on an inactive node stays not live.
    if (created_ && !destroyed_)
        node_->world().set_script_live(this, enabled && node_->active_in_hierarchy());
}

void NodeScript::invoke(std::string_view method, double delay) {
    node_->world().schedule(this, intern_name(method), delay);
}

bool NodeScript::is_invoking(std::string_view method) const {
    return node_->world().is_scheduled(this, intern_name(method));
}

void NodeScript::cancel_invoke(std::string_view method) {
    node_->world().cancel_scheduled(this, intern_name(method));
}

void NodeScript::cancel_all_invokes() {
    // Method id 0 matches every delayed call of this script.
    node_->world().cancel_scheduled(this, 0);
}

TaskId NodeScript::start_task(std::string_view routine) {
    if (!live_) {
        log_error("Coroutine '" + std::string(routine) +
                  "' couldn't be started because the script is not active");
        return 0;
    }
    const MethodInfo* m = type().method(routine);
    if (!m || !m->routine) {
        log_error("Coroutine '" + std::string(routine) + "' couldn't be started!");
        return 0;
    }
    if (m->has_param) {
        log_error("Coroutine '" + std::string(routine) + "' needs an argument");
        return 0;
    }
    World& w = node_->world();
    // The thunk hands back no id here, so the World's last task id is compared: if it was 7 and is
    // still 7, nothing started and the result is 0.
    const TaskId before = w.last_started_task();
    m->thunk(this, *m, Value{}, nullptr);
    const TaskId started = w.last_started_task();
    return started != before ? started : 0;
}

TaskId NodeScript::start_task_value(Task task, uint32_t name_id) {
    // A refused task is destroyed with the parameter, before any of its body has run.
    if (!live_) {
        log_error("Coroutine couldn't be started because the script is not active");
        return 0;
    }
    return node_->world().start_task(this, std::move(task), name_id);
}

void NodeScript::stop_task(std::string_view routine) {
    // Ends every task of this script that carries the name.
    node_->world().stop_tasks(this, intern_name(routine));
}
void NodeScript::stop_task(TaskId id) {
    node_->world().stop_task(this, id);
}
void NodeScript::stop_all_tasks() {
    node_->world().stop_all_tasks(this);
}

namespace detail {
void start_routine_value(NodeScript* self, Task task, uint32_t name_id) {
    self->start_task_value(std::move(task), name_id);
}
}  // namespace detail

}  // namespace engine
