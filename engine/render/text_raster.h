#pragma once
// Text to pixels with SDL2_ttf, one font file opened at each pixel size asked for. Output is
// white with coverage in alpha, so the renderer can tint it with any colour.
#include <filesystem>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "engine/render/render_types.h"

namespace engine::render {

class TextRaster {
  public:
    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // Initialises SDL2_ttf and checks that the font opens.
    bool open(const std::filesystem::path& font);
    void close();
    bool is_open() const;

    // Lines break at '\n' and, when wrap_width > 0, at spaces to fit that many pixels; lines
    // are aligned inside the widest one. Empty text gives an empty image.
    Image render(const std::string& text, int pixel_size, int wrap_width, TextAlign align);
    // Size of the unwrapped text (lines split at '\n' only).
    glm::vec2 measure(const std::string& text, int pixel_size);
    // Distance between baselines of consecutive lines.
    int line_height(int pixel_size);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
