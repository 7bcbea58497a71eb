#include "app/driver.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/core/journal.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_store.h"

namespace app {
using engine::json;

namespace {

struct DriverError {
    std::string message;
};

[[noreturn]] void fail(const std::string& m) { throw DriverError{m}; }

engine::SceneNode* select(engine::World& w, const json& sel) {
    if (!sel.is_object()) fail("a selector is an object with path, tag, type or name");
    engine::SceneNode* n = nullptr;
    if (sel.contains("path")) {
        n = w.find_path(sel["path"].get<std::string>());
    } else if (sel.contains("tag")) {
        n = w.find_with_tag(sel["tag"].get<std::string>());
    } else if (sel.contains("type")) {
        const engine::TypeInfo* t = engine::find_type(sel["type"].get<std::string>());
        if (!t) fail("unknown type " + sel["type"].get<std::string>());
        engine::NodeScript* s = w.find_script(*t);
        n = s ? &s->node() : nullptr;
    } else if (sel.contains("name")) {
        n = w.find_name(sel["name"].get<std::string>());
    } else {
        fail("a selector needs path, tag, type or name");
    }
    if (!n) fail("no node for selector " + sel.dump());
    return n;
}

class SelectorResolver : public engine::RefResolver {
public:
    explicit SelectorResolver(engine::World& w) : w_(w) {}
    engine::NodeRef resolve_node(const json& v) override {
        const json& sel = v.is_object() && v.contains("node") ? v["node"] : v;
        if (sel.is_string()) {
            engine::SceneNode* n = w_.find_path(sel.get<std::string>());
            if (!n) throw engine::FieldError("no node at path " + sel.get<std::string>());
            return n;
        }
        try {
            return select(w_, sel);
        } catch (const DriverError& e) {
            throw engine::FieldError(e.message);
        }
    }

private:
    engine::World& w_;
};

json vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

engine::NodeScript* pick_script(engine::SceneNode* n, const json& req) {
    if (!req.contains("script")) {
        auto all = n->scripts();
        if (all.empty()) fail("node has no scripts");
        return all.front();
    }
    const std::string name = req["script"].get<std::string>();
    const engine::TypeInfo* t = engine::find_type(name);
    if (!t) fail("unknown script type " + name);
    engine::NodeScript* s = n->get_script(*t);
    if (!s) fail("node " + n->path() + " has no " + name);
    return s;
}

json transform_get(engine::SceneNode* n, const std::string& field) {
    auto& t = n->transform();
    if (field == "position") return vec(t.position());
    if (field == "localPosition") return vec(t.local_position());
    if (field == "euler") return vec(t.euler());
    if (field == "localEuler") return vec(t.local_euler());
    if (field == "localScale") return vec(t.local_scale());
    fail("Transform has no field " + field);
}

void transform_set(engine::SceneNode* n, const std::string& field, const json& v) {
    glm::vec3 x{0};
    SelectorResolver none(n->world());
    try {
        engine::FieldCodec<glm::vec3>::from_json(v, x, none);
    } catch (const engine::FieldError& e) {
        fail(field + ": " + e.what());
    }
    auto& t = n->transform();
    if (field == "position") t.set_position(x);
    else if (field == "localPosition") t.set_local_position(x);
    else if (field == "euler") t.set_euler(x);
    else if (field == "localEuler") t.set_local_euler(x);
    else if (field == "localScale") t.set_local_scale(x);
    else fail("Transform has no field " + field);
}

engine::TouchPhase phase_of(const std::string& s) {
    if (s == "began") return engine::TouchPhase::Began;
    if (s == "moved") return engine::TouchPhase::Moved;
    if (s == "stationary") return engine::TouchPhase::Stationary;
    if (s == "ended") return engine::TouchPhase::Ended;
    fail("phase must be began, moved, stationary or ended");
}

template <class F>
json since(const json& req, const std::vector<json>& all, const char* key, F&& convert) {
    const size_t from = req.value("since", 0);
    json out = json::array();
    for (size_t i = from; i < all.size(); ++i) out.push_back(convert(all[i]));
    return json{{"ok", true}, {key, out}, {"next", all.size()}};
}

}  // namespace

json Driver::frame_info() const {
    const auto& t = world_.time();
    return json{{"ok", true},
                {"frame", t.frame_count()},
                {"time", t.time()},
                {"realtime", t.real_time()},
                {"timeScale", t.time_scale()}};
}

std::string Driver::handle_line(const std::string& line, bool& quit) {
    json res;
    try {
        json req = json::parse(line);
        if (!req.is_object() || !req.contains("cmd") || !req["cmd"].is_string())
            fail("a request is an object with a \"cmd\" text");
        res = handle(req, quit);
    } catch (const DriverError& e) {
        res = json{{"ok", false}, {"error", e.message}};
    } catch (const json::exception& e) {
        res = json{{"ok", false}, {"error", std::string("bad request: ") + e.what()}};
    } catch (const engine::FieldError& e) {
        res = json{{"ok", false}, {"error", e.what()}};
    }
    return res.dump(-1, ' ', false, json::error_handler_t::replace);
}

void Driver::serve(std::istream& in, std::ostream& out, const std::function<bool()>& keep_going) {
    std::string line;
    bool quit = false;
    while (!quit && keep_going() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << handle_line(line, quit) << std::endl;
    }
}

json Driver::handle(const json& req, bool& quit) {
    const std::string cmd = req["cmd"];
    SelectorResolver resolver(world_);
    if (cmd == "ping") return json{{"ok", true}};
    if (cmd == "frames" || cmd == "seconds") {
        const long long n = cmd == "frames" ? req.at("n").get<long long>()
                                            : std::llround(req.at("s").get<double>() * 60.0);
        if (n < 0 || n > 10000000) fail("frame count out of range");
        for (long long i = 0; i < n; ++i) hooks_.step_frame();
        return frame_info();
    }
    if (cmd == "scene") {
        return json{{"ok", true},
                    {"active", world_.scenes().active_scene()},
                    {"loaded", world_.scenes().loaded_scenes()}};
    }
    if (cmd == "load") {
        const std::string scene =
            req.at("scene").is_number() ? std::to_string(req["scene"].get<int>()) : req["scene"].get<std::string>();
        if (!world_.scenes().load_now(scene)) fail("cannot load scene " + scene);
        return json{{"ok", true}, {"active", world_.scenes().active_scene()}};
    }
    if (cmd == "node") {
        engine::SceneNode* n = select(world_, req);
        json scripts = json::array(), children = json::array();
        for (auto* s : n->scripts()) scripts.push_back(s->type().name);
        for (auto* c : n->children())
            if (!c->destroyed()) children.push_back(c->name());
        return json{{"ok", true},         {"name", n->name()},
                    {"path", n->path()},  {"tag", n->tag()},
                    {"active", n->active_self()}, {"activeInHierarchy", n->active_in_hierarchy()},
                    {"position", vec(n->transform().position())},
                    {"scripts", scripts}, {"children", children}};
    }
    if (cmd == "find") {
        json paths = json::array();
        for (auto* n : world_.find_all_with_tag(req.at("tag").get<std::string>())) paths.push_back(n->path());
        return json{{"ok", true}, {"paths", paths}};
    }
    if (cmd == "get" || cmd == "set") {
        engine::SceneNode* n = select(world_, req);
        const std::string field = req.at("field");
        if (req.value("script", "") == "Transform") {
            if (cmd == "set") transform_set(n, field, req.at("value"));
            return json{{"ok", true}, {"value", transform_get(n, field)}};
        }
        engine::NodeScript* s = pick_script(n, req);
        const engine::FieldInfo* f = s->type().field(field);
        if (!f) fail(s->type().name + " has no field " + field);
        if (cmd == "set") f->set(*s, req.at("value"), resolver);
        return json{{"ok", true}, {"value", f->get(*s)}};
    }
    if (cmd == "static") {
        const std::string name = req.at("name");
        const engine::StaticValueInfo* v = engine::find_static_value(name);
        if (!v) fail("no process-wide value " + name);
        if (req.contains("value")) v->set(req["value"], resolver);
        return json{{"ok", true}, {"value", v->get()}};
    }
    if (cmd == "call") {
        engine::SceneNode* n = select(world_, req);
        engine::NodeScript* s = pick_script(n, req);
        const std::string method = req.at("method");
        const engine::MethodInfo* m = s->type().method(method);
        if (!m) fail(s->type().name + " has no method " + method);
        engine::Value arg;
        if (req.contains("arg")) {
            arg = m->has_param ? engine::value_from_json(req["arg"], m->param, resolver)
                               : engine::value_guess_from_json(req["arg"], resolver);
        } else if (m->has_param) {
            fail(method + " needs an argument (" + engine::value_kind_name(m->param) + ")");
        }
        json result;
        if (!m->thunk(s, *m, arg, &result)) fail("the argument does not fit " + method);
        json out{{"ok", true}};
        if (m->returns_value) out["result"] = result;
        return out;
    }
    if (cmd == "message") {
        engine::SceneNode* n = select(world_, req);
        engine::Value arg = req.contains("arg") ? engine::value_guess_from_json(req["arg"], resolver)
                                                : engine::Value{};
        const std::string mode = req.value("mode", "plain");
        if (mode != "plain" && mode != "quiet") fail("mode must be plain or quiet");
        const bool delivered = world_.send(n, req.at("message").get<std::string>(), arg,
                                           mode == "plain" ? engine::SendMode::Plain : engine::SendMode::Quiet);
        return json{{"ok", true}, {"delivered", delivered}};
    }
    if (cmd == "press") {
        engine::SceneNode* n = select(world_, req);
        for (auto* s : n->scripts()) {
            if (const engine::MethodInfo* m = s->type().method("press")) {
                if (!n->active_in_hierarchy()) fail("the button is not active");
                m->thunk(s, *m, engine::Value{}, nullptr);
                return json{{"ok", true}};
            }
        }
        fail("node " + n->path() + " has no button");
    }
    if (cmd == "touch") {
        engine::input().push_touch(req.value("id", 0), phase_of(req.at("phase")),
                                   {req.at("x").get<float>(), req.at("y").get<float>()});
        return json{{"ok", true}};
    }
    if (cmd == "key") {
        engine::input().push_key(req.at("key").get<std::string>(), req.at("down").get<bool>());
        return json{{"ok", true}};
    }
    if (cmd == "prefs") {
        const std::string key = req.at("key");
        auto& p = engine::prefs();
        auto kind = p.kind(key);
        json out{{"ok", true}, {"exists", kind.has_value()}};
        if (!kind) {
            out["type"] = nullptr;
            out["value"] = nullptr;
        } else if (*kind == engine::PrefStore::Kind::Int) {
            out["type"] = "int";
            out["value"] = p.get_int(key);
        } else if (*kind == engine::PrefStore::Kind::Float) {
            out["type"] = "float";
            out["value"] = p.get_float(key);
        } else {
            out["type"] = "string";
            out["value"] = p.get_string(key);
        }
        return out;
    }
    if (cmd == "prefs_set") {
        const std::string key = req.at("key"), type = req.at("type");
        auto& p = engine::prefs();
        if (type == "int") p.set_int(key, req.at("value").get<int32_t>());
        else if (type == "float") p.set_float(key, req.at("value").get<float>());
        else if (type == "string") p.set_string(key, req.at("value").get<std::string>());
        else fail("type must be int, float or string");
        return json{{"ok", true}};
    }
    if (cmd == "log") {
        // `since` is a cursor over every line written; lines that left the ring are skipped.
        const auto& lines = engine::log_lines();
        const size_t first = engine::log_first_index();
        const size_t from = std::max<size_t>(req.value("since", size_t{0}), first);
        json out = json::array();
        for (size_t i = from - first; i < lines.size(); ++i)
            out.push_back(json{{"level", engine::log_level_name(lines[i].level)}, {"text", lines[i].text}});
        return json{{"ok", true}, {"lines", out}, {"next", engine::log_end_index()}};
    }
    if (cmd == "sounds" || cmd == "events" || cmd == "links") {
        return since(req, engine::recorded(cmd), cmd.c_str(), [](const json& j) { return j; });
    }
    if (cmd == "screenshot") {
        if (!hooks_.screenshot) fail("screenshots need the renderer");
        if (!hooks_.screenshot(req.at("file").get<std::string>())) fail("cannot write the screenshot");
        return json{{"ok", true}};
    }
    if (cmd == "quit") {
        quit = true;
        const std::string failure = hooks_.save ? hooks_.save() : std::string();
        if (!failure.empty()) return json{{"ok", false}, {"error", "progress could not be saved: " + failure}};
        return json{{"ok", true}};
    }
    fail("unknown command " + cmd);
}

}  // namespace app
