#pragma once
// The automation driver: one JSON object per line in, one JSON line out.
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/core/codec.h"

namespace engine {
class World;
}

namespace app {

class Driver {
  public:
    struct Hooks {
        std::function<void()> step_frame;                    // one frame of 1/60 s
        std::function<bool(const std::string&)> screenshot;  // may be empty
        std::function<std::string()> save;  // flush the saved game: "" or why it failed
    };
    Driver(engine::World& world, Hooks hooks) : world_(world), hooks_(std::move(hooks)) {}

    // Past these a request is refused unread: its answer is a short error.
    static constexpr size_t kMaxRequestBytes = 1 << 20;
    static constexpr int kMaxRequestDepth = 32;
    static constexpr long long kMaxFrames = 10000000;  // one "frames" request

    // Answers one request line; sets `quit` for "quit".
    std::string handle_line(const std::string& line, bool& quit);
    // Answers lines until "quit", end of input, or keep_going() turning false.
    void serve(std::istream& in, std::ostream& out, const std::function<bool()>& keep_going);

  private:
    static bool read_line(std::istream& in, std::string& line);
    engine::json handle(const engine::json& req, bool& quit);

    engine::World& world_;
    Hooks hooks_;
    std::function<bool()> keep_going_;
};

}  // namespace app
