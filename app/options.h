#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

constexpr int kFirstLevel = 1, kLastLevel = 150;

struct Options {
    bool headless = false;
    bool drive = false;
    std::string scene;     // empty: the boot scene
    std::string data_dir;  // empty: the user's data directory
    uint32_t seed = 1;
    std::string platform = "desktop";
    bool offline = false;
    std::string date;  // YYYY-MM-DD
    bool debug_build = false;
    bool no_keyboard = false;  // a touch device: no key hints
    int level = 0;             // 0: leave GameManager.level_no alone; else kFirstLevel..kLastLevel
    std::string screenshot;    // write a PNG after `frames` frames and exit
    int frames = -1;           // headless without the driver: stop after this many frames
    int fps = -1;              // window frame cap; -1: the display's vsync, else 60; 0: none
    bool help = false;
};

// Parses the command line; on a bad flag or value returns nothing and sets `error`.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);
const char* usage();

}  // namespace app
