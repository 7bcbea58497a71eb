#include <gmock/gmock.h>

#include "engine/core/paths.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_manager.h"
#include "tests/engine/core/world_fixture.h"

using ::testing::HasSubstr;

namespace test {

class SceneFileTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::set_content_dir(QUELMORIA_TEST_DATA);
        engine::clear_template_cache();
        world.scenes().load_build_list();
    }
    void TearDown() override { engine::set_content_dir({}); }
};

TEST_F(SceneFileTest, LoadsNodesFieldsTemplatesAndReferences) {
    ASSERT_TRUE(world.scenes().load_now("small"));
    EXPECT_EQ(world.scenes().active_scene(), "small");
    auto* gui = world.find_with_tag("ingamegui");
    ASSERT_TRUE(gui);
    auto* p = gui->get_script<Probe>();
    EXPECT_EQ(p->number, 7);
    EXPECT_FLOAT_EQ(p->decimal, 2.5f);
    EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));
    auto* board = world.find_path("GameGUI/Board 1");
    ASSERT_TRUE(board);
    EXPECT_EQ(p->other.get(), board);
    EXPECT_EQ(board->tag(), "shooting_target");
    EXPECT_NEAR(board->transform().position().z, 20, 1e-5);
    auto* bp = board->get_script<Probe>();
    EXPECT_EQ(bp->label, "pair");
    EXPECT_EQ(bp->number, 9);                      // set by the instance
    EXPECT_EQ(bp->other.get(), gui);               // the instance's reference wins
    EXPECT_EQ(world.find_with_tag("head")->parent(), board);
    EXPECT_FALSE(world.find_path("Hidden")->active_in_hierarchy());
    // Load by build position replaces the scene.
    ASSERT_TRUE(world.scenes().load_now("2"));
    EXPECT_EQ(world.find_all_with_tag("head").size(), 1u);
}

TEST_F(SceneFileTest, ClonedTemplateRunsHooksBeforeReturning) {
    take();
    auto* n = engine::instantiate(engine::TemplateRef{"probe_pair"}, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(n);
    EXPECT_THAT(take(), ::testing::ElementsAre("pair:create", "pair:enable"));
    EXPECT_NEAR(n->transform().position().y, 2, 1e-5);
}

TEST_F(SceneFileTest, BackgroundLoadHoldsActivation) {
    ASSERT_TRUE(world.scenes().load_now("small"));
    auto op = world.scenes().load_async("small");
    op->allow_activation = false;
    frames(20);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->is_done());
    op->allow_activation = true;
    frames(1);
    EXPECT_TRUE(op->is_done());
    EXPECT_EQ(world.find_all_with_tag("ingamegui").size(), 1u);
}

TEST_F(SceneFileTest, KeptNodesSurviveLoads) {
    ASSERT_TRUE(world.scenes().load_now("small"));
    auto* services = world.create_node("services");
    services->set_tag("ads_obj");
    world.keep_across_loads(services);
    ASSERT_TRUE(world.scenes().load_now("small"));
    EXPECT_EQ(world.find_with_tag("ads_obj"), services);
    EXPECT_EQ(world.scenes().loaded_scenes().size(), 2u);
}

struct BadFile {
    std::string text;
    std::string expected;  // part of the message
};

TEST_F(SceneFileTest, MalformedFilesFailWithFileNodeAndField) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const BadFile cases[] = {
        {"{", "bad.json: not valid JSON"},
        {"[]", "must hold a JSON object"},
        {R"({"nodes": {}})", "\"nodes\" must be a list"},
        {R"({"nodes": [{"name": "a", "components": [{"type": "Nope"}]}]})", "node 'a': unknown script type 'Nope'"},
        {R"({"nodes": [{"name": "a", "components": [{"type": "Probe", "fields": {"nope": 1}}]}]})",
         "node 'a': field 'nope': Probe has no such field"},
        {R"({"nodes": [{"name": "a", "components": [{"type": "Probe", "fields": {"number": "x"}}]}]})",
         "node 'a': field 'number': expected an integer"},
        {R"({"nodes": [{"name": "a", "components": [{"type": "Probe", "fields": {"list": [1, 2.5]}}]}]})",
         "field 'list': entry 1: expected an integer"},
        {R"({"nodes": [{"name": "a", "components": [{"type": "Probe", "fields": {"other": "ghost"}}]}]})",
         "field 'other': no node with id 'ghost'"},
        {R"({"nodes": [{"name": "a", "parent": "b"}]})", "node 'a': field 'parent'"},
        {R"({"nodes": [{"name": "a", "layer": 40}]})", "field 'layer': must be 0 to 31"},
        {R"({"nodes": [{"name": "a"}, {"name": "a"}]})", "the id is used twice"},
        {R"({"nodes": [{"name": "a", "template": "missing"}]})", "no template named 'missing'"},
        {R"({"nodes": [{"name": "a", "template": "../../etc/passwd"}]})", "bad template name"},
        {R"({"nodes": [{"name": "a", "position": [1, 2]}]})", "field 'position': expected [x, y, z]"},
        {deep, "nesting deeper than"},
        {std::string(17u << 20, ' '), "larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        engine::LoadError e;
        auto parsed = engine::parse_scene_text(c.text, "bad.json", e);
        EXPECT_FALSE(parsed) << c.expected;
        EXPECT_THAT(e.message, HasSubstr(c.expected));
        EXPECT_THAT(e.message, HasSubstr("bad.json"));
    }
}

TEST_F(SceneFileTest, AFailedLoadLeavesNoNodesAndLogsOneLine) {
    const size_t before = world.node_count();
    EXPECT_FALSE(world.scenes().load_now("boot"));  // in the list, but no file
    EXPECT_EQ(world.node_count(), before);
    EXPECT_EQ(errors(), 1u);
}

}  // namespace test
