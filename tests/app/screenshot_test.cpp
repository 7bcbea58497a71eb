// Renders the demo and level scenes through the real binary with no display (SDL's offscreen
// driver) and checks what the pictures show: sky, ground, the HUD's texts, the scope.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/render/image.h"
#include "tests/app/game_process.h"
#include "tests/app/picture_check.h"

namespace {

using test::share;

bool sky_blue(glm::ivec3 c) {
    return c.z > 150 && c.z > c.x + 20;
}
bool grass_green(glm::ivec3 c) {
    return c.y > c.x && c.y > c.z + 20;
}
bool near_black(glm::ivec3 c) {
    return c.x < 30 && c.y < 30 && c.z < 30;
}
bool near_white(glm::ivec3 c) {
    return c.x > 190 && c.y > 190 && c.z > 190;
}

TEST(Screenshot, DemoSceneIsDrawnWithoutADisplay) {
    const test::GameDataDir temp("shot");
    const std::string& dir = temp.path();
    const std::string png = dir + "/demo.png";
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") +
                            QUELMORIA_BINARY + " --scene demo --frames 30 --screenshot " + png +
                            " --data-dir " + dir + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    engine::render::Image img;
    ASSERT_TRUE(engine::render::read_png(png, img));
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    auto px = [&](int x, int y) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
        return glm::ivec3(p[0], p[1], p[2]);
    };
    std::set<int> colours;
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) {
            auto c = px(x, y);
            colours.insert((c.x / 8) << 10 | (c.y / 8) << 5 | (c.z / 8));
        }
    EXPECT_GT(colours.size(), 200u) << "the picture is nearly blank";
    const auto sky = px(640, 20);
    EXPECT_GT(sky.z, sky.x) << "no sky at the top";
    const auto ground = px(640, 650);
    EXPECT_GT(ground.y, ground.z) << "no grass at the bottom";
    // The button's label: white text on the blue button in the bottom-right corner.
    int white = 0;
    for (int y = 620; y < 680; ++y)
        for (int x = 1030; x < 1230; ++x) {
            auto c = px(x, y);
            white += c.x > 200 && c.y > 200 && c.z > 200;
        }
    EXPECT_GT(white, 100) << "the button text is missing";
}

TEST(Screenshot, DriverTakesOneDuringAHeadlessSession) {
    const test::GameDataDir temp("shot");
    const std::string& dir = temp.path();
    const std::string png = dir + "/drive.png";
    const std::string cmd =
        std::string(
            "printf '%s\\n' '{\"cmd\":\"frames\",\"n\":5}' '{\"cmd\":\"screenshot\",\"file\":\"") +
        png + "\"}' | SDL_VIDEODRIVER=offscreen " + QUELMORIA_BINARY +
        " --headless --drive --scene demo --data-dir " + dir +
        " 2>/dev/null | grep -c '\"ok\":true' | grep -q 2";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    engine::render::Image img;
    ASSERT_TRUE(engine::render::read_png(png, img));
    EXPECT_EQ(img.width, 1280);
}

// Level 1 in play, then with the scope raised, as the player sees them at 1280x720.
TEST(Screenshot, LevelSceneShowsSkyGroundHudAndScope) {
    const test::GameDataDir temp("shot");
    const std::string& dir = temp.path();
    const std::string plain = dir + "/level.png", scoped = dir + "/scope.png";
    {
        test::GameProcess game(
            {"--headless", "--drive", "--scene", "1", "--level", "1", "--data-dir", dir},
            dir + "/stderr.log");
        for (const nlohmann::json& request : std::vector<nlohmann::json>{
                 {{"cmd", "frames"}, {"n", 3}},
                 {{"cmd", "press"}, {"path", "Canvas/Briefing/Panel/Start"}},
                 {{"cmd", "frames"}, {"n", 30}},
                 {{"cmd", "screenshot"}, {"file", plain}},
                 {{"cmd", "press"}, {"path", "Canvas/HUD/Zoom"}},
                 {{"cmd", "frames"}, {"n", 30}},
                 {{"cmd", "screenshot"}, {"file", scoped}}}) {
            const std::string answer = game.exchange(request.dump());
            ASSERT_NE(answer.find("\"ok\":true"), std::string::npos)
                << request.dump() << " -> " << answer;
        }
    }
    engine::render::Image img;
    ASSERT_TRUE(engine::render::read_png(plain, img));
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // Sky in the top band right of the clock, grass left of the rifle below the horizon.
    EXPECT_GT(share(img, 760, 100, 1160, 140, sky_blue), 0.95) << "no sky at the top";
    EXPECT_GT(share(img, 320, 470, 650, 540, grass_green), 0.95) << "no grass below";
    // The stats panel in the top-left corner: dark under its light texts (SCORE, BULLETS, ...).
    const double text = share(img, 30, 25, 310, 140, near_white);
    EXPECT_GT(text, 0.03) << "the HUD's texts are missing";
    EXPECT_LT(text, 0.4) << "the HUD's panel is missing";
    // The fire button's label, white on red.
    EXPECT_GT(share(img, 1100, 570, 1200, 610, near_white), 0.1) << "the FIRE label is missing";

    ASSERT_TRUE(engine::render::read_png(scoped, img));
    // Black bars beside the lens and a dark ring at its rim; the scene through it. (Above this
    // part of the left bar the first tutorial panel is open.)
    EXPECT_GT(share(img, 100, 462, 260, 552, near_black), 0.99) << "no bar left of the lens";
    for (double deg : {45.0, 135.0, 225.0, 315.0}) {
        const double a = deg * M_PI / 180;
        const int x = 640 + static_cast<int>(std::lround(std::cos(a) * 356));
        const int y = 360 - static_cast<int>(std::lround(std::sin(a) * 356));
        EXPECT_GT(share(img, x - 4, y - 4, x + 4, y + 4, near_black), 0.9)
            << "no dark ring at " << deg << " degrees";
    }
    const double lens_dark = share(img, 540, 260, 740, 460, near_black);
    EXPECT_LT(lens_dark, 0.1) << "the lens shows nothing but its reticle";
    EXPECT_GT(lens_dark, 0.005) << "the reticle is missing";
}

}  // namespace
