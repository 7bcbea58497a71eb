#pragma once
// The engine's log: recent lines are kept in a bounded ring (the automation driver reads them
// back by a cursor that counts every line ever written) and every line is echoed to standard
// error.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

const char* log_level_name(LogLevel level);

void log(LogLevel level, std::string_view text);
inline void log_info(std::string_view text) {
    log(LogLevel::Info, text);
}
inline void log_warning(std::string_view text) {
    log(LogLevel::Warning, text);
}
inline void log_error(std::string_view text) {
    log(LogLevel::Error, text);
}

// At most this many recent lines are kept, each cut to kMaxLogLineBytes; a long run or a chatty
// fault cannot grow the log without bound.
inline constexpr size_t kMaxLogLines = 4096;
inline constexpr size_t kMaxLogLineBytes = 2048;

// The kept lines, oldest first (all lines since clear_log when fewer than kMaxLogLines).
const std::deque<LogLine>& log_lines();
// Cursor of the first kept line: lines before it have been dropped from the ring.
size_t log_first_index();
// Cursor one past the newest line: the count of lines written since the program started.
size_t log_end_index();
// Drops the kept lines; cursors keep counting.
void clear_log();
// Echo to standard error; on by default, tests may silence it.
void set_log_echo(bool echo);

}  // namespace engine
