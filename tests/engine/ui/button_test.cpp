#include "engine/ui/button.h"

#include <gmock/gmock.h>

#include "engine/core/scene_file.h"
#include "engine/ui/graphics.h"
#include "tests/engine/ui/ui_fixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace test {
namespace {

std::vector<std::string> calls(const std::vector<std::string>& j) {
    std::vector<std::string> out;
    for (const auto& e : j)
        if (e.rfind("t:", 0) == 0 && e.find("update") == std::string::npos &&
            e.find("start") == std::string::npos && e.find("create") == std::string::npos &&
            e.find("enable") == std::string::npos)
            out.push_back(e);
    return out;
}

}  // namespace

TEST_F(UiTest, SceneBindingsRunInOrderWithTheirConstants) {
    engine::LoadError err;
    auto parsed = engine::parse_scene_file(QUELMORIA_TEST_DATA "/ui/button_scene.json", err);
    ASSERT_TRUE(parsed) << err.message;
    ASSERT_TRUE(engine::instantiate_scene(world, *parsed, nullptr, err)) << err.message;
    auto* fire = world.find_path("Canvas/Fire");
    auto* button = fire->get_script<engine::Button>();
    ASSERT_EQ(button->onClick.size(), 5u);
    // A JSON 2 for a decimal parameter is a decimal.
    EXPECT_TRUE(std::holds_alternative<float>(button->onClick[1].arg));

    // Bottom-right corner, 20 px in: a tap at its centre clicks it.
    take();
    tap({1280 - 20 - 100, 20 + 40});
    EXPECT_THAT(calls(take()), ElementsAre("t:int 5", "t:float 2.000000", "t:text go", "t:ping"));
    // The binding to a script the node lacks is skipped with an error, the rest still run.
    ASSERT_EQ(errors(), 1u);
    EXPECT_THAT(engine::log_lines().back().text, HasSubstr("has no QuietProbe"));

    // The driver's press: the method named "press" through the method table.
    const engine::MethodInfo* m = button->type().method("press");
    ASSERT_TRUE(m);
    m->thunk(button, *m, engine::Value{}, nullptr);
    EXPECT_EQ(calls(take()).size(), 4u);

    // A binding whose node is gone is skipped with an error.
    world.destroy(world.find_path("Target"));
    frames(1);
    engine::clear_log();
    button->press();
    EXPECT_EQ(errors(), 5u);
}

struct BadBinding {
    const char* binding;
    const char* expected;
};

TEST_F(UiTest, MalformedBindingsFailTheLoadNamingTheField) {
    const BadBinding cases[] = {
        {R"({"node": "t", "script": "Nope", "method": "ping"})", "unknown script type 'Nope'"},
        {R"({"node": "t", "script": "Probe", "method": "nope"})", "Probe has no method 'nope'"},
        {R"({"node": "t", "script": "Probe", "method": "ping", "arg": 1})", "takes no argument"},
        {R"({"node": "t", "script": "Probe", "method": "take_int", "arg": "x"})",
         "expected an integer"},
        {R"({"node": "ghost", "script": "Probe", "method": "ping"})", "no node with id 'ghost'"},
        {R"({"script": "Probe", "method": "ping"})", "needs a \"node\""},
        {R"({"node": "t", "script": "Probe", "method": "ping", "extra": 1})",
         "unknown binding key"},
    };
    for (const auto& c : cases) {
        const std::string text =
            std::string(R"({"nodes": [{"id": "t", "name": "T", "components": [)") +
            R"({"type": "Probe"}, {"type": "Button", "fields": {"onClick": [)" + c.binding +
            "]}}]}]}";
        engine::LoadError err;
        EXPECT_FALSE(engine::parse_scene_text(text, "b.json", err)) << c.binding;
        EXPECT_THAT(err.message, HasSubstr("field 'onClick'")) << c.binding;
        EXPECT_THAT(err.message, HasSubstr(c.expected)) << c.binding;
    }
}

TEST_F(UiTest, ListenersComeAndGo) {
    auto* b = widget("B", canvas(), {0, 0}, {100, 100})->add_script<engine::Button>();
    std::vector<std::string> heard;
    const auto first = b->add_listener([&] { heard.push_back("first"); });
    engine::Button::ListenerId once = 0;
    once = b->add_listener([&] {
        heard.push_back("once");
        b->remove_listener(once);
    });
    b->add_listener([&] { heard.push_back("last"); });
    tap({640, 360});
    tap({640, 360});
    EXPECT_THAT(heard, ElementsAre("first", "once", "last", "first", "last"));
    heard.clear();
    EXPECT_TRUE(b->remove_listener(first));
    EXPECT_FALSE(b->remove_listener(first));
    b->press();
    EXPECT_THAT(heard, ElementsAre("last"));
    b->remove_all_listeners();
    b->press();
    EXPECT_THAT(heard, ElementsAre("last"));
}

TEST_F(UiTest, AClickNeedsTheTouchToBeginAndEndOnTheSameButton) {
    auto* root = canvas();
    auto* left = widget("Left", root, {-200, 0}, {100, 100})->add_script<engine::Button>();
    auto* right = widget("Right", root, {200, 0}, {100, 100})->add_script<engine::Button>();
    int l = 0, r = 0;
    left->add_listener([&] { ++l; });
    right->add_listener([&] { ++r; });
    // Down on one, up on the other: nothing.
    touch(engine::TouchPhase::Began, {440, 360});
    touch(engine::TouchPhase::Moved, {840, 360});
    touch(engine::TouchPhase::Ended, {840, 360});
    EXPECT_EQ(l + r, 0);
    // Sliding off and back on still clicks, and only at the end.
    touch(engine::TouchPhase::Began, {440, 360});
    touch(engine::TouchPhase::Moved, {640, 360});
    touch(engine::TouchPhase::Moved, {445, 362});
    EXPECT_EQ(l, 0);
    touch(engine::TouchPhase::Ended, {445, 362});
    EXPECT_EQ(l, 1);
    // A tap folded into one frame (down and up before the input step) clicks too.
    engine::input().push_touch(3, engine::TouchPhase::Began, {840, 360});
    engine::input().push_touch(3, engine::TouchPhase::Ended, {840, 360});
    frames(1);
    EXPECT_EQ(r, 1);
    // The click runs in the input step, at time scale 0 too.
    world.time().set_time_scale(0);
    frames(1);
    tap({840, 360});
    EXPECT_EQ(r, 2);
}

}  // namespace test
