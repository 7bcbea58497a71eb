#pragma once
// The engine's log: every line is kept (the automation driver reads them back by index)
// and echoed to standard error.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

const char* log_level_name(LogLevel level);

void log(LogLevel level, std::string_view text);
inline void log_info(std::string_view text) { log(LogLevel::Info, text); }
inline void log_warning(std::string_view text) { log(LogLevel::Warning, text); }
inline void log_error(std::string_view text) { log(LogLevel::Error, text); }

// All lines written since the program started (or since clear_log).
const std::vector<LogLine>& log_lines();
void clear_log();
// Echo to standard error; on by default, tests may silence it.
void set_log_echo(bool echo);

}  // namespace engine
