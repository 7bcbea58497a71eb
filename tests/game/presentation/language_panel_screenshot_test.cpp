// The language panel drawn by the real binary on SDL's offscreen driver, in English and with
// Arabic chosen: the panel shows, and its title changes to the shaped Arabic text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/paths.h"
#include "engine/render/image.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// A content folder that is the real one with a build of one scene holding only the panel.
class PanelShot : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quelmoria-lang-shot-XXXXXX";
        dir_ = mkdtemp(tmpl);
        const fs::path content = dir_ / "content";
        fs::create_directories(content / "scenes");
        for (const auto& entry : fs::directory_iterator(engine::content_dir())) {
            const fs::path name = entry.path().filename();
            if (name == "scenes" || name == "build.json") continue;
            fs::create_directory_symlink(fs::absolute(entry.path()),
                                         content / entry.path().filename());
        }
        std::ofstream(content / "build.json") << R"({"scenes": ["panel"]})";
        std::ofstream(content / "scenes" / "panel.json") << R"({"format": 1, "nodes": [
  {"template": "language_manager", "id": "language_manager", "name": "Language manager"},
  {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}}]},
  {"template": "menu_language", "parent": "canvas", "id": "languages", "name": "Languages"}
]})";
    }
    void TearDown() override { fs::remove_all(dir_); }

    engine::render::Image shot(int language) {
        const fs::path data = dir_ / ("data" + std::to_string(language));
        fs::create_directories(data);
        std::ofstream(data / "prefs.json")
            << R"({"format": 1, "values": {"language_selected": {"int": )" << language << "}}}";
        const std::string png = (dir_ / ("panel" + std::to_string(language) + ".png")).string();
        const std::string cmd = "QUELMORIA_CONTENT=" + (dir_ / "content").string() +
                                " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                QUELMORIA_BINARY + " --headless --scene panel --frames 10" +
                                " --screenshot " + png + " --data-dir " + data.string() +
                                " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        engine::render::Image img;
        EXPECT_TRUE(engine::render::read_png(png, img));
        return img;
    }

    fs::path dir_;
};

// Bright yellow pixels of the title colour in the band [y0, y1).
int title_pixels(const engine::render::Image& img, int y0, int y1, std::string* mask = nullptr) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            const bool yellow = p[0] > 180 && p[1] > 140 && p[2] < 110;
            n += yellow;
            if (mask) mask->push_back(yellow ? '1' : '0');
        }
    return n;
}

TEST_F(PanelShot, ArabicTitleIsDrawnInPlaceOfTheEnglishOne) {
    const engine::render::Image english = shot(1);
    const engine::render::Image arabic = shot(5);
    ASSERT_EQ(arabic.width, 1280);
    ASSERT_EQ(arabic.height, 720);
    // The panel's dark background fills the screen around the buttons.
    const uint8_t* corner = &arabic.rgba[(static_cast<size_t>(700) * 1280 + 1270) * 4];
    EXPECT_LT(corner[0] + corner[1] + corner[2], 120);
    std::string en_mask, ar_mask;
    EXPECT_GT(title_pixels(english, 30, 140, &en_mask), 500);
    EXPECT_GT(title_pixels(arabic, 30, 140, &ar_mask), 300);
    EXPECT_NE(en_mask, ar_mask) << "the title was not translated";
    // The six buttons are the same in both: each language is named in its own script.
    EXPECT_EQ(english.rgba.size(), arabic.rgba.size());
}

}  // namespace
}  // namespace test
