// Every translated label of the battle lobby, the battle's controls and the tutorial panels,
// in every language, drawn with the renderer's font at its size and wrapped to its rect:
// the drawn text must stay inside the rect, or a button's word breaks or a line runs out of
// its box.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/core/paths.h"
#include "engine/render/renderer.h"
#include "engine/render/text_raster.h"
#include "engine/text/arabic_shaper.h"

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
};

const json* component(const json& node, const char* type) {
    if (!node.contains("components")) return nullptr;
    for (const json& c : node["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// The labels of a template with the size of their rects, the template's root filling a
// 1280 x 720 canvas (the reference size: on a wider screen stretched rects only grow).
// `more` adds keys a script shows in a node's text.
std::vector<Label> labels(const std::string& name,
                          const std::map<std::string, std::vector<std::string>>& more = {}) {
    const json t = json::parse(read(engine::content_dir() / (name + ".json")));
    std::map<std::string, const json*> by_id;
    for (const json& n : t["nodes"]) by_id[n.value("id", "")] = &n;
    std::map<std::string, glm::vec2> sizes;
    std::function<glm::vec2(const std::string&)> size_of = [&](const std::string& id) {
        if (auto it = sizes.find(id); it != sizes.end()) return it->second;
        const json& n = *by_id.at(id);
        // A template's instance in a scene: its own root fills the canvas too.
        const bool inner = n.contains("parent") && by_id.count(n["parent"]);
        const glm::vec2 parent = inner ? size_of(n["parent"]) : glm::vec2(1280, 720);
        glm::vec2 size = parent;
        if (const json* rect = component(n, "Rect")) {
            const json& f = (*rect)["fields"];
            const auto v2 = [&](const char* k, glm::vec2 d) {
                return f.contains(k) ? glm::vec2(f[k][0].get<float>(), f[k][1].get<float>()) : d;
            };
            size = (v2("anchorMax", {0.5f, 0.5f}) - v2("anchorMin", {0.5f, 0.5f})) * parent +
                   v2("sizeDelta", {100, 100});
        }
        return sizes[id] = size;
    };
    std::vector<Label> out;
    for (const json& n : t["nodes"]) {
        const json* text = component(n, "Text");
        if (!text) continue;
        const std::string id = n.value("id", "");
        const int px = (*text)["fields"].value("fontSize", 14);
        std::vector<std::string> keys;
        if (component(n, "Langauge_Changer_UI_Text"))
            keys.push_back((*text)["fields"].value("text", ""));
        if (auto it = more.find(id); it != more.end())
            keys.insert(keys.end(), it->second.begin(), it->second.end());
        for (const std::string& k : keys) out.push_back({name + "/" + id, k, px, size_of(id)});
    }
    return out;
}

TEST(LabelFit, BattleAndTutorialLabelsFitTheirRectsInEveryLanguage) {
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
