#pragma once
// SIGINT and SIGTERM ask the game to save and quit, as closing the window does.

namespace app {

// Installs the handlers without restarting interrupted reads, so a driver waiting for its
// next request line wakes up and ends too.
void install_stop_signals();
bool stop_requested();

}  // namespace app
