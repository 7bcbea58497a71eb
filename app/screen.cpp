/*
 * Shows the world in a window and passes the window's events to the engine's input. Drawing builds
 * a complete frame description first, adds the save warning to it, and renders it only when it
 * differs from the last one rendered or a redraw is due. Screen keeps both descriptions for that
 * comparison. open has to succeed before anything is drawn or read back.
 */
#include "app/screen.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/image.h"
#include "engine/scene_render/frame_builder.h"
#include "engine/scene_render/pictures.h"

namespace app {
namespace {

// Window pixels have a top-left origin; the game's screen positions are bottom-left.
glm::vec2 to_screen(const engine::window::Window& w, glm::vec2 p) {
    // In a window 720 high, y = 100 from the top becomes 620 from the bottom.
    return {p.x, static_cast<float>(w.size().y) - p.y};
}

}  // namespace

bool Screen::open(bool hidden, bool resizable) {
    if (!window_.create("Quelmoria", 1280, 720, resizable, hidden)) {
        engine::log_error("cannot open the window: " + window_.error());
        return false;
    }
    if (!renderer_.init()) {
        engine::log_error("cannot start the renderer");
        return false;
    }
    engine::register_content_pictures(renderer_);
    return true;
}

// The save notice is added before the comparison, so its coming or going counts as a changed
// picture and is drawn at once.
bool Screen::draw(engine::World& world, bool force) {
    const glm::ivec2 size = window_.size();
    engine::input().set_screen_size(glm::vec2(size));
    engine::upload_published_pictures(renderer_);
    engine::build_frame(world, size.x, size.y, frame_);
    add_save_notice(size);
    // Half a second at most between redraws of a still picture, for whatever the window
    // system lost meanwhile (an uncovered window, a context that dropped its buffer).
    constexpr int kMaxStillFrames = 30;
    // Until the first drawing shown_ is only a default frame, which an empty scene might equal,
    // hence shown_valid_. After a drawing, 30 identical calls are skipped and the 31st draws
    // again.
    if (!force && shown_valid_ && still_frames_ < kMaxStillFrames && frame_ == shown_) {
        ++still_frames_;
        return false;
    }
    still_frames_ = 0;
    renderer_.render(frame_);
    // Swapping keeps the drawn frame for the next comparison without copying its lists.
    std::swap(frame_, shown_);
    shown_valid_ = true;
    return true;
}

// While saves fail the player must know that progress made now will be lost.
void Screen::add_save_notice(glm::ivec2 size) {
    if (engine::prefs().save_error().empty()) return;
    const float w = static_cast<float>(size.x);
    const float band = 56;
    engine::render::UiItem back;
    back.rect = {0, 0, w, band};
    back.color = {0.55f, 0.05f, 0.05f, 0.85f};
    frame_.ui.push_back(back);
    engine::render::UiItem text;
    text.kind = engine::render::UiItem::Kind::Text;
    // Inset 16 on both sides: at a width of 1280 the text gets 1248.
    text.rect = {16, 0, w - 32, band};
    text.color = {1, 1, 1, 1};
    text.font_px = 26;
    text.align = engine::render::TextAlign::Center;
    text.text = "Progress could not be saved: check the free space and the data folder.";
    frame_.ui.push_back(text);
}

bool Screen::save_png(const std::string& file) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!renderer_.read_pixels(w, h, rgba)) return false;
    return engine::render::write_png(file, w, h, rgba);
}

// `mouse_down` belongs to the caller and must outlive the call, because a drag spans many frames.
// Mouse events marked from_touch are skipped: the finger events already report that contact, and
// one tap would count as two touches. Quit returns at once, dropping the later events of this
// batch.
bool handle_events(Screen& screen, bool& mouse_down) {
    auto& in = engine::input();
    auto& w = screen.window();
    for (const auto& e : w.poll_events()) {
        using T = engine::window::EventType;
        switch (e.type) {
            case T::Quit:
                return false;
            case T::MouseDown:
                if (e.button == 3 && !e.from_touch) in.push_key("MouseRight", true);
                if (e.button == 1 && !e.from_touch) {
                    mouse_down = true;
                    in.push_touch(0, engine::TouchPhase::Began, to_screen(w, e.position));
                }
                break;
            case T::MouseMotion:
                // Motion with the button up is hovering and makes no touch.
                if (mouse_down && !e.from_touch)
                    in.push_touch(0, engine::TouchPhase::Moved, to_screen(w, e.position));
                break;
            case T::MouseUp:
                if (e.button == 3 && !e.from_touch) in.push_key("MouseRight", false);
                // Requiring mouse_down means no touch ends here that never began.
                if (e.button == 1 && mouse_down && !e.from_touch) {
                    mouse_down = false;
                    in.push_touch(0, engine::TouchPhase::Ended, to_screen(w, e.position));
                }
                break;
            case T::MouseWheel:
                if (!e.from_touch) in.push_wheel(e.delta.y);
                break;
            case T::FingerDown:
                // The offset keeps finger 0 from sharing touch 0 with the mouse.
                in.push_touch(static_cast<int>(e.finger + 1), engine::TouchPhase::Began,
                              to_screen(w, e.position));
                break;
            case T::FingerMotion:
                in.push_touch(static_cast<int>(e.finger + 1), engine::TouchPhase::Moved,
                              to_screen(w, e.position));
                break;
            case T::FingerUp:
                in.push_touch(static_cast<int>(e.finger + 1), engine::TouchPhase::Ended,
                              to_screen(w, e.position));
                break;
            case T::KeyDown:
                // Without the repeat test, holding F11 would keep flipping the mode. The key still
                // reaches the game below.
                if (e.key == "F11" && !e.repeat) w.toggle_fullscreen();
                if (!e.repeat) in.push_key(e.key, true);
                break;
            case T::KeyUp:
                in.push_key(e.key, false);
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace app
