/*
 * Gives tests a world of their own, frame stepping at a fixed rate and short helpers to read the
 * journal and the log. Both are process-wide, so SetUp empties them; a derived fixture that
 * overrides SetUp must call this one first.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "tests/engine/core/probe.h"

namespace test {

constexpr double kFrame = 1.0 / 60.0;

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::set_log_echo(false);
        engine::clear_log();
        // Process-wide values outlive the worlds of earlier tests.
        engine::reset_static_values();
        journal().clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step_frame(kFrame);
    }
    Probe* probe(engine::SceneNode* n, const std::string& label) {
        auto* p = n->add_script<Probe>();
        // Set after the script is added, so notes made during add_script still carry the default
        // "p".
        p->label = label;
        return p;
    }
    std::vector<std::string> take() {
        // Copied before the clear, so each call returns only the notes since the last one.
        auto j = journal();
        journal().clear();
        return j;
    }
    size_t errors() const {
        size_t n = 0;
        for (auto& l : engine::log_lines())
            if (l.level == engine::LogLevel::Error) ++n;
        return n;
    }
    engine::World world;
};

}  // namespace test
