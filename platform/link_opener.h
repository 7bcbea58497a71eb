#pragma once
// The link and share stand-ins of the desktop. A link is checked against the schemes the game
// uses (http, https, itms-apps, amzn), recorded for the driver's `links`, and, when the
// opener is on, handed to xdg-open as one argument of a direct exec (no shell ever sees it).
// A share appends its texts to shares.jsonl in the data directory and records its link.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/service/links.h"
#include "engine/service/share.h"

namespace platform {

// Whether the address starts with an allowed scheme and carries no control characters.
bool is_openable_link(const std::string& url);

class DesktopLinks : public engine::service::Links {
  public:
    // `run_opener` false records without starting a program (headless runs, tests).
    explicit DesktopLinks(bool run_opener) : run_opener_(run_opener) {}
    ~DesktopLinks() override;
    bool open(const std::string& url) override;

  private:
    void reap();
    bool run_opener_;
    std::vector<int> started_;
};

class ShareLog : public engine::service::Share {
  public:
    explicit ShareLog(std::filesystem::path file) : file_(std::move(file)) {}
    void share(const std::string& title, const std::string& subject,
               const std::string& message) override;

  private:
    std::filesystem::path file_;
};

}  // namespace platform
