// The level screen, the battle and the tutorial as laid out on screens of several sizes, and
// every translated label of them, in every language, drawn with the renderer's font at its size
// and wrapped to its rect: the drawn text must stay inside the rect, or a button's word breaks or
// a line runs out of its box.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <glm/common.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/core/paths.h"
#include "engine/render/renderer.h"
#include "engine/render/text_raster.h"
#include "engine/text/arabic_shaper.h"
#include "engine/ui/canvas.h"

namespace test {
namespace {

using nlohmann::json;

std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string unescape(std::string s) {
    const std::pair<const char*, const char*> codes[] = {{"&#10;", "\n"}, {"&lt;", "<"},
                                                         {"&gt;", ">"},   {"&quot;", "\""},
                                                         {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [code, c] : codes)
        for (size_t at = s.find(code); at != std::string::npos; at = s.find(code, at + 1))
            s.replace(at, std::strlen(code), c);
    return s;
}

// Every language file's table, by file name; Arabic shaped as the language manager shows it.
std::map<std::string, std::map<std::string, std::string>> languages() {
    std::map<std::string, std::map<std::string, std::string>> out;
    const std::regex entry("<text key=\"([^\"]*)\">([^<]*)</text>");
    for (const auto& f : std::filesystem::directory_iterator(engine::content_dir() / "lang")) {
        const std::string body = read(f.path());
        const bool arabic = body.find("LANG=\"العربية\"") != std::string::npos;
        auto& table = out[f.path().filename().string()];
        for (std::sregex_iterator it(body.begin(), body.end(), entry), end; it != end; ++it) {
            const std::string text = unescape((*it)[2]);
            table[unescape((*it)[1])] = arabic ? engine::shape_arabic(text, false, true) : text;
        }
    }
    return out;
}

struct Label {
    std::string node, key;
    int font_px;
    glm::vec2 rect;
    bool one_line;  // the placeholder of a text field, which holds one line
};

const json* component(const json& node, const char* type) {
    if (!node.contains("components")) return nullptr;
    for (const json& c : node["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// The widgets of one scene or template file laid out on a canvas of a given size, as the
// engine's Rect does it: the anchor box in the parent's rect, the pivot at the anchored
// position. A template's instance in a scene, and a file's own root, fill the canvas.
class Layout {
  public:
    Layout(const std::string& file, glm::vec2 canvas)
        : doc_(json::parse(read(engine::content_dir() / (file + ".json")))), canvas_(canvas) {
        for (const json& n : doc_["nodes"]) by_id_[n.value("id", "")] = &n;
    }
    const json& nodes() const { return doc_["nodes"]; }
    const json* node(const std::string& id) const {
        auto it = by_id_.find(id);
        return it == by_id_.end() ? nullptr : it->second;
    }
    // Bottom-left corner and size.
    glm::vec4 rect(const std::string& id) {
        if (auto it = rects_.find(id); it != rects_.end()) return it->second;
        const json& n = *by_id_.at(id);
        const bool inner = n.contains("parent") && by_id_.count(n["parent"]);
        const glm::vec4 p = inner ? rect(n["parent"]) : glm::vec4(0, 0, canvas_.x, canvas_.y);
        glm::vec4 out = p;
        if (const json* r = component(n, "Rect")) {
            const json& f = (*r)["fields"];
            const auto v2 = [&](const char* k, glm::vec2 d) {
                return f.contains(k) ? glm::vec2(f[k][0].get<float>(), f[k][1].get<float>()) : d;
            };
            const glm::vec2 origin(p.x, p.y), size(p.z, p.w);
            const glm::vec2 a_min = origin + v2("anchorMin", {0.5f, 0.5f}) * size;
            const glm::vec2 a_max = origin + v2("anchorMax", {0.5f, 0.5f}) * size;
            const glm::vec2 own = a_max - a_min + v2("sizeDelta", {100, 100});
            const glm::vec2 pivot = v2("pivot", {0.5f, 0.5f});
            const glm::vec2 at = glm::mix(a_min, a_max, pivot) + v2("anchoredPosition", {0, 0});
            out = {at - pivot * own, own};
        }
        return rects_[id] = out;
    }

  private:
    json doc_;
    glm::vec2 canvas_;
    std::map<std::string, const json*> by_id_;
    std::map<std::string, glm::vec4> rects_;
};

// The labels of a file with the size of their rects on the reference canvas (on a wider
// screen stretched rects only grow). `more` adds keys a script shows in a node's text.
std::vector<Label> labels(const std::string& name,
                          const std::map<std::string, std::vector<std::string>>& more = {}) {
    Layout layout(name, {1280, 720});
    std::vector<Label> out;
    for (const json& n : layout.nodes()) {
        const json* text = component(n, "Text");
        if (!text) continue;
        const std::string id = n.value("id", "");
        const int px = (*text)["fields"].value("fontSize", 14);
        std::vector<std::string> keys;
        if (component(n, "Langauge_Changer_UI_Text"))
            keys.push_back((*text)["fields"].value("text", ""));
        if (auto it = more.find(id); it != more.end())
            keys.insert(keys.end(), it->second.begin(), it->second.end());
        const glm::vec4 r = layout.rect(id);
        const json* parent = n.contains("parent") ? layout.node(n["parent"]) : nullptr;
        const bool one_line = parent && component(*parent, "InputField");
        for (const std::string& k : keys)
            out.push_back({name + "/" + id, k, px, {r.z, r.w}, one_line});
    }
    return out;
}

TEST(ScreenLayout, BattleAndTutorialLabelsFitTheirRectsInEveryLanguage) {
    engine::render::TextRaster raster;
    ASSERT_TRUE(raster.open(engine::render::Renderer::kDefaultFont));
    std::vector<Label> all =
        labels("templates/menu_battle",
               {{"continent_text",
                 {"Africa", "Asia", "Europe", "North America", "Oceania", "South America"}}});
    for (const char* t : {"templates/battle_ui", "templates/tutorial", "scenes/1"})
        for (Label& l : labels(t)) all.push_back(l);
    ASSERT_GT(all.size(), 30u);
    const auto tables = languages();
    ASSERT_GE(tables.size(), 6u);
    for (const auto& [file, table] : tables) {
        for (const Label& l : all) {
            const auto it = table.find(l.key);
            const std::string& shown = it == table.end() ? l.key : it->second;
            const auto image = raster.render(shown, l.font_px, static_cast<int>(l.rect.x),
                                             engine::render::TextAlign::Center);
            EXPECT_TRUE(image.width <= l.rect.x && image.height <= l.rect.y)
                << file << " " << l.node << ": \"" << shown << "\" takes " << image.width << "x"
                << image.height << " of " << l.rect.x << "x" << l.rect.y;
            if (l.one_line) {
                EXPECT_LT(image.height, 2 * raster.line_height(l.font_px))
                    << file << " " << l.node << ": \"" << shown << "\" takes two lines";
            }
            // A word wider than the rect is broken inside the word.
            std::istringstream words(shown);
            for (std::string w; words >> w;)
                EXPECT_LE(raster.measure(w, l.font_px).x, l.rect.x)
                    << file << " " << l.node << ": \"" << w << "\" is broken";
        }
    }
}

}  // namespace
}  // namespace test

namespace test {
namespace {

bool overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

// The first level's instruction panels are read during play: none may cover a control or a
// readout of the level's screen, on the reference screen or on a phone's short one.
TEST(ScreenLayout, TutorialPanelsLeaveTheLevelScreenClear) {
    const std::vector<std::string> hud = {"hud_stats", "hud_health", "hud_time",  "wind_display",
                                          "pause_btn", "shoot_btn",  "zoom_btn",  "air_btn",
                                          "medic_btn", "magazine",   "bonus_hint"};
    const std::vector<std::string> panels = {
        "bullets_point", "total_bullets", "remaning_time", "score",   "auto_golden_shot",
        "stablizer",     "aim",           "shoot",         "zoom_pan"};
    for (const glm::vec2 screen :
         {glm::vec2(1280, 720), glm::vec2(844, 390), glm::vec2(2400, 1080)}) {
        const glm::vec2 canvas = screen / engine::canvas_scale({1280, 720}, 0.5f, screen);
        Layout level("scenes/1", canvas);
        Layout tutorial("templates/tutorial", canvas);
        for (const std::string& p : panels) {
            const glm::vec4 panel = tutorial.rect(p);
            EXPECT_TRUE(panel.x >= 0 && panel.y >= 0 && panel.x + panel.z <= canvas.x &&
                        panel.y + panel.w <= canvas.y)
                << p << " leaves the " << screen.x << "x" << screen.y << " screen";
            for (const std::string& h : hud)
                EXPECT_FALSE(overlap(panel, level.rect(h)))
                    << p << " covers " << h << " on a " << screen.x << "x" << screen.y << " screen";
        }
    }
}

}  // namespace
}  // namespace test
