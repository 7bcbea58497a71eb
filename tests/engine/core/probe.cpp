/*
 * Gives the probe scripts their shared journal, their coroutine steps and their registry entries.
 * Hooks and messages append to the one journal, which tests read back to check order. Registration
 * makes fields settable from scene files and methods callable by name.
 */
#include "tests/engine/core/probe.h"

namespace test {

std::vector<std::string>& journal() {
    // Built on first use and handed out by reference, so callers append to and clear the same
    // list.
    static std::vector<std::string> j;
    return j;
}

engine::Task Probe::waiter() {
    note("wait begins");
    co_await engine::wait_seconds(0.3);
    note("waited 0.3");
    co_await engine::next_frame();
    note("one frame later");
}

engine::Task Probe::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Noted before the wait: frame 0 appears at the start, frame 2 two frames later.
        note("frame " + std::to_string(i));
        co_await engine::next_frame();
    }
}

}  // namespace test

using test::Probe;
using test::QuietProbe;

ENGINE_REGISTER(Probe, engine::NodeScript) {
    r.field("label", &Probe::label);
    r.field("number", &Probe::number);
    r.field("decimal", &Probe::decimal);
    r.field("other", &Probe::other);
    r.field("list", &Probe::list);
    r.method<&Probe::ping>("ping");
    r.method<&Probe::take_int>("take_int");
    r.method<&Probe::take_float>("take_float");
    r.method<&Probe::take_text>("take_text");
    r.method<&Probe::take_node>("take_node");
    r.method<&Probe::answer>("answer");
    r.method<&Probe::waiter>("waiter");
    r.method<&Probe::frames>("frames");
}

ENGINE_REGISTER(QuietProbe, engine::NodeScript) {
    r.method<&QuietProbe::ping>("ping");
    r.method<&QuietProbe::take_int>("take_int");
}
