/*
 * Turns strings into RGBA images and measures them, using SDL_ttf fonts that are opened on first
 * use and kept per pixel size. A successful open must come first: until then render gives an empty
 * image and measure gives zero. Both fetch their font through the same cache, so they agree on its
 * size, and close empties that cache before another font file can be used.
 */
#include "engine/render/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "engine/core/log.h"

namespace engine::render {

struct TextRaster::Impl {
    std::filesystem::path font_path;
    bool ttf_started = false;
    // Keyed by the clamped size, so requests for 2 and 4 share one entry. A null value records a
    // size that failed to open, which is then neither retried nor logged again until close.
    std::map<int, TTF_Font*> fonts;

    TTF_Font* font(int pixel_size) {
        pixel_size = std::clamp(pixel_size, 4, 512);
        auto it = fonts.find(pixel_size);
        if (it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(font_path.c_str(), pixel_size);
        if (!f) log_warning("text: cannot open " + font_path.string() + ": " + TTF_GetError());
        fonts[pixel_size] = f;
        return f;
    }
};

TextRaster::TextRaster() : impl_(std::make_unique<Impl>()) {}
TextRaster::~TextRaster() {
    close();
}

bool TextRaster::open(const std::filesystem::path& font) {
    close();
    if (TTF_Init() != 0) {
        log_warning(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
        return false;
    }
    impl_->ttf_started = true;
    impl_->font_path = font;
    // Opening one size up front makes a bad path fail here rather than at the first render.
    if (!impl_->font(24)) {
        close();
        return false;
    }
    return true;
}

void TextRaster::close() {
    // Fonts go before TTF_Quit, while the library is still up.
    for (auto& [size, f] : impl_->fonts)
        if (f) TTF_CloseFont(f);
    impl_->fonts.clear();
    // SDL_ttf counts its initialisations, so this balances only our own.
    if (impl_->ttf_started) TTF_Quit();
    // Clearing the flag lets close run again, as from the destructor, without a second TTF_Quit.
    impl_->ttf_started = false;
}

bool TextRaster::is_open() const {
    return impl_->ttf_started;
}

Image TextRaster::render(const std::string& text, int pixel_size, int wrap_width, TextAlign align) {
    Image image;
    if (!impl_->ttf_started || text.empty()) return image;
    TTF_Font* f = impl_->font(pixel_size);
    if (!f) return image;
    // Alignment is state of the cached font, so it is set on each call or the previous caller's
    // would carry over.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(std::max(wrap_width, 0)));
    if (!surface) return image;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4, while the image is tightly
    // packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.rgba[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

glm::vec2 TextRaster::measure(const std::string& text, int pixel_size) {
    if (!impl_->ttf_started) return glm::vec2(0);
    TTF_Font* f = impl_->font(pixel_size);
    if (!f) return glm::vec2(0);
    int widest = 0, lines = 0;
    std::istringstream in(text);
    std::string line;
    // Empty lines count towards the height but a final '\n' adds none: "a\n\nb" is three lines,
    // "a\n" is one.
    while (std::getline(in, line)) {
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &w, &h);
        widest = std::max(widest, w);
        ++lines;
    }
    return glm::vec2(widest, lines * TTF_FontLineSkip(f));
}

int TextRaster::line_height(int pixel_size) {
    TTF_Font* f = impl_->ttf_started ? impl_->font(pixel_size) : nullptr;
    return f ? TTF_FontLineSkip(f) : pixel_size;
}

}  // namespace engine::render
