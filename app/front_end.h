#pragma once
// The window front end; a build without one answers false and runs headless.
#include <functional>
#include <string>

#include "app/options.h"
#include "app/runtime.h"

namespace app {

bool front_end_available();
int run_window(Runtime& runtime, const Options& options);
// The game will not start (a usage error, a held data folder, a start scene that fails): the
// message is already on standard error; a front end that has a page of its own shows it too.
void show_refused_start(const std::string& message);
// For the driver's "screenshot" in a headless session (renders offscreen); empty if none.
std::function<bool(const std::string&)> headless_screenshot_hook(Runtime& runtime);

}  // namespace app
