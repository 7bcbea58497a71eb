// Reaching scripts by name: a misspelt name shows in the log, a subsystem that is not part of
// the scene or the build stays quiet.
#include "game/core/script_support.h"

#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "game/core/names.h"
#include "game/level/GameManager.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

class ScriptSupportTest : public WorldTest {
  protected:
    // Warnings written by `act`.
    std::vector<std::string> warnings_of(const std::function<void()>& act) {
        // Remembers where the log ends, so that only lines added by `act` are examined and older
        // ones needn't be cleared. `act` itself must not clear the log, or the start index would
        // point past the new lines.
        const size_t from = engine::log_lines().size();
        act();
        std::vector<std::string> out;
        for (size_t i = from; i < engine::log_lines().size(); ++i)
            if (engine::log_lines()[i].level == engine::LogLevel::Warning)
                out.push_back(engine::log_lines()[i].text);
        return out;
    }
};

// The dividing line is whether the script is known. A wrong member of GameManager gives one
// warning that contains the misspelt name, while a script that is absent or not built gives none.
TEST_F(ScriptSupportTest, MisspeltNamesWarnAbsentSubsystemsStayQuiet) {
    auto* manager = world.create_node("Level")->add_script<game::GameManager>();
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* warning;  // part of the one warning expected, or null for none
    };
    const Case cases[] = {
        {"call of a misspelt method",
         [&] { game::call_if(manager, engine::MessageName("player_daed")); }, "player_daed"},
        {"call on a script that is not there",
         [&] {
             // script_on finds no such script on the node, and call_if has to accept that result
             // silently.
             game::call_if(game::script_on(&manager->node(), "Advertisements"),
                           engine::MessageName("ShowBanner"));
         },
         nullptr},
        {"misspelt field of a known script", [&] { game::set_static("GameManager.levle_no", 3); },
         "GameManager.levle_no"},
        {"read of a misspelt field",
         [&] { EXPECT_FALSE(game::static_flag("GameManager.waves_complete")); },
         "GameManager.waves_complete"},
        {"value of a script not built yet", [&] { game::set_static("MouseLook_AI.is_over", true); },
         nullptr},
    };
    for (const Case& c : cases) {
        // Adds the row's description to a failure, since all rows share the same checks.
        SCOPED_TRACE(c.what);
        const std::vector<std::string> warned = warnings_of(c.act);
        if (c.warning) {
            // ASSERT, because the next line reads the first element and must not run on an empty
            // list.
            ASSERT_EQ(warned.size(), 1u);
            EXPECT_THAT(warned[0], ::testing::HasSubstr(c.warning));
        } else {
            EXPECT_THAT(warned, ::testing::IsEmpty());
        }
    }
    // Correct names reach their receivers without a word.
    game::GameManager::level_no = 0;
    EXPECT_THAT(warnings_of([&] {
                    // level_no was set to 0 just before, so the 3 found afterwards must have come
                    // through the name.
                    game::set_static("GameManager.level_no", 3);
                    EXPECT_TRUE(game::call_if(manager, engine::MessageName("game_win_called")));
                }),
                ::testing::IsEmpty());
    EXPECT_EQ(game::GameManager::level_no, 3);
    // The return value alone only says that a receiver was found; this flag shows that the method
    // ran.
    EXPECT_TRUE(manager->game_end_called);
    // The field is static and would carry the 3 into later tests.
    game::GameManager::level_no = 0;
}

}  // namespace
}  // namespace test
