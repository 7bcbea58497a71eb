/*
 * Checks how scene and template files are read, refused and turned into nodes, and how the scene
 * manager swaps scenes. Tests either use the shared test data folder or write their own files
 * through use_content, which points the engine at a temporary folder. Parsing and instantiating
 * are separate steps: parse_scene_text checks the text and fills a LoadError, then
 * instantiate_scene creates nodes in the world. The content folder and the template cache are
 * process-wide, so the fixture sets them before each test and resets them afterwards.
 */
#include "engine/core/scene_file.h"

#include <gmock/gmock.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/paths.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/graphics.h"
#include "tests/engine/core/world_fixture.h"

using ::testing::HasSubstr;

namespace test {

class SceneFileTest : public WorldTest {
  protected:
    void SetUp() override {
        // The base goes first: it clears the log and the journal that the later steps and the test
        // write to.
        WorldTest::SetUp();
        engine::set_content_dir(QUELMORIA_TEST_DATA);
        // Templates are cached by name, so an entry read from another content folder would
        // otherwise answer for this one.
        engine::clear_template_cache();
        world.scenes().load_build_list();
    }
    void TearDown() override {
        // These settings outlive the fixture's world, so they are put back even when the test
        // never called use_content.
        engine::set_content_dir({});
        engine::clear_template_cache();
        if (!temp_.empty()) std::filesystem::remove_all(temp_);
    }
    // Makes a fresh content folder holding `files` (path below it -> text) and loads from it.
    void use_content(const std::vector<std::pair<std::string, std::string>>& files) {
        // The folder is made once per test. A second call adds to it, and files from the first
        // call stay unless overwritten.
        if (temp_.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "qm_scenes_XXXXXX").string();
            // mkdtemp replaces the six X characters in place, so it needs a writable buffer and
            // not a string literal.
            temp_ = mkdtemp(pattern.data());
        }
        for (const auto& [rel, text] : files) {
            std::filesystem::create_directories((temp_ / rel).parent_path());
            // The stream is a temporary: it closes at the end of the statement, so the text is on
            // disk before the engine reads it.
            std::ofstream(temp_ / rel) << text;
        }
        engine::set_content_dir(temp_);
        engine::clear_template_cache();
    }
    std::filesystem::path temp_;
};

// A file of `count` plain nodes, each below the one before when `chained`.
std::string node_list(size_t count, bool chained, const std::string& components = "") {
    std::string text = R"({"nodes": [)";
    for (size_t i = 0; i < count; ++i) {
        // The comma goes before each node but the first, which keeps the list valid JSON for every
        // count, zero included. Nodes get a name and no id, and the parent line below refers to
        // that name.
        text += (i ? ",\n" : "") + std::string(R"({"name": "n)") + std::to_string(i) + '"';
        // The first node has no predecessor and stays a root: a chained list of 3 gives n0, n1
        // below n0, and n2 below n1.
        if (chained && i) text += R"(, "parent": "n)" + std::to_string(i - 1) + '"';
        if (!components.empty()) text += R"(, "components": )" + components;
        text += "}";
    }
    return text + "]}";
}

// A template that holds `copies` instances of template `next` (none when empty).
std::string holder_template(const std::string& next, int copies) {
    // The raw string closes the root node but leaves the list open, so each copy starts with a
    // comma and the return adds the end.
    std::string text = R"({"nodes": [{"id": "root", "name": "Holder"})";
    for (int k = 0; next.size() && k < copies; ++k)
        text += R"(, {"id": "c)" + std::to_string(k) + R"(", "parent": "root", "template": ")" +
                next + '"' + "}";
    return text + "]}";
}

TEST_F(SceneFileTest, LoadsNodesFieldsTemplatesAndReferences) {
    // ASSERT and not EXPECT, since the lookups below would dereference null nodes if the load
    // failed.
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
    // The reference is checked by address: the id in the file must resolve to the very node that
    // find_path returns.
    EXPECT_EQ(p->other.get(), board);
    EXPECT_EQ(board->tag(), "shooting_target");
    EXPECT_NEAR(board->transform().position().z, 20, 1e-5);
    auto* bp = board->get_script<Probe>();
    EXPECT_EQ(bp->label, "pair");
    EXPECT_EQ(bp->number, 9);         // set by the instance
    EXPECT_EQ(bp->other.get(), gui);  // the instance's reference wins
    EXPECT_EQ(world.find_with_tag("head")->parent(), board);
    EXPECT_FALSE(world.find_path("Hidden")->active_in_hierarchy());
    // Load by build position replaces the scene.
    ASSERT_TRUE(world.scenes().load_now("2"));
    // One match shows that the first scene's node is gone; had the second load added to the world,
    // there would be two.
    EXPECT_EQ(world.find_all_with_tag("head").size(), 1u);
}

TEST_F(SceneFileTest, ClonedTemplateRunsHooksBeforeReturning) {
    // Drops what is already in the journal, so the list below holds the clone's notes alone.
    take();
    // The quaternion takes w first, so this is no rotation.
    auto* n =
        engine::instantiate(engine::TemplateRef{"probe_pair"}, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(n);
    // No frame has run, so create and enable come from the call itself and start is not yet noted.
    // The "pair" prefix shows that the template's label was in place before on_create.
    EXPECT_THAT(take(), ::testing::ElementsAre("pair:create", "pair:enable"));
    EXPECT_NEAR(n->transform().position().y, 2, 1e-5);
}

TEST_F(SceneFileTest, BackgroundLoadHoldsActivation) {
    ASSERT_TRUE(world.scenes().load_now("small"));
    auto op = world.scenes().load_async("small");
    // With activation held, the load may read its file but not swap the scenes. Twenty frames are
    // ample for this file, so the progress stops at the 0.9 mark and the operation stays open.
    op->allow_activation = false;
    frames(20);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->is_done());
    op->allow_activation = true;
    frames(1);
    EXPECT_TRUE(op->is_done());
    // The old scene holds a node with this tag too, so a count of one proves that it was replaced
    // and not added to.
    EXPECT_EQ(world.find_all_with_tag("ingamegui").size(), 1u);
}

TEST_F(SceneFileTest, KeptNodesSurviveLoads) {
    ASSERT_TRUE(world.scenes().load_now("small"));
    auto* services = world.create_node("services");
    services->set_tag("ads_obj");
    // Without this the second load would remove the node along with the rest of the old world
    // content.
    world.keep_across_loads(services);
    ASSERT_TRUE(world.scenes().load_now("small"));
    // Compared by address: the same node object lives on, not a new one with the same tag.
    EXPECT_EQ(world.find_with_tag("ads_obj"), services);
    EXPECT_EQ(world.scenes().loaded_scenes().size(), 2u);
}

struct BadFile {
    std::string text;
    std::string expected;  // part of the message
};

TEST_F(SceneFileTest, MalformedFilesFailWithFileNodeAndField) {
    // 100000 nested lists are well-formed JSON, but a parser that recurses without a bound would
    // run out of stack on them.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Each case breaks one rule, and its expected text names the node and field where there is
    // one. The size cases sit just past their limits. In the chain, n0 is level 1 and n127 is
    // level 128, so n128 is the first node too deep. With one collider per node, n1000 carries the
    // 1001st. The blank file is 17 MiB against a limit of 16.
    const BadFile cases[] = {
        {"{", "bad.json: not valid JSON"},
        {"[]", "must hold a JSON object"},
        {R"({"nodes": {}})", "\"nodes\" must be a list"},
        {R"({"nodes": [{"name": "a", "components": [{"type": "Nope"}]}]})",
         "node 'a': unknown script type 'Nope'"},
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
        {R"({"nodes": [{"name": "a", "position": [1, 2]}]})",
         "field 'position': expected [x, y, z]"},
        {deep, "nesting deeper than"},
        // Values outside their field's range.
        {R"({"nodes": [{"name": "a", "components": [{"type": "Image", "fields": {"fillMethod": 3}}]}]})",
         "node 'a': field 'fillMethod': value 3 is not one of 0 to 2"},
        {R"({"nodes": [{"name": "a", "components": [{"type": "Image", "fields": {"fillMethod": "Diagonal"}}]}]})",
         "field 'fillMethod': unknown value 'Diagonal' (one of None, Horizontal, Radial360)"},
        {R"({"nodes": [{"name": "a", "components": [{"type": "Probe", "fields": {"number": 2147483648}}]}]})",
         "field 'number': integer 2147483648 does not fit 32 bits"},
        {R"({"nodes": [{"name": "a", "components": [{"type": "Probe", "fields": {"number": -2147483649}}]}]})",
         "field 'number': integer -2147483649 does not fit"},
        {R"({"nodes": [{"name": "a", "components": [{"type": "Probe", "fields": {"number": 18446744073709551615}}]}]})",
         "field 'number': integer 18446744073709551615 does not fit"},
        {R"({"nodes": [{"name": "a", "components": [{"type": "Probe", "fields": {"decimal": 1e39}}]}]})",
         "field 'decimal': number 1e+39 is out of range for a decimal"},
        {R"({"nodes": [{"name": "a", "position": [0, -1e39, 0]}]})",
         "field 'position': number -1e+39"},
        {R"({"nodes": [{"name": "a", "components": [{"type": "Dropdown", "fields": {"captionText": "b"}}]}, {"name": "b"}]})",
         "node 'a': field 'captionText': node has no Text"},
        // Overrides of a template's children.
        {R"({"nodes": [{"name": "a", "children": {}}]})",
         "only template instances take \"children\""},
        {R"({"nodes": [{"name": "a", "template": "probe_rig", "children": {"Body/Nope": {}}}]})",
         "node 'a/Body/Nope': field 'children': "},
        {R"({"nodes": [{"name": "a", "template": "probe_rig", "children": {"Twin": {}}}]})",
         "more than one node of"},
        {R"({"nodes": [{"name": "a", "template": "probe_rig", "children": {"Body": {"fields": {"Probe": {}}}}}]})",
         "node 'a/Body': field 'fields': the template's node has no Probe"},
        {R"({"nodes": [{"name": "a", "template": "probe_rig", "children": {"Body/Barrel": {"fields": {"Probe": {"number": 1.5}}}}}]})",
         "node 'a/Body/Barrel': field 'number': expected an integer"},
        {R"({"nodes": [{"name": "a", "template": "probe_rig", "children": {"Body": {"tag": "x"}}}]})",
         "field 'tag': unknown key for a template's child"},
        // Sizes no level needs.
        {node_list(200000, true),
         "node 'n128': field 'parent': the node hierarchy is deeper than 128 levels"},
        {node_list(1001, false, R"([{"type": "SphereCollider"}])"),
         "node 'n1000': one load would create more than 1000 colliders"},
        {std::string(17u << 20, ' '), "larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        // A new error object per case, so that a message left by an earlier case cannot satisfy
        // the checks.
        engine::LoadError e;
        auto parsed = engine::parse_scene_text(c.text, "bad.json", e);
        EXPECT_FALSE(parsed) << c.expected;
        EXPECT_THAT(e.message, HasSubstr(c.expected));
        // The name passed to the parser must appear in each message, as it tells a user with many
        // files which one to open.
        EXPECT_THAT(e.message, HasSubstr("bad.json"));
    }
}

// The conversion the driver shares with scene files: nothing wraps or turns infinite.
TEST(FieldValueTest, ValuesOutsideTheirKindAreRefused) {
    // The conversion needs a resolver for node references. No case here names a node, so an empty
    // answer is enough.
    struct NoNodes : engine::RefResolver {
        engine::NodeRef resolve_node(const engine::json&) override { return {}; }
    } none;
    using engine::ValueKind;
    struct Case {
        const char* text;
        ValueKind kind;  // None: guessed from the value's shape
        bool accepted;
    };
    // Integers are tried on both sides of the 32-bit range: 2147483647 and -2147483648 pass, and
    // one step beyond either is refused. Decimals end near 3.4e38, so 1e39 would turn infinite;
    // inside a vector one such entry refuses the whole value. The None rows show that guessing the
    // kind does not widen the limits: 4294967296, which is 2 to the 32nd, is refused and does not
    // wrap to 0.
    const Case cases[] = {
        {"2147483647", ValueKind::Int, true},
        {"-2147483648", ValueKind::Int, true},
        {"2147483648", ValueKind::Int, false},
        {"-2147483649", ValueKind::Int, false},
        {"18446744073709551615", ValueKind::Int, false},
        {"1.5", ValueKind::Int, false},
        {"true", ValueKind::Int, false},
        {"3.4e38", ValueKind::Float, true},
        {"7", ValueKind::Float, true},
        {"1e39", ValueKind::Float, false},
        {"-1e39", ValueKind::Float, false},
        {"[0, 1e39, 0]", ValueKind::Vec3, false},
        {"1e39", ValueKind::None, false},
        {"4294967296", ValueKind::None, false},
        {"2.5", ValueKind::None, true},
    };
    for (const Case& c : cases) {
        const auto j = engine::json::parse(c.text);
        bool accepted = true;
        // Refusal is reported by throwing. Only FieldError counts as one; an exception of another
        // type leaves the loop and fails the test.
        try {
            if (c.kind == ValueKind::None)
                engine::value_guess_from_json(j, none);
            else
                engine::value_from_json(j, c.kind, none);
        } catch (const engine::FieldError&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << c.text;
    }
}

TEST_F(SceneFileTest, EnumFieldsTakeNamesOrNumbers) {
    engine::LoadError e;
    // One node carries both spellings: a value's name for the Image and a plain number for the
    // Text, where 4 stands for MiddleCenter.
    auto parsed = engine::parse_scene_text(
        R"({"nodes": [{"name": "a", "components": [{"type": "Image", "fields": {"fillMethod": "Radial360"}},
                                                    {"type": "Text", "fields": {"alignment": 4}}]}]})",
        "enums.json", e);
    ASSERT_TRUE(parsed) << e.message;
    // Parsing creates no nodes; the components exist only after this call, so the field values are
    // read from the returned roots.
    auto roots = engine::instantiate_scene(world, *parsed, nullptr, e);
    ASSERT_TRUE(roots) << e.message;
    EXPECT_EQ(roots->front()->get_script<engine::Image>()->fillMethod,
              engine::FillMethod::Radial360);
    EXPECT_EQ(roots->front()->get_script<engine::Text>()->alignment,
              engine::TextAlignment::MiddleCenter);
}

TEST_F(SceneFileTest, InstancesOverrideTheirTemplatesChildren) {
    engine::LoadError e;
    // Two instances of one template share the scene: "plain" sets nothing and shows the template's
    // own values, while "custom" overrides its root and three nodes below it. Children are
    // addressed by their path under the instance, and "gui" is an id from the scene, outside the
    // template.
    auto parsed = engine::parse_scene_text(R"({"nodes": [
        {"id": "gui", "name": "GUI"},
        {"id": "plain", "template": "probe_rig", "name": "Plain"},
        {"id": "custom", "template": "probe_rig", "name": "Custom", "fields": {"Probe": {"number": 10}},
         "children": {
           "Body/Barrel": {"position": [0, 0, 3], "scale": [2, 2, 2], "fields": {"Probe": {"number": 20, "other": "gui"}}},
           "Body": {"active": false},
           "Body/Pair": {"euler": [0, 90, 0], "fields": {"Probe": {"number": 30}}}}}]})",
                                           "rigs.json", e);
    ASSERT_TRUE(parsed) << e.message;
    ASSERT_TRUE(engine::instantiate_scene(world, *parsed, nullptr, e)) << e.message;
    struct Case {
        std::string path;
        int number;
        float z;
        std::string other;  // the node Probe.other names
    };
    // Plain/Body/Barrel shows the template's values: number 2, z 1 and a reference to the
    // template's root, which in this instance is the node named Plain. The same node under Custom
    // has 20, 3 and the scene's GUI node. Custom/Body/Pair overrides only the number, so it goes
    // from 0 to 30 while its reference stays on Head.
    const Case cases[] = {
        {"Plain", 1, 0, ""},
        {"Plain/Body/Barrel", 2, 1, "Plain"},
        {"Custom", 10, 0, ""},
        {"Custom/Body/Barrel", 20, 3, "GUI"},
        {"Plain/Body/Pair", 0, 0, "Head"},
        {"Custom/Body/Pair", 30, 0, "Head"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Paths also reach nodes below an inactive parent, which matters here because Custom's
        // Body is switched off.
        auto* n = world.find_path(c.path);
        ASSERT_TRUE(n);
        auto* p = n->get_script<Probe>();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->number, c.number);
        EXPECT_NEAR(n->transform().local_position().z, c.z, 1e-6);
        // An unset reference is compared as an empty string, so the same line serves cases with
        // and without a target.
        EXPECT_EQ(p->other ? p->other->name() : "", c.other);
    }
    EXPECT_NEAR(world.find_path("Custom/Body/Barrel")->transform().local_scale().x, 2, 1e-6);
    EXPECT_NEAR(world.find_path("Custom/Body/Pair")->transform().local_euler().y, 90, 1e-3);
    EXPECT_FALSE(world.find_path("Custom/Body")->active_self());
    // The other instance's Body must stay active: an override belongs to its instance and must not
    // change the shared template.
    EXPECT_TRUE(world.find_path("Plain/Body")->active_self());
}

TEST_F(SceneFileTest, TemplateNestingAndNodeCountAreLimited) {
    // chain_k holds chain_k+1, 40 deep; fan_k holds four of fan_k+1, 12 deep (4^12 nodes).
    std::vector<std::pair<std::string, std::string>> files;
    // The last file, chain_39, holds no further template, so the chain ends. Entering at chain_k
    // nests 40 - k templates: 16 from chain_24 and 17 from chain_23.
    for (int k = 0; k < 40; ++k)
        files.push_back({"templates/chain_" + std::to_string(k) + ".json",
                         holder_template(k < 39 ? "chain_" + std::to_string(k + 1) : "", 1)});
    // Each level has four times the nodes of the one above. From fan_0 they sum to 1 + 4 + ... +
    // 4^11, about 5.6 million. From fan_3 the sum ends at 4^8, about 87000, below the limit of
    // 500000. At 12 levels the fan stays within the nesting limit, so only the node count can
    // refuse it.
    for (int k = 0; k < 12; ++k)
        files.push_back({"templates/fan_" + std::to_string(k) + ".json",
                         holder_template(k < 11 ? "fan_" + std::to_string(k + 1) : "", 4)});
    use_content(files);
    const auto scene_with = [](const std::string& tmpl) {
        return R"({"nodes": [{"name": "top", "template": ")" + tmpl + R"("}]})";
    };
    struct Case {
        std::string tmpl;
        std::string expected;  // empty: loads
    };
    const Case cases[] = {
        {"chain_24", ""},  // 16 templates deep: the most allowed
        {"chain_23", "templates nest deeper than 16 levels"},
        {"chain_0", "templates nest deeper than 16 levels"},
        {"fan_0", "one load would create more than 500000 nodes (the limit per load)"},
        {"fan_3", ""},  // 4^8 nodes and a few: fine
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpl);
        engine::LoadError e;
        // Both limits act while parsing, so an oversized scene is refused before a single node is
        // created.
        auto parsed = engine::parse_scene_text(scene_with(c.tmpl), "nest.json", e);
        if (c.expected.empty()) {
            ASSERT_TRUE(parsed) << e.message;
            EXPECT_GE(parsed->node_total, 1u);
            // An accepted case has no message to check.
            continue;
        }
        EXPECT_FALSE(parsed);
        EXPECT_THAT(e.message, HasSubstr("nest.json"));
        EXPECT_THAT(e.message, HasSubstr(c.expected));
    }
    // Cached templates count too: chain_23 (16 deep) was read above, chain_22 holds it.
    engine::LoadError e;
    // The template is asked for directly, with no scene around it, so the message must name the
    // template's own file.
    EXPECT_FALSE(engine::find_template("chain_22", e));
    EXPECT_THAT(e.message, HasSubstr("chain_22.json"));
    EXPECT_THAT(e.message, HasSubstr("deeper than 16"));
}

TEST_F(SceneFileTest, InstantiatingBelowADeepParentIsRefused) {
    engine::SceneNode* parent = nullptr;
    // Builds a chain of 127 nodes, one short of the limit, and leaves parent at its lowest node.
    for (int i = 0; i < engine::kMaxHierarchyDepth - 1; ++i)
        parent = world.create_node("n", parent);
    // The template is two levels deep. Below level 127 its root would be level 128 and its child
    // 129, so the whole instance is refused with a null result and one logged error.
    EXPECT_TRUE(engine::instantiate(engine::TemplateRef{"probe_pair"}, parent) == nullptr);
    EXPECT_EQ(errors(), 1u);
    EXPECT_THAT(engine::log_lines().back().text, HasSubstr("deeper than 128 levels"));
    // One step higher the child lands on level 128, exactly the limit, so the same template is
    // accepted.
    EXPECT_TRUE(engine::instantiate(engine::TemplateRef{"probe_pair"}, parent->parent()));
}

TEST_F(SceneFileTest, HalfDoneLoadReportsExactlyHalf) {
    // 240 nodes load over six frames: three done is 0.45, which single precision misses.
    use_content({{"scenes/six.json", node_list(240, false)}});
    world.scenes().set_build_list({"boot", "six"});
    auto op = world.scenes().load_async("six");
    op->allow_activation = false;
    frames(3);
    // EXPECT_EQ and not EXPECT_FLOAT_EQ: the value must match to the last bit, with no tolerance
    // for rounding.
    EXPECT_EQ(op->progress(), 0.45f);
}

TEST_F(SceneFileTest, AFailedActivationStartsThePreviousSceneAgain) {
    // The template must exist at first, so that scene b can be read; the failure is meant to come
    // later, at activation.
    use_content({{"scenes/a.json", R"({"nodes": [{"name": "A node"}]})"},
                 {"scenes/b.json", R"({"nodes": [{"name": "b", "template": "gone"}]})"},
                 {"templates/gone.json", R"({"nodes": [{"name": "Gone"}]})"}});
    world.scenes().set_build_list({"boot", "a", "b"});
    ASSERT_TRUE(world.scenes().load_now("a"));
    auto op = world.scenes().load_async("b");
    // Holding activation opens a gap between reading and creating nodes, in which the test can
    // remove the template.
    op->allow_activation = false;
    frames(1);
    // The template goes away while the load is held.
    std::filesystem::remove(temp_ / "templates/gone.json");
    // Deleting the file is not enough, since the cached copy would still serve the load.
    engine::clear_template_cache();
    op->allow_activation = true;
    frames(5);
    // A failed load counts as done as well, so code that waits for is_done does not wait forever
    // and must ask failed separately.
    EXPECT_TRUE(op->is_done());
    EXPECT_TRUE(op->failed());
    // Scene a is active again with its node in the world, and nothing of b is left behind.
    EXPECT_EQ(world.scenes().active_scene(), "a");
    EXPECT_TRUE(world.find_path("A node"));
    EXPECT_FALSE(world.find_path("b"));
    EXPECT_EQ(errors(), 1u);
}

TEST_F(SceneFileTest, AFailedLoadLeavesNoNodesAndLogsOneLine) {
    // Taken before the attempt, so the test does not depend on how many nodes the world starts
    // with.
    const size_t before = world.node_count();
    EXPECT_FALSE(world.scenes().load_now("boot"));  // in the list, but no file
    EXPECT_EQ(world.node_count(), before);
    EXPECT_EQ(errors(), 1u);
}

// A build list is data too: a scene named out of content/ is refused with one line naming
// the reason, however good the file it points at.
TEST_F(SceneFileTest, ASceneNameThatLeavesContentIsNotRead) {
    // The target is a well-formed scene one level above the content folder, so the load cannot
    // fail for a missing or broken file; the name alone must cause the refusal.
    use_content({{"outside.json", node_list(1, false)},
                 {"content/build.json", R"({"scenes": ["../../outside"]})"}});
    // use_content made the whole temporary folder the content folder. This narrows it to the
    // subfolder, which puts outside.json beyond it.
    engine::set_content_dir(temp_ / "content");
    ASSERT_TRUE(world.scenes().load_build_list());
    const size_t before = world.node_count();
    EXPECT_FALSE(world.scenes().load_now("../../outside"));
    EXPECT_EQ(world.node_count(), before);
    // ASSERT, because the next line reads the last log entry and needs one to exist.
    ASSERT_EQ(errors(), 1u);
    EXPECT_NE(engine::log_lines().back().text.find("leaves the folder"), std::string::npos)
        << engine::log_lines().back().text;
}

}  // namespace test
