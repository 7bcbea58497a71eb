#pragma once
// Widgets on a headless world: the input and widget systems hooked in, a screen size
// chosen per test, touches pushed as the window would push them.
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/world_internal.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/core/world_fixture.h"

namespace test {

class UiTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::internals(world).add_system(&engine::input());
        engine::internals(world).add_system(&engine::ui_system());
    }

    engine::SceneNode* canvas(const std::string& name = "Canvas", int sort = 0) {
        auto* n = world.create_node(name);
        n->add_script<engine::Canvas>()->sortOrder = sort;
        return n;
    }
    // A widget node with a Rect; anchors at one point unless a stretch is given.
    engine::SceneNode* widget(const std::string& name, engine::SceneNode* parent, glm::vec2 pos,
                              glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f},
                              glm::vec2 pivot = {0.5f, 0.5f}) {
        auto* n = world.create_node(name, parent);
        auto* r = n->add_script<engine::Rect>();
        r->anchorMin = r->anchorMax = anchor;
        r->pivot = pivot;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return n;
    }
    void touch(engine::TouchPhase phase, glm::vec2 at, int id = 0) {
        engine::input().push_touch(id, phase, at);
        frames(1);
    }
    void tap(glm::vec2 at) {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }
};

}  // namespace test
