// Renders the demo scene through the real binary with no display (SDL's offscreen driver)
// and checks the picture shows a scene, a sky and the HUD.
#include <gtest/gtest.h>
#include <glm/vec3.hpp>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/image.h"

namespace {

TEST(Screenshot, DemoSceneIsDrawnWithoutADisplay) {
    char tmpl[] = "/tmp/quelmoria-shot-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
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
    std::filesystem::remove_all(dir);
}

TEST(Screenshot, DriverTakesOneDuringAHeadlessSession) {
    char tmpl[] = "/tmp/quelmoria-shot-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string png = dir + "/drive.png";
    const std::string cmd = std::string("printf '%s\\n' '{\"cmd\":\"frames\",\"n\":5}' '{\"cmd\":\"screenshot\",\"file\":\"") +
                            png + "\"}' | SDL_VIDEODRIVER=offscreen " + QUELMORIA_BINARY +
                            " --headless --drive --scene demo --data-dir " + dir + " 2>/dev/null | grep -c '\"ok\":true' | grep -q 2";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    engine::render::Image img;
    ASSERT_TRUE(engine::render::read_png(png, img));
    EXPECT_EQ(img.width, 1280);
    std::filesystem::remove_all(dir);
}

}  // namespace
