// The services table: slots made on first use (with the World when the type takes one),
// objects provided or lent by app/ and tests, and teardown newest first.
#include "engine/core/services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace test {

namespace {
std::vector<std::string> g_gone;

struct Plain {
    std::string name = "plain";
    ~Plain() { g_gone.push_back(name); }
};
struct WithWorld {
    explicit WithWorld(engine::World& w) : world(&w) {}
    ~WithWorld() { g_gone.push_back("with world"); }
    engine::World* world;
};
// Made while another is being made, as a system that reaches for a second service does.
struct Layered {
    explicit Layered(engine::World& w) : below(&w.services().get<Plain>()) {}
    ~Layered() { g_gone.push_back(below->name == "plain" ? "layered" : "layered, below gone"); }
    Plain* below;
};
}  // namespace

TEST(Services, SlotsAreMadeOnceProvidedOrLent) {
    engine::World world;
    engine::Services& s = world.services();
    EXPECT_EQ(s.find<Plain>(), nullptr);
    Plain& made = s.get<Plain>();
    EXPECT_EQ(&s.get<Plain>(), &made);
    EXPECT_EQ(s.get<WithWorld>().world, &world);

    g_gone.clear();
    auto provided = std::make_unique<Plain>();
    provided->name = "provided";
    Plain& in_slot = s.provide<Plain>(std::move(provided));
    EXPECT_EQ(s.find<Plain>(), &in_slot);
    EXPECT_EQ(g_gone, std::vector<std::string>{"plain"}) << "a replaced object goes at once";

    Plain lent;
    lent.name = "lent";
    s.lend(&lent);
    EXPECT_EQ(s.find<Plain>(), &lent);
    s.discard<Plain>();
    EXPECT_EQ(s.find<Plain>(), nullptr);
    EXPECT_EQ(g_gone, (std::vector<std::string>{"plain", "provided"})) << "lent objects stay";
}

TEST(Services, TeardownGoesNewestFirst) {
    g_gone.clear();
    {
        engine::World world;
        world.services().get<WithWorld>();
        world.services().get<Layered>();  // makes Plain while being made
    }
    EXPECT_EQ(g_gone, (std::vector<std::string>{"layered", "plain", "with world"}));
}

}  // namespace test
