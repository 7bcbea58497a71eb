// Plays the real level scene "1" through the game binary's driver: every level loads into its
// briefing and starts, every target can be shot, level 1 is won, and the pause flow keeps time
// running.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/app/game_process.h"

using nlohmann::json;

namespace {

// The level scene of one level on the game binary's driver.
class LevelProcess {
  public:
    explicit LevelProcess(int level)
        : dir_(make_dir()),
          game_({"--headless", "--drive", "--scene", "1", "--level", std::to_string(level),
                 "--data-dir", dir_},
                dir_ + "/stderr.log") {}
    ~LevelProcess() { std::filesystem::remove_all(dir_); }
    LevelProcess(const LevelProcess&) = delete;
    LevelProcess& operator=(const LevelProcess&) = delete;

    json ask(const json& request) {
        const std::string answer = game_.exchange(request.dump());
        if (answer.empty())
            throw std::runtime_error("the game stopped answering; its log:\n" + log());
        json reply = json::parse(answer);
        EXPECT_EQ(reply.value("ok", false), true) << request.dump() << " -> " << answer;
        return reply;
    }

    json frames(int n) { return ask({{"cmd", "frames"}, {"n", n}}); }
    double time_scale() { return frames(0)["timeScale"].get<double>(); }
    void press(const std::string& path) { ask({{"cmd", "press"}, {"path", path}}); }
    bool shown(const std::string& path) {
        return ask({{"cmd", "node"}, {"path", path}})["activeInHierarchy"].get<bool>();
    }
    // A field of the script on the node with the tag.
    json get(const std::string& tag, const std::string& script, const std::string& field) {
        return ask({{"cmd", "get"}, {"tag", tag}, {"script", script}, {"field", field}})["value"];
    }
    void set(const std::string& tag, const std::string& script, const std::string& field,
             const json& value) {
        ask({{"cmd", "set"}, {"tag", tag}, {"script", script}, {"field", field}, {"value", value}});
    }
    json get_at(const std::string& path, const std::string& script, const std::string& field) {
        return ask({{"cmd", "get"}, {"path", path}, {"script", script}, {"field", field}})["value"];
    }
    json gui(const std::string& field) { return get("ingamegui", "InGameGUI", field); }
    // Paths of the live nodes with the tag.
    std::vector<std::string> tagged(const std::string& tag) {
        return ask({{"cmd", "find"}, {"tag", tag}})["paths"].get<std::vector<std::string>>();
    }
    void call_gui(const std::string& method, const json& arg = nullptr) {
        json request = {
            {"cmd", "call"}, {"tag", "ingamegui"}, {"script", "InGameGUI"}, {"method", method}};
        if (!arg.is_null()) request["arg"] = arg;
        ask(request);
    }
    std::string text(const std::string& path) { return get_at(path, "Text", "text"); }
    // Error lines written since the start of the run.
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        const json lines = ask({{"cmd", "log"}, {"since", 0}})["lines"];
        for (const json& line : lines)
            if (line["level"] == "error") out.push_back(line["text"]);
        return out;
    }

  private:
    std::string log() const {
        std::string text;
        if (FILE* f = std::fopen((dir_ + "/stderr.log").c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
            std::fclose(f);
        }
        return text;
    }
    static std::string make_dir() {
        char tmpl[] = "/tmp/quelmoria-level-XXXXXX";
        return mkdtemp(tmpl);
    }
    std::string dir_;
    test::GameProcess game_;
};

void ask_touch(LevelProcess& game, const char* phase, const json& at, int id) {
    game.ask({{"cmd", "touch"}, {"phase", phase}, {"x", at["x"]}, {"y", at["y"]}, {"id", id}});
}

// Turns the player's view, held still, onto a world point, and lets the view settle.
void aim_at(LevelProcess& game, const json& at) {
    for (const char* field : {"noiseX", "noiseY", "noisedeltaX", "noisedeltaY"})
        game.set("Player", "MouseLook", field, 0);
    const json eye = game.ask({{"cmd", "node"}, {"tag", "MainCamera"}})["position"];
    const double dx = at[0].get<double>() - eye[0].get<double>();
    const double dy = at[1].get<double>() - eye[1].get<double>();
    const double dz = at[2].get<double>() - eye[2].get<double>();
    constexpr double kDegrees = 180.0 / 3.14159265358979;
    const double yaw = std::atan2(dx, dz) * kDegrees;
    const double pitch = std::atan2(dy, std::hypot(dx, dz)) * kDegrees;
    for (const char* field : {"rotationX", "rotationXtemp"})
        game.set("Player", "MouseLook", field, yaw);
    for (const char* field : {"rotationY", "rotationYtemp"})
        game.set("Player", "MouseLook", field, pitch);
    game.frames(120);
}

const std::string kBriefing = "Canvas/Briefing";
const std::string kStart = "Canvas/Briefing/Panel/Start";
const std::string kHud = "Canvas/HUD";

TEST(LevelScene, EveryLevelLoadsFrozenBehindItsBriefingAndStarts) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelProcess game(level);
        game.frames(3);
        EXPECT_EQ(game.errors(), std::vector<std::string>{});

        // The environment of this level, frozen behind the briefing that shows its goals.
        const json env = game.ask({{"cmd", "node"}, {"tag", "env"}});
        EXPECT_EQ(env["name"], "Level " + std::to_string(level));
        const int required = game.get("env", "array_start_pos", "require_score");
        EXPECT_GT(required, 0);
        EXPECT_TRUE(game.shown(kBriefing));
        EXPECT_FALSE(game.shown(kHud));
        EXPECT_EQ(game.text("Canvas/Briefing/Panel/Level number"), std::to_string(level));
        EXPECT_EQ(game.text("Canvas/Briefing/Panel/Score to reach"), std::to_string(required));
        EXPECT_EQ(game.time_scale(), 0.0);
        EXPECT_EQ(game.gui("Mode"), -1);
        EXPECT_FALSE(game.shown("Level clock"));
        // The targets hold enough points for the bullets given, the bonus bullets of 10s and
        // 11s included, when the best ones are taken first.
        std::vector<int> points;
        for (const std::string& path : game.tagged("shooting_target"))
            points.push_back(game.get_at(path, "target_controller", "score_made"));
        std::sort(points.rbegin(), points.rend());
        int score = 0, bullets = game.gui("bullet_remaining");
        for (size_t i = 0; i < points.size() && bullets > 0 && score < required; ++i, --bullets) {
            score += points[i];
            bullets += points[i] >= 11 ? 2 : points[i] == 10 ? 1 : 0;
        }
        EXPECT_GE(score, required) << "the level cannot be won";
        // Its definition places its soldiers, paratroopers high above their spawn points.
        const json placed = game.get("env", "array_start_pos", "level_elements");
        EXPECT_FALSE(placed.empty());
        EXPECT_EQ(game.tagged("enemy_soldier").size(), placed.size());

        game.press(kStart);
        game.frames(2);
        EXPECT_EQ(game.time_scale(), 1.0);
        EXPECT_EQ(game.gui("Mode"), 0);
        EXPECT_FALSE(game.shown(kBriefing));
        EXPECT_TRUE(game.shown(kHud));
        EXPECT_TRUE(game.shown("Level clock"));
        EXPECT_EQ(game.text("Canvas/HUD/Stats/Score"), "0/" + std::to_string(required));
        game.frames(30);
        EXPECT_EQ(game.errors(), std::vector<std::string>{});
    }
}

// Aims the real rifle at every target of every level in turn, from where the level puts the
// player: each shot must reach the target's collider past the scenery and score its points
// (10 and more by the golden bullet, on arrival).
TEST(LevelScene, EveryTargetCanBeShotFromWhereThePlayerStands) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelProcess game(level);
        game.frames(3);
        game.press(kStart);
        game.frames(60);
        // Keep the level going whatever is scored, and the aim where it is put.
        game.set("ingamegui", "InGameGUI", "total_score_req", 1000);
        game.set("ingamegui", "InGameGUI", "bullet_remaining", 500);
        auto look = [&](const std::string& field, double value) {
            game.set("Player", "MouseLook", field, value);
        };
        for (const char* field : {"noiseX", "noiseY", "noisedeltaX", "noisedeltaY"}) look(field, 0);

        const json eye = game.ask({{"cmd", "node"}, {"tag", "MainCamera"}})["position"];
        const std::vector<std::string> heads = game.tagged("head");
        for (const std::string& path : game.tagged("shooting_target")) {
            const int points = game.get_at(path, "target_controller", "score_made");
            // A board is aimed above its centre (over any low cover), a bottle at its middle.
            const std::string centre = path + "/Centre";
            const bool board = std::find(heads.begin(), heads.end(), centre) != heads.end();
            const json at =
                game.ask({{"cmd", "node"}, {"path", board ? centre : path}})["position"];
            const double dx = at[0].get<double>() - eye[0].get<double>();
            const double dy = at[1].get<double>() + (board ? 0.3 : 0.25) - eye[1].get<double>();
            const double dz = at[2].get<double>() - eye[2].get<double>();
            constexpr double kDegrees = 180.0 / 3.14159265358979;
            // Touch look turns the rig to Euler(-rotationY, rotationX, 0).
            const double yaw = std::atan2(dx, dz) * kDegrees;
            const double pitch = std::atan2(dy, std::hypot(dx, dz)) * kDegrees;
            look("rotationX", yaw);
            look("rotationXtemp", yaw);
            look("rotationY", pitch);
            look("rotationYtemp", pitch);
            // Ready: the bolt has been worked and a cartridge is in.
            auto rifle = [&](const std::string& field) {
                return game.get("gun", "Gun", field).get<int>();
            };
            for (int i = 0; i < 200 && !(rifle("gunState") == 0 && rifle("AmmoIn") > 0); ++i)
                game.frames(5);
            // The view eases toward its target: let it settle.
            game.frames(90);
            const int before = game.gui("current_score");
            game.press("Canvas/HUD/Shoot");
            game.frames(240);
            EXPECT_EQ(game.gui("current_score").get<int>() - before, points) << path;
        }
        EXPECT_EQ(game.tagged("shooting_target"), std::vector<std::string>{});
        EXPECT_EQ(game.errors(), std::vector<std::string>{});
    }
}

TEST(LevelScene, TheRifleBringsDownASoldier) {
    LevelProcess game(1);
    game.frames(3);
    game.press(kStart);
    game.frames(60);
    const std::vector<std::string> soldiers = game.tagged("enemy_soldier");
    ASSERT_EQ(soldiers.size(), 1u);
    aim_at(game, game.ask({{"cmd", "node"}, {"path", soldiers[0] + "/Head volume"}})["position"]);
    game.press("Canvas/HUD/Shoot");
    // The shot alarms it; the physical bullet, about 30 m off, ends it.
    game.frames(30);
    EXPECT_EQ(game.get_at(soldiers[0], "enemy_controller", "current_animation"), "death");
    // The bullet's own "damage" (200) and the soldier's rule for a bullet body (50) both land.
    EXPECT_EQ(game.get_at(soldiers[0], "enemy_controller", "health_value"), -150);
    // A hit on a soldier is not a miss.
    EXPECT_EQ(game.get_at("Player/Main Camera/Score popup", "WorldText", "text"), "");
    EXPECT_EQ(game.gui("current_score"), 0);
    EXPECT_EQ(game.tagged("dead_soldier"), soldiers);
    EXPECT_EQ(game.tagged("enemy_soldier"), std::vector<std::string>{});
    game.frames(250);
    EXPECT_EQ(game.tagged("dead_soldier"), std::vector<std::string>{});  // removed after 4 s
    EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

// The bullet flies 3.3 m a frame and a frame need not hold a physics step: whichever frame it
// reaches a soldier 50 m out on, the soldier falls.
TEST(LevelScene, TheRifleBringsDownAFarSoldierWhicheverFrameItsBulletArrives) {
    for (int wait = 0; wait < 6; ++wait) {
        SCOPED_TRACE("shot after " + std::to_string(wait) + " more frames");
        LevelProcess game(8);
        game.frames(3);
        game.press(kStart);
        game.frames(60);
        for (const char* field : {"noiseX", "noiseY", "noisedeltaX", "noisedeltaY"})
            game.set("Player", "MouseLook", field, 0);
        const std::vector<std::string> soldiers = game.tagged("enemy_soldier");
        ASSERT_FALSE(soldiers.empty());
        const json eye = game.ask({{"cmd", "node"}, {"tag", "MainCamera"}})["position"];
        const json body =
            game.ask({{"cmd", "node"}, {"path", soldiers[0] + "/Body volume"}})["position"];
        const double dx = body[0].get<double>() - eye[0].get<double>();
        const double dy = body[1].get<double>() + 0.3 - eye[1].get<double>();
        const double dz = body[2].get<double>() - eye[2].get<double>();
        ASSERT_GT(std::hypot(dx, dz), 45);
        constexpr double kDegrees = 180.0 / 3.14159265358979;
        const double yaw = std::atan2(dx, dz) * kDegrees;
        const double pitch = std::atan2(dy, std::hypot(dx, dz)) * kDegrees;
        for (const char* field : {"rotationX", "rotationXtemp"})
            game.set("Player", "MouseLook", field, yaw);
        for (const char* field : {"rotationY", "rotationYtemp"})
            game.set("Player", "MouseLook", field, pitch);
        game.frames(120 + wait);
        game.press("Canvas/HUD/Shoot");
        game.frames(40);
        const std::vector<std::string> fallen = game.tagged("dead_soldier");
        EXPECT_NE(std::find(fallen.begin(), fallen.end(), soldiers[0]), fallen.end());
    }
}

TEST(LevelScene, FirstLevelIsWonAndItsStarsAreStored) {
    LevelProcess game(1);
    game.frames(3);
    game.press(kStart);
    game.frames(30);

    // The rifle's first shot, straight down the range, lands on the board in front.
    const size_t targets = game.tagged("shooting_target").size();
    game.press("Canvas/HUD/Shoot");
    game.frames(2);
    const int first = game.gui("current_score");
    EXPECT_GE(first, 5);
    EXPECT_EQ(game.gui("bullet_remaining"), game.gui("total_bullets").get<int>() - 1);
    EXPECT_EQ(game.tagged("shooting_target").size(), targets - 1);

    // The rest by calls, as targets report their hits: nines until the score is reached.
    const int required = game.gui("total_score_req");
    while (game.gui("current_score").get<int>() < required) {
        ASSERT_GT(game.gui("bullet_remaining").get<int>(), 0);
        game.call_gui("bullet_shooted");
        game.call_gui("add_score", 9);
    }
    EXPECT_FALSE(game.shown("Canvas/Level won panel"));
    game.frames(110);  // the end notice comes 1.5 s after the decision, the end mode 0.2 s later
    EXPECT_TRUE(game.gui("is_game_ended").get<bool>());
    EXPECT_TRUE(game.gui("game_status").get<bool>());
    EXPECT_TRUE(game.shown("Canvas/Level won panel"));
    EXPECT_FALSE(game.shown("Canvas/Level failed panel"));
    EXPECT_FALSE(game.shown(kHud));
    EXPECT_EQ(game.gui("Mode"), 2);
    EXPECT_EQ(game.time_scale(), 1.0);

    const std::string stars =
        game.ask({{"cmd", "prefs"}, {"key", "stars_value1"}})["value"].get<std::string>();
    ASSERT_GT(stars.size(), 1u);
    const int earned = stars[1] - '0';
    EXPECT_GE(earned, 1);
    EXPECT_EQ(game.ask({{"cmd", "prefs"}, {"key", "levels_unlocked"}})["value"], 2);

    // Once the ticks have run, the earned stars are lit and the way on is offered.
    game.frames(150);
    int lit = 0;
    for (int i = 1; i <= 4; ++i)
        lit += game.shown("Canvas/Level won panel/Panel/Star " + std::to_string(i));
    EXPECT_EQ(lit, earned);
    EXPECT_TRUE(game.shown("Canvas/Level won panel/Panel/Next"));
    EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

TEST(LevelScene, DesktopKeysPauseFireAndScope) {
    LevelProcess game(4);
    game.frames(3);
    game.press(kStart);
    game.frames(10);
    auto key = [&](const std::string& k) {
        game.ask({{"cmd", "key"}, {"key", k}, {"down", true}});
        game.frames(1);
        game.ask({{"cmd", "key"}, {"key", k}, {"down", false}});
        game.frames(1);
    };
    // Windy level 4 shows its wind display.
    EXPECT_TRUE(game.shown(kHud + "/Wind"));

    key("Escape");
    EXPECT_EQ(game.gui("Mode"), 1);
    EXPECT_EQ(game.time_scale(), 0.0);
    key("Space");  // the Fire button is hidden with the HUD
    key("Escape");
    EXPECT_EQ(game.gui("Mode"), 0);
    EXPECT_EQ(game.time_scale(), 1.0);
    const int bullets = game.gui("bullet_remaining");

    key("Z");
    EXPECT_TRUE(game.ask({{"cmd", "static"}, {"name", "Gun.Zooming"}})["value"].get<bool>());
    key("MouseRight");
    EXPECT_FALSE(game.ask({{"cmd", "static"}, {"name", "Gun.Zooming"}})["value"].get<bool>());
    for (int i = 0; i < 200 && !(game.get("gun", "Gun", "gunState") == 0); ++i) game.frames(5);
    game.frames(20);
    key("Space");
    EXPECT_EQ(game.gui("bullet_remaining").get<int>(), bullets - 1);
    EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

TEST(LevelScene, PauseResumeAndRestartLeaveTimeRunning) {
    LevelProcess game(1);
    game.frames(3);
    game.press(kStart);
    game.frames(10);

    game.press("Canvas/HUD/Pause");
    EXPECT_EQ(game.time_scale(), 0.0);
    EXPECT_EQ(game.gui("Mode"), 1);
    EXPECT_TRUE(game.shown("Canvas/Pause panel"));
    EXPECT_FALSE(game.shown(kHud));
    // Game time stands still while paused.
    const double paused_at = game.frames(0)["time"];
    EXPECT_EQ(game.frames(30)["time"].get<double>(), paused_at);

    game.press("Canvas/Pause panel/Panel/Resume");
    EXPECT_EQ(game.time_scale(), 1.0);
    EXPECT_EQ(game.gui("Mode"), 0);
    EXPECT_TRUE(game.shown(kHud));
    EXPECT_FALSE(game.shown("Canvas/Pause panel"));
    game.call_gui("bullet_shooted");
    game.call_gui("add_score", 9);

    game.press("Canvas/HUD/Pause");
    game.press("Canvas/Pause panel/Panel/Restart");
    EXPECT_EQ(game.time_scale(), 1.0);
    EXPECT_TRUE(game.shown("Canvas/Loading"));

    // The loading screen reloads the level scene: a fresh level, frozen behind its briefing.
    for (int i = 0; i < 60 && !game.shown(kBriefing); ++i) game.frames(10);
    ASSERT_TRUE(game.shown(kBriefing)) << "the level scene did not come back";
    EXPECT_EQ(game.ask({{"cmd", "scene"}})["active"], "1");
    EXPECT_EQ(game.gui("current_score"), 0);
    EXPECT_EQ(game.gui("Mode"), -1);
    game.press(kStart);
    EXPECT_EQ(game.time_scale(), 1.0);
    EXPECT_EQ(game.gui("Mode"), 0);
    EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

// Level 6 hands the player the launcher weapons: a finger switches them on the switch control,
// an empty rocket launcher says so and clicks dry, and rockets bought are loaded.
TEST(LevelScene, LauncherWeaponsAnswerTheFingerAndTheRocketsBought) {
    LevelProcess game(6);
    // Screen points (origin bottom-left) of the switch and fire controls on a 1280 x 720 screen.
    const json switch_at = {{"x", 1015}, {"y", 370}}, fire_at = {{"x", 1150}, {"y", 370}};
    auto tap = [&](const json& at, int id, int held_frames) {
        ask_touch(game, "began", at, id);
        game.frames(held_frames);
        ask_touch(game, "ended", at, id);
        game.frames(2);
    };
    auto weapon = [&] {
        return game
            .ask({{"cmd", "get"},
                  {"type", "WeaponController"},
                  {"script", "WeaponController"},
                  {"field", "CurrentWeapon"}})["value"]
            .get<int>();
    };
    const std::string fire = "Level 6/Launcher controls/fire_btn/";
    auto start = [&] {
        game.frames(3);
        game.press(kStart);
        game.frames(60);
    };
    start();
    ASSERT_EQ(weapon(), 1);
    tap(switch_at, 0, 2);
    EXPECT_EQ(weapon(), 0) << "the switch control takes a tap";
    EXPECT_TRUE(game.shown(fire + "No rockets"));
    EXPECT_FALSE(game.shown(fire + "Label"));
    tap(fire_at, 1, 30);
    const json sounds = game.ask({{"cmd", "sounds"}, {"since", 0}})["sounds"];
    bool clicked = false;
    for (const json& s : sounds) clicked = clicked || s["clip"] == "sfx/launcher_empty";
    EXPECT_TRUE(clicked) << "an empty launcher clicks dry: " << sounds.dump();

    // Rockets bought in the store are loaded at the next start of a level.
    game.ask({{"cmd", "prefs_set"}, {"key", "saved_missiles"}, {"type", "int"}, {"value", 2}});
    game.ask({{"cmd", "load"}, {"scene", "1"}});
    start();
    tap(switch_at, 0, 2);
    ASSERT_EQ(weapon(), 0);
    EXPECT_FALSE(game.shown(fire + "No rockets"));
    EXPECT_EQ(game.text(fire + "Rockets"), "2");
    tap(fire_at, 1, 2);
    EXPECT_EQ(game.text(fire + "Rockets"), "1");
    EXPECT_EQ(game.gui("rocket_remaining"), 1);
    EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

// Level 3's armed jeep is armoured: it shows no health, a rifle shot at it is a wasted one
// (as at any scenery that stops a shot), and it stays.
TEST(LevelScene, TheArmedJeepIsArmouredScenery) {
    LevelProcess game(3);
    game.frames(3);
    game.press(kStart);
    game.frames(60);
    const std::string jeep = "Level 3/Layout/Armed jeep 1";
    const json node = game.ask({{"cmd", "node"}, {"path", jeep}});
    EXPECT_EQ(node["scripts"], json::array({"BoxCollider"}));
    json centre = node["position"];
    centre[1] = 1.2;
    aim_at(game, centre);
    game.press("Canvas/HUD/Shoot");
    game.frames(5);
    EXPECT_EQ(game.get_at("Player/Main Camera/Score popup", "WorldText", "text"),
              "You have Missed");
    // The shot struck the jeep: its dust rises there.
    const json dust = game.ask({{"cmd", "node"}, {"name", "fx_dust"}})["position"];
    EXPECT_LT(std::hypot(dust[0].get<double>() - centre[0].get<double>(),
                         dust[2].get<double>() - centre[2].get<double>()),
              3.5);
    EXPECT_EQ(game.ask({{"cmd", "node"}, {"path", jeep}})["activeInHierarchy"], true);
    EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

}  // namespace
