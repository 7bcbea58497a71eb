// The frame profile only watches: a profiled frame runs the same hooks in the same order,
// books each frame once, and asks for the group of every script whose hooks it times.
#include "engine/core/frame_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world_internal.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

std::vector<std::string>& grouped() {
    static std::vector<std::string> labels;
    return labels;
}

int group_by_label(const engine::NodeScript& s) {
    const std::string& label = static_cast<const Probe&>(s).label;
    grouped().push_back(label);
    return label == "b" ? 2 : 0;
}

class FrameProfileTest : public WorldTest {
  protected:
    // Two scripts; the second one's node is destroyed after the second frame.
    std::vector<std::string> play(engine::FrameProfile* profile) {
        {
            engine::World w;
            probe(w.create_node("a"), "a");
            engine::SceneNode* b = w.create_node("b");
            probe(b, "b");
            engine::internals(w).set_frame_profile(profile);
            for (int i = 0; i < 4; ++i) {
                w.step_frame(kFrame);
                if (i == 1) w.destroy(b);
            }
            engine::internals(w).set_frame_profile(nullptr);
            w.step_frame(kFrame);
        }
        return take();
    }
};

TEST_F(FrameProfileTest, WatchesWithoutChangingTheFrame) {
    grouped().clear();
    const std::vector<std::string> plain = play(nullptr);
    EXPECT_TRUE(grouped().empty());

    engine::FrameProfile profile;
    profile.group_of = group_by_label;
    EXPECT_EQ(play(&profile), plain);
    EXPECT_EQ(profile.frames, 4u);  // the unprofiled fifth frame is not booked
    // "b" updates in the first two frames only, "a" in all four.
    EXPECT_EQ(grouped(), (std::vector<std::string>{"a", "b", "a", "b", "a", "a"}));
    EXPECT_GE(profile.seconds[engine::FrameProfile::kUpdates],
              profile.update_seconds[0] + profile.update_seconds[2] - 1e-12);
    EXPECT_EQ(profile.update_seconds[1], 0);
    EXPECT_GE(profile.total(), profile.seconds[engine::FrameProfile::kUpdates]);

    profile.clear();
    EXPECT_EQ(profile.frames, 0u);
    EXPECT_EQ(profile.total(), 0);
    EXPECT_EQ(profile.group_of, group_by_label);
}

}  // namespace
}  // namespace test
