/*
 * Checks how a message sent by name finds its receivers, and what is logged when there are none.
 * send() offers the message to the scripts on a node, while call() addresses one script and
 * reports whether the method ran. Receivers write to the shared journal, and the log is read to
 * tell the send modes apart.
 */
#include <gmock/gmock.h>

#include "tests/engine/core/world_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace test {

// One message with its argument and the journal entries it must leave, in the order the scripts
// were added. An empty list means that no receiver ran.
struct DeliveryCase {
    const char* message;
    engine::Value arg;
    std::vector<std::string> expected;
};

TEST_F(WorldTest, MessageDeliveryRules) {
    auto* n = world.create_node("target");
    n->add_script<QuietProbe>();
    probe(n, "a");
    auto* other = world.create_node("other");
    const DeliveryCase cases[] = {
        // Parameterless receivers run and ignore the argument.
        {"ping", 1000, {"quiet:ping", "a:ping"}},
        {"ping", {}, {"quiet:ping", "a:ping"}},
        {"take_int", 2, {"quiet:int 2", "a:int 2"}},
        // A receiver whose parameter does not accept the argument is not run.
        {"take_int", std::string("2"), {}},
        {"take_int", {}, {}},
        {"take_float", 3, {"a:float 3.000000"}},
        {"take_float", 0.5f, {"a:float 0.500000"}},
        {"take_text", std::string("hi"), {"a:text hi"}},
        {"take_text", 1.0f, {}},
        {"take_node", engine::NodeRef(other), {"a:node other"}},
    };
    for (const auto& c : cases) {
        // Clears the previous case's entries, and before the first case those from adding the
        // scripts.
        take();
        world.send(n, c.message, c.arg);
        EXPECT_EQ(take(), c.expected)
            << c.message << " with " << engine::value_kind_name(kind_of(c.arg));
    }
    // The cases that nobody accepted leave no error either, as these sends name no mode.
    EXPECT_EQ(errors(), 0u);
}

TEST_F(WorldTest, PlainWithoutReceiverLogsQuietDoesNot) {
    auto* n = world.create_node("bare");
    world.send(n, "set_bullet_active", 3, engine::SendMode::Quiet);
    EXPECT_EQ(errors(), 0u);
    world.send(n, "Click", {}, engine::SendMode::Plain);
    // An ASSERT, because the next line reads the last log entry and needs one to exist.
    ASSERT_EQ(errors(), 1u);
    EXPECT_EQ(engine::log_lines().back().text, "SendMessage Click has no receiver!");
}

TEST_F(WorldTest, PlainCallOfAMissingMethodWarnsQuietDoesNot) {
    auto* p = probe(world.create_node("caller"), "a");
    // Counted from here, so lines logged earlier do not matter.
    const size_t before = engine::log_lines().size();
    EXPECT_FALSE(world.call(p, "pnig", {}, nullptr, engine::SendMode::Quiet));
    EXPECT_EQ(engine::log_lines().size(), before);
    EXPECT_FALSE(world.call(p, "pnig"));  // misspelt "ping"
    ASSERT_EQ(engine::log_lines().size(), before + 1);
    EXPECT_EQ(engine::log_lines().back().level, engine::LogLevel::Warning);
    EXPECT_NE(engine::log_lines().back().text.find("pnig"), std::string::npos);
    EXPECT_TRUE(world.call(p, "ping"));
    EXPECT_EQ(engine::log_lines().size(), before + 1);
}

TEST_F(WorldTest, NothingIsDeliveredToInactiveOrDestroyedNodes) {
    auto* n = world.create_node("n");
    probe(n, "a");
    take();
    n->set_active(false);
    EXPECT_THAT(take(), ElementsAre("a:disable"));
    world.send(n, "ping");
    world.destroy(n);
    // Switching a destroyed node on again does not revive it: no enable hook runs and the second
    // ping is lost as well.
    n->set_active(true);
    world.send(n, "ping");
    EXPECT_THAT(take(), ElementsAre());
    EXPECT_EQ(errors(), 0u);
}

TEST_F(WorldTest, DriverStyleCallReturnsResult) {
    auto* n = world.create_node("n");
    auto* p = probe(n, "a");
    engine::json result;
    // The method's return value comes back as JSON through the pointer, apart from the bool that
    // says whether the call was made.
    EXPECT_TRUE(world.call(p, "answer", {}, &result));
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(world.call(p, "nope"));
}

}  // namespace test
