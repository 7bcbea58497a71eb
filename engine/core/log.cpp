#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
std::vector<LogLine>& lines() {
    static std::vector<LogLine> all;
    return all;
}
bool g_echo = true;
}  // namespace

const char* log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void log(LogLevel level, std::string_view text) {
    lines().push_back({level, std::string(text)});
    if (g_echo) {
        std::fprintf(stderr, "[%s] %.*s\n", log_level_name(level), static_cast<int>(text.size()),
                     text.data());
    }
}

const std::vector<LogLine>& log_lines() { return lines(); }
void clear_log() { lines().clear(); }
void set_log_echo(bool echo) { g_echo = echo; }

}  // namespace engine
