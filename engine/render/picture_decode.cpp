/*
 * Recognises a picture by its first bytes and decodes it to RGBA. decode_picture sends PNG data to
 * decode_png and, outside Emscripten builds, JPEG data to libjpeg through decode_jpeg. libjpeg
 * reports fatal errors through a callback that must not return, so they leave by longjmp and end
 * as a plain false.
 */
#include "engine/render/image.h"

#ifndef __EMSCRIPTEN__
#include <jpeglib.h>

#include <csetjmp>
#endif

namespace engine::render {
namespace {

// The length is tested first, so a short buffer is never indexed past its end.
bool is_png(const uint8_t* d, std::size_t n) {
    return n >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G';
}
bool is_jpeg(const uint8_t* d, std::size_t n) {
    return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}

#ifndef __EMSCRIPTEN__
// mgr must stay the first member: libjpeg hands back a pointer to it, and on_jpeg_error casts that
// to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void on_jpeg_error(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
// Replaces libjpeg's default, which prints to stderr.
void on_jpeg_message(j_common_ptr) {}

// Kept free of objects with destructors between setjmp and the decode, so a longjmp out
// of libjpeg leaks nothing.
bool decode_jpeg(const uint8_t* data, std::size_t size, int max_side, Image& image) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = on_jpeg_error;
    err.mgr.output_message = on_jpeg_message;
    uint8_t* rows = nullptr;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(rows);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The header alone gives the size, so an oversized picture is turned down before its pixels
    // are allocated or decoded.
    if (info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<unsigned>(max_side) ||
        info.image_height > static_cast<unsigned>(max_side)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const size_t w = info.output_width, h = info.output_height;
    rows = static_cast<uint8_t*>(std::malloc(w * h * 3));
    if (!rows) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        // output_scanline is advanced by libjpeg with each row read, so it gives both the target
        // row and the end of the loop.
        JSAMPROW row = rows + static_cast<size_t>(info.output_scanline) * w * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    image.rgba.resize(w * h * 4);
    // Widens three bytes per pixel to four; JPEG has no alpha, so it is set opaque.
    for (size_t i = 0; i < w * h; ++i) {
        image.rgba[i * 4 + 0] = rows[i * 3 + 0];
        image.rgba[i * 4 + 1] = rows[i * 3 + 1];
        image.rgba[i * 4 + 2] = rows[i * 3 + 2];
        image.rgba[i * 4 + 3] = 255;
    }
    std::free(rows);
    return true;
}
#endif

}  // namespace

bool decode_picture(const uint8_t* data, std::size_t size, int max_side, Image& image) {
    image = Image{};
    bool ok = false;
    if (is_png(data, size)) {
        ok = decode_png(data, size, image) && image.width <= max_side && image.height <= max_side;
#ifndef __EMSCRIPTEN__
    } else if (is_jpeg(data, size)) {
        ok = decode_jpeg(data, size, max_side, image);
#endif
    }
    // A PNG over max_side has been decoded by now, so its pixels are dropped here.
    if (!ok) image = Image{};
    return ok;
}

}  // namespace engine::render
