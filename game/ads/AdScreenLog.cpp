/*
 * Builds the log's nodes on the first line written below an owner and reuses them for later lines.
 * Each line joins a bounded queue, and the whole queue is then joined into one text and given to
 * the label, so the label's content is rebuilt on every write.
 */
#include "game/ads/AdScreenLog.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace game {

namespace {
constexpr const char* kNodeName = "AdScreenLog";
}  // namespace

void AdScreenLog::Write(engine::SceneNode& owner, const std::string& line) {
    // The child's name is the only link to the log, so renaming that node would make the next
    // write build a second one.
    engine::SceneNode* node = owner.find_child(kNodeName);
    AdScreenLog* log = node ? node->get_script<AdScreenLog>() : nullptr;
    if (!log) {
        node = engine::world().create_node(kNodeName, &owner);
        node->add_script<engine::Canvas>()->sortOrder = 90;
        engine::SceneNode* box = engine::world().create_node("Lines", node);
        auto* rect = box->add_script<engine::Rect>();
        // Anchors and pivot share the top-left corner, so the offset below means 12 units right
        // and 12 down.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
        rect->anchoredPosition = {12, -12};
        rect->sizeDelta = {760, 300};
        auto* text = box->add_script<engine::Text>();
        text->fontSize = 18;
        text->color = {1, 1, 0.6f, 1};
        log = node->add_script<AdScreenLog>();
        log->text = text;
    }
    log->add_line(line);
}

void AdScreenLog::add_line(const std::string& line) {
    // With max_lines at 10, the eleventh line pushes out the first. A limit of zero or less counts
    // as 1, so the newest line stays.
    lines.push_back(line);
    while (lines.size() > static_cast<size_t>(max_lines > 0 ? max_lines : 1)) lines.pop_front();
    std::string all;
    for (const std::string& l : lines) all += (all.empty() ? "" : "\n") + l;
    if (engine::Text* t = text.get()) t->set_text(all);
}

}  // namespace game

using game::AdScreenLog;
ENGINE_REGISTER(AdScreenLog, engine::NodeScript) {
    r.field("max_lines", &AdScreenLog::max_lines);
    r.field("text", &AdScreenLog::text);
}
