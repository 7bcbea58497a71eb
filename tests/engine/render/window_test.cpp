/*
 * Checks the window wrapper against SDL's real event queue. Each test gets a freshly opened window
 * with an emptied queue; one then looks at its open state and GL context, the other pushes
 * hand-built SDL events and compares what a single poll returns, by position in the list.
 */
#include "engine/window/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"

namespace test {
namespace {

using engine::window::EventType;
using engine::window::Window;
using engine::window::WindowEvent;

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before create, since SDL reads the variable when video starts; the final 0
        // keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::set_log_echo(false);
        ASSERT_TRUE(window.create("window test", 320, 240, true, true)) << window.error();
        // Drains events raised by opening the window, which would otherwise shift the indices and
        // counts checked later.
        window.poll_events();
    }
    Window window;
};

SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return e;
}

TEST_F(WindowTest, OpensAtTheAskedSizeWithACurrentContext) {
    EXPECT_TRUE(window.is_open());
    EXPECT_EQ(window.size(), glm::ivec2(320, 240));
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
    window.destroy();
    EXPECT_FALSE(window.is_open());
    EXPECT_TRUE(window.poll_events().empty());
}

// SDL's events arrive as plain structs with names and pixel positions.
TEST_F(WindowTest, EventsArriveAsPlainStructs) {
    std::vector<SDL_Event> in;
    for (SDL_Keycode k : {SDLK_F11, SDLK_ESCAPE, SDLK_SPACE, SDLK_w})
        in.push_back(key(SDL_KEYDOWN, k));
    in.push_back(key(SDL_KEYUP, SDLK_w));
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window, so 0.5 of 320 and 0.25 of 240 become
    // (160, 60) below.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    finger.tfinger.fingerId = 7;
    in.push_back(finger);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.x = 10;
    click.button.y = 20;
    click.button.button = SDL_BUTTON_RIGHT;
    in.push_back(click);
    SDL_Event ignored{};
    ignored.type = SDL_USEREVENT;
    in.push_back(ignored);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "\xc3\xa9");
    in.push_back(text);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    in.push_back(quit);
    for (SDL_Event& e : in) ASSERT_EQ(SDL_PushEvent(&e), 1);

    std::vector<WindowEvent> out = window.poll_events();
    // Ten events went in; the user event has no counterpart and is dropped, so text input follows
    // the click at index 7.
    ASSERT_EQ(out.size(), 9u);
    const char* names[] = {"F11", "Escape", "Space", "W"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i].type, EventType::KeyDown);
        EXPECT_EQ(out[i].key, names[i]);
    }
    EXPECT_EQ(out[4].type, EventType::KeyUp);
    EXPECT_EQ(out[4].key, "W");
    EXPECT_EQ(out[5].type, EventType::FingerDown);
    EXPECT_EQ(out[5].position, glm::vec2(160, 60));
    EXPECT_EQ(out[5].finger, 7);
    EXPECT_EQ(out[6].type, EventType::MouseDown);
    EXPECT_EQ(out[6].position, glm::vec2(10, 20));
    EXPECT_EQ(out[6].button, 3);
    EXPECT_FALSE(out[6].from_touch);
    EXPECT_EQ(out[7].type, EventType::TextInput);
    EXPECT_EQ(out[7].text, "\xc3\xa9");
    EXPECT_EQ(out[8].type, EventType::Quit);
    EXPECT_TRUE(window.poll_events().empty());
}

}  // namespace
}  // namespace test
