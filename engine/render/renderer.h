#pragma once
// Draws a Frame of plain data with OpenGL 3.3 core, limited to what OpenGL ES 3.0 / WebGL 2 also
// offer. Per pass: opaque meshes, then the sky behind them, then transparent meshes and world
// texts back to front; the UI goes over all passes, in order. Nothing here knows the scene.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_types.h"

namespace engine::render {

struct RenderStats {
    int draw_calls = 0;
    // Mesh items skipped because their bounding sphere lies outside the view.
    int culled = 0;
    int triangles = 0;
    // Glyph strings held as textures.
    std::size_t cached_texts = 0;
};

class Renderer {
  public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL 3.3 context. Builds shaders, meshes and the built-in textures, and
    // opens the font (without it texts are skipped, everything else works).
    bool init(const std::filesystem::path& font = kDefaultFont);
    // Frees the GL objects; call while the context is still current. The destructor does it too.
    void shutdown();
    bool ready() const;
    // GL version and renderer strings of the context, for the log.
    std::string gl_description() const;

    void render(const Frame& frame);
    // The framebuffer as left by the last render (before the buffer swap), top row first.
    bool read_pixels(int& width, int& height, std::vector<uint8_t>& rgba);
    const RenderStats& stats() const;

    // Rows top first, 4 bytes per pixel. Replaces a texture of the same name, built-ins included.
    // Repeating textures wrap (tiling), others clamp at their edges. False before init or when
    // the buffer does not match the size.
    bool register_texture(const std::string& name, int width, int height, const uint8_t* rgba,
                          bool repeat = true);
    bool register_texture(const std::string& name, int width, int height,
                          const std::vector<uint8_t>& rgba, bool repeat = true);
    // Loads a PNG file under that name.
    bool register_png(const std::string& name, const std::filesystem::path& path,
                      bool repeat = true);
    bool has_texture(const std::string& name) const;
    void remove_texture(const std::string& name);

    // Size in pixels of a UI text at that font size, lines split at '\n' only.
    glm::vec2 measure_text(const std::string& text, float font_px);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
