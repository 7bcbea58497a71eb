/*
 * Filters links before opening them, and logs shared texts. open checks the address, journals the
 * outcome and may start a helper program, whose process id goes into started_. reap later collects
 * those that have ended.
 */
#include "platform/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/journal.h"
#include "engine/core/log.h"

// Passed on so the opener inherits the game's environment.
extern char** environ;

namespace platform {

bool is_openable_link(const std::string& url) {
    static const char* const schemes[] = {"http://", "https://", "itms-apps://", "amzn://"};
    bool known = false;
    for (const char* s : schemes) known = known || url.rfind(s, 0) == 0;
    if (!known) return false;
    // Unsigned, so UTF-8 bytes above 0x7f are not negative and mistaken for control characters.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Openers that have ended are collected so none stays behind as a zombie.
void DesktopLinks::reap() {
    std::vector<int> running;
    for (int pid : started_) {
        int status = 0;
        // With WNOHANG, 0 means still running; an ended process or an error drops the id from the
        // list.
        if (waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
    }
    started_ = std::move(running);
}

DesktopLinks::~DesktopLinks() {
    // Does not wait: openers still running are left alone.
    reap();
}

bool DesktopLinks::open(const std::string& url) {
    if (!is_openable_link(url)) {
        engine::log_warning("link refused (not an address this game opens): " + url.substr(0, 200));
        engine::record("links", {{"url", url}, {"opened", false}});
        return false;
    }
    engine::record("links", {{"url", url}, {"opened", true}});
    engine::log_info("opening " + url);
#ifndef __EMSCRIPTEN__
    if (!run_opener_) return true;
    // posix_spawnp runs the program directly; the address is one argument and never parsed.
    const std::string program = "xdg-open";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        engine::log_warning("cannot start xdg-open for " + url);
        return true;
    }
    started_.push_back(pid);
    // Collects earlier openers too, so the list does not grow with every link.
    reap();
#endif
    return true;
}

void ShareLog::share(const std::string& title, const std::string& subject,
                     const std::string& message) {
    engine::json entry{{"share", title}, {"subject", subject}, {"text", message}};
    engine::record("links", entry);
    engine::log_info("shared: " + message);
    // Without a file the share is still journaled and logged.
    if (file_.empty()) return;
    std::ofstream out(file_, std::ios::app);
    out << entry.dump() << '\n';
}

}  // namespace platform
