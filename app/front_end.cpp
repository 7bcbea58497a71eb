#include "app/front_end.h"

namespace app {

bool front_end_available() { return false; }
int run_window(Runtime&, const Options&) { return 1; }
std::function<bool(const std::string&)> headless_screenshot_hook(Runtime&) { return {}; }

}  // namespace app
