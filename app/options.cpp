/*
 * Reads the argument list once, left to right, into an Options value. Flags set a bool, while
 * options with a value take the argument after them; numbers, the date, the platform and the data
 * directory are checked before the result is returned. The first bad argument ends the pass with
 * an empty optional and one message in `error`. A repeated option overwrites the earlier one.
 * Nothing is created on disk here: the data directory is only tested.
 */
#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>

namespace app {

const char* usage() {
    return "usage: quelmoria [options]\n"
           "  --headless            no window or sound device; each frame is 1/60 s\n"
           "  --drive               automation protocol: JSON lines on stdin/stdout\n"
           "  --scene NAME          start scene (default: the boot scene)\n"
           "  --level N             level to play, 1 to 150 (sets GameManager.level_no)\n"
           "  --data-dir DIR        where the saved game lives\n"
           "  --seed N              seed of the random source\n"
           "  --platform P          desktop, android or ios (what device queries report)\n"
           "  --offline             no network reachability\n"
           "  --date YYYY-MM-DD     today's UTC date\n"
           "  --debug-build         behave as a debug build\n"
           "  --no-keyboard         the device has no keyboard (hides key hints)\n"
           "  --screenshot FILE     render, write a PNG after --frames N frames, exit\n"
           "  --frames N            frames to run before the screenshot or exit\n"
           "  --fps N               window frame cap (default: the display, or 60 without\n"
           "                        vsync; 0: no cap and no vsync)\n"
           "  --help                this text\n";
}

namespace {
// Accepts a decimal number that fills the string to its end and lies in lo..hi, both included:
// "12x" fails because strtoll stops at the x. The empty string is refused first, since strtoll
// would read it as 0. `out` is written only on success.
bool parse_int(const char* s, long long lo, long long hi, long long& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    const long long v = std::strtoll(s, &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}
// The pattern admits digits only, in fixed widths, so the stoi calls below cannot throw or
// overflow.
bool valid_date(const std::string& d) {
    static const std::regex re(R"(^(\d{4})-(\d{2})-(\d{2})$)");
    std::smatch m;
    if (!std::regex_match(d, m, re)) return false;
    const int year = std::stoi(m[1]), month = std::stoi(m[2]), day = std::stoi(m[3]);
    if (month < 1 || month > 12 || day < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month check above keeps the index inside the table. February gains a day in leap years:
    // 2024-02-29 and 2000-02-29 pass, 1900-02-29 does not.
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}
// A data directory is one that exists, or one that can be made under the nearest existing
// ancestor; a file there would fail every save later.
bool usable_data_dir(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    // With an error_code these filesystem calls report failure through it instead of throwing.
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    if (ec) return error = "--data-dir " + dir + ": " + ec.message(), false;
    if (fs::exists(p, ec)) {
        if (fs::is_directory(p, ec)) return true;
        return error = "--data-dir " + dir + " is not a directory", false;
    }
    // Climbs to the nearest ancestor that exists. For /home/a/b with only /home present, /home/a
    // is not found and /home, a directory, gives true.
    for (p = p.parent_path(); !p.empty(); p = p.parent_path()) {
        const fs::file_status st = fs::status(p, ec);
        if (st.type() == fs::file_type::not_found) {
            // The root is its own parent, so without this the loop would never end.
            if (p == p.parent_path()) break;
            continue;
        }
        if (fs::is_directory(st)) return true;
        return error =
                   "--data-dir " + dir + " lies under " + p.string() + ", which is not a directory",
               false;
    }
    return error = "--data-dir " + dir + " cannot be made", false;
}
}  // namespace

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves `i` past the value, so the loop does not read it as an option. The next argument
        // is taken whatever it looks like: "--scene --drive" sets the scene to "--drive".
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--drive") {
            o.drive = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--debug-build") {
            o.debug_build = true;
        } else if (a == "--no-keyboard") {
            o.no_keyboard = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad option after --help still makes the call fail.
            o.help = true;
        } else if (a == "--scene") {
            const char* v = value("--scene");
            if (!v) return std::nullopt;
            o.scene = v;
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v || !*v) return error = "--data-dir needs a directory", std::nullopt;
            if (!usable_data_dir(v, error)) return std::nullopt;
            o.data_dir = v;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return std::nullopt;
            // The upper bound is the largest uint32_t, so the cast loses nothing.
            if (!parse_int(v, 0, 4294967295LL, n)) return error = "bad --seed value", std::nullopt;
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--level") {
            const char* v = value("--level");
            if (!v) return std::nullopt;
            // The lower bound of 1 keeps 0 free to mean that no level was given.
            if (!parse_int(v, kFirstLevel, kLastLevel, n))
                return error = "--level must be a whole number from " +
                               std::to_string(kFirstLevel) + " to " + std::to_string(kLastLevel),
                       std::nullopt;
            o.level = static_cast<int>(n);
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return std::nullopt;
            if (!parse_int(v, 0, 100000000, n)) return error = "bad --frames value", std::nullopt;
            o.frames = static_cast<int>(n);
        } else if (a == "--fps") {
            const char* v = value("--fps");
            if (!v) return std::nullopt;
            // 0 is a valid request here; an absent option leaves the field at -1.
            if (!parse_int(v, 0, 1000, n))
                return error = "--fps must be a whole number from 0 to 1000", std::nullopt;
            o.fps = static_cast<int>(n);
        } else if (a == "--platform") {
            const char* v = value("--platform");
            if (!v) return std::nullopt;
            o.platform = v;
            if (o.platform != "desktop" && o.platform != "android" && o.platform != "ios")
                return error = "--platform must be desktop, android or ios", std::nullopt;
        } else if (a == "--date") {
            const char* v = value("--date");
            if (!v) return std::nullopt;
            o.date = v;
            if (!valid_date(o.date))
                return error = "--date must be a calendar date, YYYY-MM-DD", std::nullopt;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v || !*v) return error = "--screenshot needs a file", std::nullopt;
            o.screenshot = v;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
