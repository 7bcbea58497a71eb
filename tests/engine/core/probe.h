/*
 * Declares scripts whose hooks and messages each leave one line in a process-wide journal. Probe
 * prefixes its lines with its label, so several probes in one world can be told apart, while
 * QuietProbe writes a fixed prefix. The public fields cover text, integer, decimal, node reference
 * and list, for tests that fill them from scene files.
 */
#pragma once
// A script that records every hook and message it receives, for lifecycle tests.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace test {

std::vector<std::string>& journal();

class Probe : public engine::NodeScript {
    ENGINE_SCRIPT(Probe)
  public:
    std::string label = "p";
    int number = 0;
    float decimal = 0;
    engine::NodeRef other;
    std::vector<int> list;

    void ping() { note("ping"); }
    void take_int(int v) { note("int " + std::to_string(v)); }
    // std::to_string prints six decimals, so 2.5 is noted as "float 2.500000".
    void take_float(float v) { note("float " + std::to_string(v)); }
    void take_text(const std::string& v) { note("text " + v); }
    void take_node(engine::SceneNode* n) { note(std::string("node ") + (n ? n->name() : "null")); }
    int answer() const { return 42; }
    engine::Task waiter();
    engine::Task frames(int n);

  protected:
    // The label is read at the time of the note, so earlier notes keep the old one.
    void note(const std::string& what) { journal().push_back(label + ":" + what); }
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_start() override { note("start"); }
    void on_update() override { note("update"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
};

// Like Probe, without an every-frame hook.
class QuietProbe : public engine::NodeScript {
    ENGINE_SCRIPT(QuietProbe)
  public:
    void ping() { journal().push_back("quiet:ping"); }
    void take_int(int v) { journal().push_back("quiet:int " + std::to_string(v)); }
};

}  // namespace test
