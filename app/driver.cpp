/*
 * Turns one line of JSON into one command against a running game world and one line of JSON back.
 * A line passes a size and depth check, is parsed, and its "cmd" is looked up in a table of plain
 * functions that share a per-request session. These functions read their fields through typed
 * helpers that throw on bad input, so a command has no error paths of its own to unwind. Throws of
 * the driver's, the JSON library's and the field codecs' error types end in handle_line, which
 * makes them a short error answer, and the serving loop goes on.
 */
#include "app/driver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

// Not derived from std::exception, so handle_line needs its own handler for it, next to those for
// JSON and field errors.
struct DriverError {
    std::string message;
};

// Marked noreturn so that functions such as transform_get and phase_of may end in a call to it
// without a return value.
[[noreturn]] void fail(const std::string& m) {
    throw DriverError{m};
}

// Answers quote what the client sent only this far, so an error never grows with the request.
constexpr size_t kExcerptBytes = 60;
// Wider than a single excerpt, since a message may hold fixed wording, several quotes or a
// library's own text. handle_line applies it to the finished error.
constexpr size_t kMaxErrorBytes = 300;

// The result can be three bytes longer than the limit because of the dots. If a two-byte character
// sits at bytes 59 and 60 and the limit is 60, byte 60 is a continuation byte, so the cut moves
// back to 59 and the whole character is dropped.
std::string excerpt(const std::string& s, size_t limit = kExcerptBytes) {
    if (s.size() <= limit) return s;
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8
    return s.substr(0, cut) + "...";
}

// Rejects a line too long or nested too deep before anything parses or prints it.
void check_shape(const std::string& line) {
    if (line.size() > Driver::kMaxRequestBytes)
        fail("request longer than " + std::to_string(Driver::kMaxRequestBytes) + " bytes");
    // Counts open brackets without building anything. The 32nd open level still passes and the
    // 33rd fails at once, without reading the rest of the line.
    int depth = 0;
    bool in_text = false, escaped = false;
    for (char c : line) {
        if (in_text) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_text = false;
        } else if (c == '"') {
            in_text = true;
        } else if (c == '[' || c == '{') {
            if (++depth > Driver::kMaxRequestDepth)
                fail("request nested deeper than " + std::to_string(Driver::kMaxRequestDepth) +
                     " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// Request fields of one JSON type: a flag is not a number and 1.5 is not a count.
const json& field_at(const json& req, const char* key) {
    if (!req.contains(key)) fail(std::string("the request needs \"") + key + "\"");
    return req[key];
}

// Wrong types are refused, not converted: a number 5 where a text is wanted gives an error that
// names the kind received.
std::string text_at(const json& req, const char* key) {
    const json& v = field_at(req, key);
    if (!v.is_string())
        fail(std::string("\"") + key + "\" must be a text, not " + engine::json_kind_name(v));
    return v.get<std::string>();
}

bool flag_at(const json& req, const char* key) {
    const json& v = field_at(req, key);
    if (!v.is_boolean())
        fail(std::string("\"") + key + "\" must be a flag, not " + engine::json_kind_name(v));
    return v.get<bool>();
}

// Both bounds are inclusive. A caller may narrow the result with a cast only because its bounds
// already fit the smaller type, so widen the two together.
long long integer_at(const json& req, const char* key, long long lo, long long hi) {
    const json& v = field_at(req, key);
    const std::string range = " from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (!v.is_number_integer())
        fail(std::string("\"") + key + "\" must be an integer" + range + ", not " +
             engine::json_kind_name(v));
    // Above the largest signed value only the unsigned form holds the number.
    const bool too_big =
        v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
    // The order matters: 9223372036854775808 read as a signed value would turn negative and could
    // slip under the upper bound, so too_big is tested before the signed reads.
    const bool fits = !too_big && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
    if (!fits) fail(std::string("\"") + key + "\" must be an integer" + range);
    return v.get<long long>();
}

// The fallback covers an absent key only. A key that is present with null or a wrong type still
// fails, and the fallback itself is not checked against the bounds.
long long optional_integer_at(const json& req, const char* key, long long fallback, long long lo,
                              long long hi) {
    return req.contains(key) ? integer_at(req, key, lo, hi) : fallback;
}

// Keeps bounds short in messages: 1000000 prints as 1e+06, where std::to_string would add six
// decimals.
std::string compact(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// Accepts integers as well as fractions. The finite test is separate because a NaN compares false
// with both bounds and would otherwise pass.
double number_at(const json& req, const char* key, double lo, double hi) {
    const json& v = field_at(req, key);
    if (!v.is_number())
        fail(std::string("\"") + key + "\" must be a number, not " + engine::json_kind_name(v));
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
        fail(std::string("\"") + key + "\" must be a number from " + compact(lo) + " to " +
             compact(hi));
    return d;
}

// The first key present decides, in the order path, tag, type, name, and the others are ignored:
// with both path and name, a path that finds nothing fails and the name is not tried. Commands
// pass their whole request as the selector, so these keys sit beside the command's own fields. The
// result is never null.
engine::SceneNode* select(engine::World& w, const json& sel) {
    if (!sel.is_object()) fail("a selector is an object with path, tag, type or name");
    engine::SceneNode* n = nullptr;
    if (sel.contains("path")) {
        n = w.find_path(text_at(sel, "path"));
    } else if (sel.contains("tag")) {
        n = w.find_with_tag(text_at(sel, "tag"));
    } else if (sel.contains("type")) {
        const std::string type = text_at(sel, "type");
        const engine::TypeInfo* t = engine::find_type(type);
        if (!t) fail("unknown type " + excerpt(type));
        engine::NodeScript* s = w.find_script(*t);
        n = s ? &s->node() : nullptr;
    } else if (sel.contains("name")) {
        n = w.find_name(text_at(sel, "name"));
    } else {
        fail("a selector needs path, tag, type or name");
    }
    // The selector is quoted back with invalid UTF-8 replaced, because a strict dump would throw
    // and hide the real error.
    if (!n)
        fail("no node for selector " +
             excerpt(sel.dump(-1, ' ', false, json::error_handler_t::replace)));
    return n;
}

// Lets a field or argument value refer to a node. It takes a path text, a selector object, or
// either of them wrapped as {"node": ...}. It keeps a reference to the world and must not outlive
// it.
class SelectorResolver : public engine::RefResolver {
  public:
    explicit SelectorResolver(engine::World& w) : w_(w) {}
    engine::NodeRef resolve_node(const json& v) override {
        const json& sel = v.is_object() && v.contains("node") ? v["node"] : v;
        if (sel.is_string()) {
            engine::SceneNode* n = w_.find_path(sel.get<std::string>());
            if (!n) throw engine::FieldError("no node at path " + excerpt(sel.get<std::string>()));
            return n;
        }
        // The codecs' callers expect FieldError, as transform_set does, so a failed selector is
        // rethrown as that type with its message kept.
        try {
            return select(w_, sel);
        } catch (const DriverError& e) {
            throw engine::FieldError(e.message);
        }
    }

  private:
    engine::World& w_;
};

// Vectors go out as a three-element array in x, y, z order.
json vec(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}

// Without "script" the node's first script is taken, so on a node with several the answer depends
// on their order. With it, an unknown type name and a known type absent from this node give
// different errors.
engine::NodeScript* pick_script(engine::SceneNode* n, const json& req) {
    if (!req.contains("script")) {
        auto all = n->scripts();
        if (all.empty()) fail("node has no scripts");
        return all.front();
    }
    const std::string name = text_at(req, "script");
    const engine::TypeInfo* t = engine::find_type(name);
    if (!t) fail("unknown script type " + excerpt(name));
    engine::NodeScript* s = n->get_script(*t);
    if (!s) fail("node " + excerpt(n->path()) + " has no " + name);
    return s;
}

// The names here must match those in transform_set, since a "set" reads the field back through
// this function to build its answer.
json transform_get(engine::SceneNode* n, const std::string& field) {
    auto& t = n->transform();
    if (field == "position") return vec(t.position());
    if (field == "localPosition") return vec(t.local_position());
    if (field == "euler") return vec(t.euler());
    if (field == "localEuler") return vec(t.local_euler());
    if (field == "localScale") return vec(t.local_scale());
    fail("Transform has no field " + excerpt(field));
}

// The value is converted before the field name is looked at, so a malformed vector is reported
// first, and the transform is untouched if either is wrong.
void transform_set(engine::SceneNode* n, const std::string& field, const json& v) {
    glm::vec3 x{0};
    // The codec's signature asks for a resolver, so one is built here for this single conversion.
    SelectorResolver none(n->world());
    try {
        engine::FieldCodec<glm::vec3>::from_json(v, x, none);
    } catch (const engine::FieldError& e) {
        fail(field + ": " + e.what());
    }
    auto& t = n->transform();
    if (field == "position")
        t.set_position(x);
    else if (field == "localPosition")
        t.set_local_position(x);
    else if (field == "euler")
        t.set_euler(x);
    else if (field == "localEuler")
        t.set_local_euler(x);
    else if (field == "localScale")
        t.set_local_scale(x);
    else
        fail("Transform has no field " + excerpt(field));
}

engine::TouchPhase phase_of(const std::string& s) {
    if (s == "began") return engine::TouchPhase::Began;
    if (s == "moved") return engine::TouchPhase::Moved;
    if (s == "stationary") return engine::TouchPhase::Stationary;
    if (s == "ended") return engine::TouchPhase::Ended;
    fail("phase must be began, moved, stationary or ended");
}

// Pages through a growing list. With 3 entries and "since" 2 it returns the entry at index 2 and
// "next" 3, which the client sends as its next "since". A cursor at or past the end gives an empty
// list, and "next" is then the current size.
template <class F>
json since(const json& req, const std::vector<json>& all, const char* key, F&& convert) {
    const auto from = static_cast<size_t>(optional_integer_at(req, "since", 0, 0, INT64_MAX));
    json out = json::array();
    for (size_t i = from; i < all.size(); ++i) out.push_back(convert(all[i]));
    return json{{"ok", true}, {key, out}, {"next", all.size()}};
}

// What a command sees of the driver.
struct Session {
    // The references belong to the driver and to handle's caller, so a session is valid for one
    // request only. The command name is kept because several names share one function.
    engine::World& world;
    const Driver::Hooks& hooks;
    const std::function<bool()>& keep_going;
    bool& quit;
    SelectorResolver resolver;
    std::string cmd;
};

// The const world makes this a pure read, so asking for zero frames is a way to learn the current
// time without moving the game.
json frame_info(const engine::World& world) {
    const auto& t = world.time();
    return json{{"ok", true},
                {"frame", t.frame_count()},
                {"time", t.time()},
                {"realtime", t.real_time()},
                {"timeScale", t.time_scale()}};
}

json cmd_ping(const json& req, Session& session) {
    return json{{"ok", true}};
}

// Serves "frames" with a count "n" and "seconds" with a duration "s", rounded to the nearest
// frame: 0.5 s is 30 frames, 0.02 s is 1.2 and so 1 frame. The answer carries the frame count
// reached, which shows the client whether the run was cut short. keep_going is empty when
// handle_line is used without serve, hence the test before calling it.
json cmd_frames(const json& req, Session& session) {
    const long long n =
        session.cmd == "frames"
            ? integer_at(req, "n", 0, Driver::kMaxFrames)
            : std::llround(number_at(req, "s", 0, Driver::kMaxFrames / 60.0) * 60.0);
    // A stop request (a signal, the window closing) cuts a long run short.
    for (long long i = 0; i < n && (!session.keep_going || session.keep_going()); ++i)
        session.hooks.step_frame();
    return frame_info(session.world);
}

json cmd_scene(const json& req, Session& session) {
    return json{{"ok", true},
                {"active", session.world.scenes().active_scene()},
                {"loaded", session.world.scenes().loaded_scenes()}};
}

// A scene may be given as a number or a text. The number 3 becomes the text "3" and takes the same
// way through load_now, while 1.5 is refused by integer_at.
json cmd_load(const json& req, Session& session) {
    const std::string scene = field_at(req, "scene").is_number()
                                  ? std::to_string(integer_at(req, "scene", 0, 99999))
                                  : text_at(req, "scene");
    if (!session.world.scenes().load_now(scene)) fail("cannot load scene " + excerpt(scene));
    return json{{"ok", true}, {"active", session.world.scenes().active_scene()}};
}

// Child names are cut from their full paths: the prefix is this node's path plus one for the
// separator, so "Menu/Text[2]" under "Menu" drops five characters and leaves "Text[2]".
json cmd_node(const json& req, Session& session) {
    engine::SceneNode* n = select(session.world, req);
    json scripts = json::array(), children = json::array();
    for (auto* s : n->scripts()) scripts.push_back(s->type().name);
    // Each child as the step its path adds, "Text[2]" where a name repeats.
    const size_t prefix = n->path().size() + 1;
    // The child list can still hold destroyed nodes, so these are left out of the answer.
    for (auto* c : n->children())
        if (!c->destroyed()) children.push_back(c->path().substr(prefix));
    return json{{"ok", true},
                {"name", n->name()},
                {"path", n->path()},
                {"tag", n->tag()},
                {"active", n->active_self()},
                {"activeInHierarchy", n->active_in_hierarchy()},
                {"position", vec(n->transform().position())},
                {"scripts", scripts},
                {"children", children}};
}

// Unlike a selector with a tag, no match is not an error here: the list is empty and "ok" stays
// true.
json cmd_find(const json& req, Session& session) {
    json paths = json::array();
    for (auto* n : session.world.find_all_with_tag(text_at(req, "tag"))) paths.push_back(n->path());
    return json{{"ok", true}, {"paths", paths}};
}

// Serves "get" and "set". After a set the field is read back, so the answer shows what the field
// now holds, which need not be what was sent.
json cmd_get(const json& req, Session& session) {
    engine::SceneNode* n = select(session.world, req);
    const std::string field = text_at(req, "field");
    // Transform is reached through the node and not through its scripts, so it is handled before
    // pick_script would look it up as a script type.
    if (req.contains("script") && req["script"] == "Transform") {
        if (session.cmd == "set") transform_set(n, field, req.at("value"));
        return json{{"ok", true}, {"value", transform_get(n, field)}};
    }
    engine::NodeScript* s = pick_script(n, req);
    const engine::FieldInfo* f = s->type().field(field);
    if (!f) fail(s->type().name + " has no field " + excerpt(field));
    // A "set" without "value" makes at() throw a JSON exception, which handle_line answers as a
    // bad request.
    if (session.cmd == "set") f->set(*s, req.at("value"), session.resolver);
    return json{{"ok", true}, {"value", f->get(*s)}};
}

// One command both reads and writes: the presence of "value" makes it a write, and the answer is
// read back afterwards in both cases.
json cmd_static(const json& req, Session& session) {
    const std::string name = text_at(req, "name");
    const engine::StaticValueInfo* v = engine::find_static_value(name);
    if (!v) fail("no process-wide value " + excerpt(name));
    if (req.contains("value")) v->set(req["value"], session.resolver);
    return json{{"ok", true}, {"value", v->get()}};
}

// Calls one method on one script and reports its result, where cmd_message goes to the node
// through the world's send.
json cmd_call(const json& req, Session& session) {
    engine::SceneNode* n = select(session.world, req);
    engine::NodeScript* s = pick_script(n, req);
    const std::string method = text_at(req, "method");
    const engine::MethodInfo* m = s->type().method(method);
    if (!m) fail(s->type().name + " has no method " + excerpt(method));
    engine::Value arg;
    if (req.contains("arg")) {
        // A declared parameter fixes the kind the JSON is converted to. Without one the kind is
        // guessed from the JSON, and the thunk then decides whether the argument is acceptable.
        arg = m->has_param ? engine::value_from_json(req["arg"], m->param, session.resolver)
                           : engine::value_guess_from_json(req["arg"], session.resolver);
    } else if (m->has_param) {
        fail(method + " needs an argument (" + engine::value_kind_name(m->param) + ")");
    }
    json result;
    // A false return means that the thunk refused the argument, so no result is reported.
    if (!m->thunk(s, *m, arg, &result)) fail("the argument does not fit " + method);
    json out{{"ok", true}};
    if (m->returns_value) out["result"] = result;
    return out;
}

// The message is sent even when some script refuses its argument. "delivered" needs a receiver and
// no refusal, so with one script accepting and another refusing it is false and "reason" names the
// one that refused.
json cmd_message(const json& req, Session& session) {
    engine::SceneNode* n = select(session.world, req);
    // Looked up, not interned: a name from outside that nobody receives adds nothing.
    const std::string message = text_at(req, "message");
    const uint32_t id = engine::find_interned(message);
    engine::Value arg = req.contains("arg")
                            ? engine::value_guess_from_json(req["arg"], session.resolver)
                            : engine::Value{};
    const std::string mode = req.contains("mode") ? text_at(req, "mode") : "plain";
    if (mode != "plain" && mode != "quiet") fail("mode must be plain or quiet");
    // A receiver refuses an argument of the wrong kind; the sender hears why.
    std::string refused;
    if (n->active_in_hierarchy()) {
        for (auto* s : n->scripts()) {
            const engine::MethodInfo* m = s->type().method(id);
            // Scripts without the method are passed over silently, since a message need not
            // concern every script on a node.
            if (!m || m->accepts(arg)) continue;
            refused += (refused.empty() ? "" : "; ") + s->type().name + "." + message +
                       " needs a " + engine::value_kind_name(m->param) + " argument, got " +
                       engine::value_kind_name(kind_of(arg));
        }
    }
    const bool received = session.world.send(
        n, message, arg, mode == "plain" ? engine::SendMode::Plain : engine::SendMode::Quiet);
    json out{{"ok", true}, {"delivered", received && refused.empty()}};
    // An inactive node is named first because its scripts were not examined above, so neither of
    // the later reasons would explain the failure.
    if (!n->active_in_hierarchy())
        out["reason"] = "the node is inactive";
    else if (!received)
        out["reason"] = "no script on the node receives \"" + excerpt(message) + "\"";
    else if (!refused.empty())
        out["reason"] = excerpt(refused, kMaxErrorBytes);
    return out;
}

// Presses through the first script that has a "press" method. Activity is tested only once such a
// method is found, so an inactive node without one is answered as having no button.
json cmd_press(const json& req, Session& session) {
    engine::SceneNode* n = select(session.world, req);
    for (auto* s : n->scripts()) {
        if (const engine::MethodInfo* m = s->type().method("press")) {
            if (!n->active_in_hierarchy()) fail("the button is not active");
            m->thunk(s, *m, engine::Value{}, nullptr);
            return json{{"ok", true}};
        }
    }
    fail("node " + excerpt(n->path()) + " has no button");
}

// Only hands the touch to the input system and runs no frame, so the client has to send "frames"
// for the game to advance. "id" tells fingers apart and defaults to 0.
json cmd_touch(const json& req, Session& session) {
    const auto id = static_cast<int>(optional_integer_at(req, "id", 0, 0, 1000));
    const auto x = static_cast<float>(number_at(req, "x", -1e6, 1e6));
    const auto y = static_cast<float>(number_at(req, "y", -1e6, 1e6));
    engine::input().push_touch(id, phase_of(text_at(req, "phase")), {x, y});
    return json{{"ok", true}};
}

// Both fields are read before push_key is entered, so a bad "down" leaves no half-made key event.
json cmd_key(const json& req, Session& session) {
    engine::input().push_key(text_at(req, "key"), flag_at(req, "down"));
    return json{{"ok", true}};
}

// Typed text for the focused text field, as a keyboard or a phone's text box delivers it.
json cmd_text(const json& req, Session& session) {
    engine::input().push_text(text_at(req, "text"));
    return json{{"ok", true}};
}

// The stored kind picks the getter. A key that does not exist is a normal answer, with "exists"
// false and null for type and value.
json cmd_prefs(const json& req, Session& session) {
    const std::string key = text_at(req, "key");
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

// The range checks come before the narrowing casts: 2147483648 as an int is refused instead of
// wrapping to a negative value, and a float must lie within FLT_MAX.
json cmd_prefs_set(const json& req, Session& session) {
    const std::string key = text_at(req, "key"), type = text_at(req, "type");
    auto& p = engine::prefs();
    if (type == "int")
        p.set_int(key, static_cast<int32_t>(integer_at(req, "value", INT32_MIN, INT32_MAX)));
    else if (type == "float")
        p.set_float(key, static_cast<float>(number_at(req, "value", -FLT_MAX, FLT_MAX)));
    else if (type == "string")
        p.set_string(key, text_at(req, "value"));
    else
        fail("type must be int, float or string");
    return json{{"ok", true}};
}

json cmd_log(const json& req, Session& session) {
    // `since` is a cursor over every line written; lines that left the ring are skipped.
    const auto& lines = engine::log_lines();
    const size_t first = engine::log_first_index();
    // The cursor counts all lines written, the ring's index only those kept. If the first kept
    // line is number 100, a "since" of 40 is raised to 100 and reading starts at index 0, and 105
    // starts at index 5. Without the max the subtraction below would wrap around.
    const size_t from =
        std::max(static_cast<size_t>(optional_integer_at(req, "since", 0, 0, INT64_MAX)), first);
    json out = json::array();
    for (size_t i = from - first; i < lines.size(); ++i)
        out.push_back(
            json{{"level", engine::log_level_name(lines[i].level)}, {"text", lines[i].text}});
    return json{{"ok", true}, {"lines", out}, {"next", engine::log_end_index()}};
}

// The command name is at once the name of the recorded list and the key of the answer, so "events"
// returns its entries under "events". A new list of this sort needs only a row in kCommands.
json cmd_sounds(const json& req, Session& session) {
    return since(req, engine::recorded(session.cmd), session.cmd.c_str(),
                 [](const json& j) { return j; });
}

// The hook may be empty, and calling an empty std::function would throw an exception that
// handle_line does not catch.
json cmd_screenshot(const json& req, Session& session) {
    if (!session.hooks.screenshot) fail("screenshots need the renderer");
    if (!session.hooks.screenshot(text_at(req, "file"))) fail("cannot write the screenshot");
    return json{{"ok", true}};
}

// The flag is set before saving, so the session ends even when the save fails, and the client
// learns of the failure from this last answer. An empty save hook counts as success.
json cmd_quit(const json& req, Session& session) {
    session.quit = true;
    const std::string failure = session.hooks.save ? session.hooks.save() : std::string();
    if (!failure.empty())
        return json{{"ok", false}, {"error", "progress could not be saved: " + failure}};
    return json{{"ok", true}};
}

using Command = json (*)(const json& req, Session& session);
// Every command of the protocol, by its "cmd".
const std::pair<std::string_view, Command> kCommands[] = {
    {"ping", cmd_ping},
    {"frames", cmd_frames},
    {"seconds", cmd_frames},
    {"scene", cmd_scene},
    {"load", cmd_load},
    {"node", cmd_node},
    {"find", cmd_find},
    {"get", cmd_get},
    {"set", cmd_get},
    {"static", cmd_static},
    {"call", cmd_call},
    {"message", cmd_message},
    {"press", cmd_press},
    {"touch", cmd_touch},
    {"key", cmd_key},
    {"text", cmd_text},
    {"prefs", cmd_prefs},
    {"prefs_set", cmd_prefs_set},
    {"log", cmd_log},
    {"sounds", cmd_sounds},
    {"events", cmd_sounds},
    {"links", cmd_sounds},
    {"screenshot", cmd_screenshot},
    {"quit", cmd_quit},
};

}  // namespace

// Expects "cmd" to be present and a text, which handle_line has checked: the const [] must not be
// used on a missing key. The session is built anew for each request and passes quit through by
// reference.
json Driver::handle(const json& req, bool& quit) {
    const std::string cmd = req["cmd"];
    Session session{world_, hooks_, keep_going_, quit, SelectorResolver(world_), cmd};
    for (const auto& [name, command] : kCommands)
        if (name == cmd) return command(req, session);
    fail("unknown command " + excerpt(cmd));
}

// The checks run from cheap to costly: shape, parse, then the "cmd" test that handle relies on.
// Other exception types pass through to the caller.
std::string Driver::handle_line(const std::string& line, bool& quit) {
    json res;
    try {
        check_shape(line);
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
    // Applies to returned errors as well as thrown ones, such as the failed save in cmd_quit.
    if (res.contains("error"))
        res["error"] = excerpt(res["error"].get<std::string>(), kMaxErrorBytes);
    // Without indentation the dump holds no raw newline, which keeps to one line per answer.
    // Invalid UTF-8, from a node name for instance, is replaced, because a throw here would be
    // outside the try block.
    return res.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Returns false only at the end of input with nothing read, so a last line without a newline is
// still answered. An overlong line is consumed whole, so the next call starts at the next request
// and not in the middle of this one.
bool Driver::read_line(std::istream& in, std::string& line) {
    // Keeps one byte past the limit, so an endless line costs no memory and still reads as
    // too long; the rest of it up to the newline is dropped.
    line.clear();
    std::streambuf* buf = in.rdbuf();
    for (;;) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        if (line.size() <= kMaxRequestBytes) line.push_back(static_cast<char>(c));
    }
}

// keep_going must not be empty, as it is called before each line. A copy is stored for cmd_frames,
// which asks it between frames. Blank lines get no answer, so a client must not wait for one.
void Driver::serve(std::istream& in, std::ostream& out, const std::function<bool()>& keep_going) {
    std::string line;
    bool quit = false;
    keep_going_ = keep_going;
    while (!quit && keep_going() && read_line(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // std::endl flushes, which a client on a pipe needs, as it may wait for this answer before
        // it sends more.
        out << handle_line(line, quit) << std::endl;
    }
}

}  // namespace app
