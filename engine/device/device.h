#pragma once
// What the program knows about the device it runs on; set from the command line.
#include <string>

namespace engine {

enum class Platform { Desktop, Android, Ios };

struct Device {
    Platform platform = Platform::Desktop;
    bool online = true;      // network reachability
    std::string today = "";  // UTC date "YYYY-MM-DD"; empty: the real date
    bool debug_build = false;
    bool headless = false;
    bool keyboard = true;  // a keyboard is an input here, so key hints mean something
    std::string application_id = "com.quelmoria.sniper";
    bool quit_requested = false;  // the game asked to close; the front end quits

    bool is_phone() const { return platform != Platform::Desktop; }
    std::string today_utc() const;  // `today`, or the system's UTC date
};

// The device facts of the current World.
Device& device();
const char* platform_name(Platform p);

}  // namespace engine
