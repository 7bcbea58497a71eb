/*
 * Stores recent lines in one shared ring with a running count of lines written, from which the
 * cursor functions work out what is still held. Each line goes into the ring first, then to stderr
 * unless echo is off.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
struct Ring {
    std::deque<LogLine> lines;
    size_t end = 0;  // lines ever written
};
Ring& ring() {
    static Ring r;
    return r;
}
bool g_echo = true;
}  // namespace

const char* log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void log(LogLevel level, std::string_view text) {
    Ring& r = ring();
    std::string kept(text.substr(0, kMaxLogLineBytes));
    // The dots come on top of the 2048 kept bytes; the echo prints the uncut text.
    if (text.size() > kMaxLogLineBytes) kept += "...";
    if (r.lines.size() >= kMaxLogLines) r.lines.pop_front();
    r.lines.push_back({level, std::move(kept)});
    ++r.end;
    if (g_echo) {
        std::fprintf(stderr, "[%s] %.*s\n", log_level_name(level), static_cast<int>(text.size()),
                     text.data());
    }
}

const std::deque<LogLine>& log_lines() {
    return ring().lines;
}
// After 5000 lines with 4096 kept this gives 904; right after clear_log it equals log_end_index.
size_t log_first_index() {
    return ring().end - ring().lines.size();
}
size_t log_end_index() {
    return ring().end;
}
void clear_log() {
    ring().lines.clear();
}
void set_log_echo(bool echo) {
    g_echo = echo;
}

}  // namespace engine
