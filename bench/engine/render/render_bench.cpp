/*
 * Measures how long the renderer takes to draw one fixed scene in an offscreen window. The scene
 * is described once as a Frame, holding a 3D pass and a list of UI items, and the loop submits
 * that same Frame again and again, so building it is not timed.
 */
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"

namespace {

using namespace engine::render;

// One offscreen 1280x720 frame of 500 lit, textured, fogged cubes over a ground plane and sky,
// with a small HUD. glFinish waits for the GPU, so the time is the whole frame.
void BM_Frame500Cubes(benchmark::State& state) {
    // The final 0 keeps a video driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::set_log_echo(false);
    engine::window::Window window;
    Renderer renderer;
    // The order matters: init runs only after the window was created, as || stops at the first
    // failure.
    if (!window.create("bench", 1280, 720, false, true) || !renderer.init()) {
        state.SkipWithError("no GL context");
        return;
    }
    Frame frame;
    ScenePass pass;
    pass.camera.position = {0, 6, -25};
    pass.camera.rotation = glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0));
    pass.env.fog = true;
    pass.env.fog_density = 0.01f;
    DrawItem ground;
    ground.shape = MeshShape::Plane;
    ground.model = glm::scale(glm::mat4(1), glm::vec3(20, 1, 20));
    ground.material.texture = "ground_grass";
    ground.material.tiling = {30, 30};
    pass.items.push_back(ground);
    const char* textures[] = {"wood", "concrete", "camo", ""};
    for (int i = 0; i < 500; ++i) {
        DrawItem cube;
        // Lays the cubes in 20 rows of 25, stacked at three heights. Cube 30 is column 5 of row 1,
        // so it sits at x = -14, y = 0.5, z = 2.5.
        cube.model = glm::translate(
            glm::mat4(1), glm::vec3((i % 25) * 2.0f - 24, 0.5f + (i % 3), (i / 25) * 2.5f));
        cube.material.texture = textures[i % 4];
        cube.material.color = glm::vec4(0.5f + 0.02f * (i % 25), 0.6f, 0.7f, 1);
        pass.items.push_back(cube);
    }
    frame.passes.push_back(pass);
    UiItem text;
    text.kind = UiItem::Kind::Text;
    text.text = "Score 120";
    text.rect = {20, 20, 300, 40};
    frame.ui.push_back(text);
    for (auto _ : state) {
        renderer.render(frame);
        glFinish();
    }
    state.counters["draw_calls"] = renderer.stats().draw_calls;
    // Called by hand while the window, declared before the renderer, still exists.
    renderer.shutdown();
}
BENCHMARK(BM_Frame500Cubes)->Unit(benchmark::kMillisecond);

}  // namespace
