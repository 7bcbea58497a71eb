#pragma once
// SIGINT and SIGTERM ask the game to save and quit, as closing the window does.

namespace app {

// Installs the handlers. A signal also ends standard input (interrupting a read under way),
// so a driver waiting for its next request line ends too.
void install_stop_signals();
bool stop_requested();

}  // namespace app
