// A scripted run of the level scene through the game binary's driver (a fixed seed, fixed
// touches and shots) hashes to a pinned value: the same seed and inputs give the same run,
// and a change that alters play shows up here as a new hash that its commit updates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "tests/app/game_process.h"

using nlohmann::json;

namespace {

// The hash of the run below with seed 7. When a change alters play on purpose, replace it
// with the value the failing test prints.
constexpr uint64_t kLevelRunHash = 0xe51429ccb8b2063d;

constexpr int kLevel = 4;  // windy, so the seed reaches the wind as well as the aim noise

uint64_t fnv(uint64_t h, const std::string& text) {
    for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

class ScriptedRun {
  public:
    explicit ScriptedRun(uint32_t seed)
        : dir_(make_dir()),
          game_({"--headless", "--drive", "--seed", std::to_string(seed), "--scene", "1", "--level",
                 std::to_string(kLevel), "--data-dir", dir_}) {}
    ~ScriptedRun() { std::filesystem::remove_all(dir_); }
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    // Plays the script and returns the hash of every answer that describes the game.
    uint64_t play() {
        frames(3);
        ask({{"cmd", "press"}, {"path", "Canvas/Briefing/Panel/Start"}});
        frames(60);
        for (int round = 0; round < 4; ++round) {
            drag(640, 420, 40 - 25 * round, -12 + 6 * round);
            frames(30);
            if (round == 1) aim_at_first_target();
            if (round == 2) ask({{"cmd", "press"}, {"path", "Canvas/HUD/Zoom"}});
            frames(60);
            ask({{"cmd", "press"}, {"path", "Canvas/HUD/Shoot"}});
            for (int i = 0; i < 4; ++i) {
                frames(30);
                snapshot();
            }
        }
        frames(240);
        snapshot();
        return hash_;
    }

  private:
    json ask(const json& request) {
        const std::string line = game_.exchange(request.dump());
        if (line.empty()) {
            ADD_FAILURE() << "the game stopped answering at " << request.dump();
            return json::object();
        }
        json answer = json::parse(line);
        EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << line;
        return answer;
    }
    // Hashes the answer; real time is left out (it only paces the window).
    void record(json answer) {
        answer.erase("realtime");
        hash_ = fnv(hash_, answer.dump());
    }
    void frames(int n) { record(ask({{"cmd", "frames"}, {"n", n}})); }
    // One finger dragged by (dx, dy) pixels over ten frames.
    void drag(float x, float y, float dx, float dy) {
        ask({{"cmd", "touch"}, {"phase", "began"}, {"x", x}, {"y", y}});
        frames(1);
        for (int i = 1; i <= 10; ++i) {
            ask({{"cmd", "touch"},
                 {"phase", "moved"},
                 {"x", x + dx * static_cast<float>(i) / 10},
                 {"y", y + dy * static_cast<float>(i) / 10}});
            frames(1);
        }
        ask({{"cmd", "touch"}, {"phase", "ended"}, {"x", x + dx}, {"y", y + dy}});
        frames(1);
    }
    // Turns the view toward the first target left, a board (the aim noise of the seed stays).
    void aim_at_first_target() {
        const json paths = ask({{"cmd", "find"}, {"tag", "shooting_target"}})["paths"];
        if (paths.empty()) return;
        // A board is aimed just above its centre, as a player would over low cover.
        const std::string centre = paths[0].get<std::string>() + "/Centre";
        const json at = ask({{"cmd", "node"}, {"path", centre}})["position"];
        const json eye = ask({{"cmd", "node"}, {"tag", "MainCamera"}})["position"];
        const double dx = at[0].get<double>() - eye[0].get<double>();
        const double dy = at[1].get<double>() + 0.3 - eye[1].get<double>();
        const double dz = at[2].get<double>() - eye[2].get<double>();
        constexpr double kDegrees = 180.0 / 3.14159265358979;
        const double yaw = std::atan2(dx, dz) * kDegrees;
        const double pitch = std::atan2(dy, std::hypot(dx, dz)) * kDegrees;
        for (const auto& [field, value] : {std::pair<const char*, double>{"rotationX", yaw},
                                           {"rotationXtemp", yaw},
                                           {"rotationY", pitch},
                                           {"rotationYtemp", pitch}})
            ask({{"cmd", "set"},
                 {"tag", "Player"},
                 {"script", "MouseLook"},
                 {"field", field},
                 {"value", value}});
    }
    // The aim, the rifle, the level's counters and what is left to shoot.
    void snapshot() {
        for (const char* tag : {"MainCamera", "Player", "gun"}) {
            record(ask({{"cmd", "node"}, {"tag", tag}}));
            record(
                ask({{"cmd", "get"}, {"tag", tag}, {"script", "Transform"}, {"field", "euler"}}));
        }
        for (const char* field : {"current_score", "bullet_remaining", "add_bullets",
                                  "current_more_than", "time_remain", "Mode", "is_game_ended"})
            record(ask(
                {{"cmd", "get"}, {"tag", "ingamegui"}, {"script", "InGameGUI"}, {"field", field}}));
        for (const char* field : {"AmmoIn", "gunState", "bullet_missed"})
            record(ask({{"cmd", "get"}, {"tag", "gun"}, {"script", "Gun"}, {"field", field}}));
        const json targets = ask({{"cmd", "find"}, {"tag", "shooting_target"}});
        record(targets);
        for (const json& path : targets.value("paths", json::array()))
            record(ask({{"cmd", "node"}, {"path", path}}));
    }
    static std::string make_dir() {
        char tmpl[] = "/tmp/quelmoria-determinism-XXXXXX";
        return mkdtemp(tmpl);
    }

    std::string dir_;
    test::GameProcess game_;
    uint64_t hash_ = 1469598103934665603ull;
};

std::string hex(uint64_t h) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(h));
    return buf;
}

TEST(Determinism, ScriptedLevelRunHashesToThePinnedValue) {
    const uint64_t first = ScriptedRun(7).play();
    const uint64_t second = ScriptedRun(7).play();
    ASSERT_EQ(hex(first), hex(second)) << "the same seed and inputs gave two different runs";
    EXPECT_NE(hex(first), hex(ScriptedRun(8).play())) << "the seed does not reach the run";
    EXPECT_EQ(hex(first), hex(kLevelRunHash))
        << "The scripted level run now hashes to " << hex(first)
        << ". If the change of play is intended, set kLevelRunHash in "
           "tests/app/determinism_test.cpp to that value.";
}

}  // namespace
