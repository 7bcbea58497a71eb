#pragma once
// RGBA images in memory and as PNG files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::render {

// Eight bits per channel, rows top first, no padding.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
};

bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<uint8_t>& rgba);
// Any PNG libpng reads, converted to RGBA. False (and `image` left empty) on failure.
bool read_png(const std::filesystem::path& path, Image& image);
bool decode_png(const uint8_t* data, std::size_t size, Image& image);
// A downloaded picture, PNG or JPEG (the page build reads PNG only), at most max_side pixels
// on each side. False (and `image` left empty) for anything else.
bool decode_picture(const uint8_t* data, std::size_t size, int max_side, Image& image);

}  // namespace engine::render
