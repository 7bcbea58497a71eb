#pragma once
// A hidden window on SDL's offscreen driver (EGL, no display server) with a renderer, and pixel
// helpers for checking what was drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>
#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace test {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    glm::ivec4 at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Mean colour over a pixel rectangle.
    glm::vec4 mean(int x0, int y0, int x1, int y1) const {
        glm::vec4 sum(0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += glm::vec4(at(x, y));
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }
    // Colours counted after dropping the low 3 bits of each channel.
    std::size_t distinct_colours() const {
        std::set<uint32_t> seen;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            seen.insert((rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3));
        return seen.size();
    }
};

class GlTest : public ::testing::Test {
  protected:
    // Derived fixtures may pick another size in their constructor.
    int frame_w = 320, frame_h = 240;

    void SetUp() override {
        // ctest sets the driver too; an explicit choice (e.g. x11 under Xvfb) is kept.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::set_log_echo(false);
        engine::clear_log();
        ASSERT_TRUE(window.create("render test", frame_w, frame_h, false, true)) << window.error();
        ASSERT_TRUE(renderer.init());
    }
    void TearDown() override {
        renderer.shutdown();
        window.destroy();
    }

    Pixels draw(const engine::render::Frame& frame) {
        renderer.render(frame);
        Pixels p;
        EXPECT_TRUE(renderer.read_pixels(p.width, p.height, p.rgba));
        return p;
    }
    engine::render::Frame frame_of(std::vector<engine::render::ScenePass> passes = {},
                                   std::vector<engine::render::UiItem> ui = {}) {
        engine::render::Frame f;
        f.width = frame_w;
        f.height = frame_h;
        f.passes = std::move(passes);
        f.ui = std::move(ui);
        return f;
    }
    // A pass that draws on black: depth is cleared, colour is not, so no sky.
    static engine::render::ScenePass black_pass() {
        engine::render::ScenePass pass;
        pass.camera.clear_color = false;
        return pass;
    }
    static engine::render::DrawItem item(engine::render::MeshShape shape, glm::vec3 position,
                                         glm::vec3 scale, glm::vec4 colour, bool unlit = true) {
        engine::render::DrawItem d;
        d.shape = shape;
        d.model = glm::scale(glm::translate(glm::mat4(1), position), scale);
        d.material.color = colour;
        d.material.unlit = unlit;
        return d;
    }

    engine::window::Window window;
    engine::render::Renderer renderer;
};

}  // namespace test
