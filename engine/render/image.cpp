/*
 * Writes RGBA pixels to PNG files and decodes PNG data into an Image, using libpng's simplified
 * API. Reading from a path loads the bytes first and then shares the in-memory decoder. Both
 * readers empty the output image at the start, so a failed read leaves no old pixels in it.
 */
#include "engine/render/image.h"

#include <png.h>

#include <cstring>

#include "engine/core/file_reader.h"
#include "engine/core/log.h"

namespace engine::render {
namespace {

// Expects a png whose header has already been read. The result is built aside and moved into image
// only on success.
bool finish_read(png_image& png, Image& image) {
    png.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    // The size depends on the format set above: four bytes per pixel, so 2 by 3 pixels take 24.
    out.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image = std::move(out);
    return true;
}

}  // namespace

bool write_png(const std::filesystem::path& path, int width, int height,
               const std::vector<uint8_t>& rgba) {
    // Widening before multiplying avoids int overflow on large sizes. A longer buffer is accepted
    // and its tail ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log_error("write_png: " + path.string() + ": the pixel buffer does not match the size");
        return false;
    }
    png_image png;
    // libpng expects a zeroed struct with its version filled in.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        log_error("write_png: " + path.string() + ": " + png.message);
        return false;
    }
    return true;
}

bool read_png(const std::filesystem::path& path, Image& image) {
    image = Image{};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    const FileText file = read_file(path, file_cap::picture);
    if (!file.ok()) {
        log_warning("render: " + file.message());
        return false;
    }
    return decode_png(reinterpret_cast<const uint8_t*>(file.text.data()), file.text.size(), image);
}

bool decode_png(const uint8_t* data, std::size_t size, Image& image) {
    image = Image{};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) return false;
    return finish_read(png, image);
}

}  // namespace engine::render
