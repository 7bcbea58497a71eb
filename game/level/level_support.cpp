#include "game/level/level_support.h"

#include <cmath>
#include <cstdio>

#include "engine/core/world.h"

namespace game::level {

std::string format_00(double value) {
    // Rounding a value past the range of long long (or NaN) is undefined; no clock or
    // counter shown reaches these bounds.
    constexpr double kShownLimit = 1e15;
    if (!(std::fabs(value) < kShownLimit))
        value = std::isnan(value) ? 0 : std::copysign(kShownLimit, value);
    const long long n = std::llround(value);
    char buf[32];
    if (n < 0) {
        std::snprintf(buf, sizeof buf, "-%02lld", -n);
    } else {
        std::snprintf(buf, sizeof buf, "%02lld", n);
    }
    return buf;
}

std::string clock_text(double seconds) {
    // Round the whole time first, so 119.6 s carries into the minutes as "02:00", not "01:60".
    const double whole = std::round(seconds);
    return format_00(std::floor(whole / 60.0)) + ":" + format_00(std::fmod(whole, 60.0));
}

std::string plain_number(double value) {
    char buf[32];
    // Designer values are 32-bit floats: seven significant digits print them back as typed.
    std::snprintf(buf, sizeof buf, "%.7g", value);
    return buf;
}

const char* star_key(int level) {
    if (level <= 50) return "stars_value1";
    if (level <= 100) return "stars_value2";
    return "stars_value3";
}

std::optional<size_t> star_index(int level) {
    if (level < 1) return std::nullopt;
    const int p = level % 50;
    return static_cast<size_t>(p == 0 ? 50 : p);
}

void show_text(const engine::ScriptRef<engine::Text>& widget, const std::string& text) {
    if (engine::Text* t = widget.get()) t->text = text;
}

}  // namespace game::level
