#pragma once
// The ad mediation's on-screen log: the last few diagnostic lines of the manager, drawn in
// the top-left corner over every scene, so a tester on a phone sees which network served
// an ad without a console.
#include <deque>
#include <string>

#include "engine/core/node.h"
#include "engine/ui/graphics.h"

namespace game {

class AdScreenLog : public engine::NodeScript {
    ENGINE_SCRIPT(AdScreenLog)
  public:
    int max_lines = 10;
    std::deque<std::string> lines;
    engine::ScriptRef<engine::Text> text;

    // Adds a line to the log below `owner`, making the log on its first line.
    static void Write(engine::SceneNode& owner, const std::string& line);
    void add_line(const std::string& line);
};

}  // namespace game
