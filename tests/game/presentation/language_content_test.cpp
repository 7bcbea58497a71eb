// The shipped language files: each one loads without a warning, sits at the position its ID
// names, and translates every text the scenes mark for translation and the texts scripts
// translate themselves; Arabic is number 5, and the panel names it in display form.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_file.h"
#include "engine/prefs/pref_store.h"
#include "engine/text/arabic_shaper.h"
#include "game/presentation/Language_Changer_Manager.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

using game::Language_Changer_Manager;

// Scene texts of every widget that carries the localising script, in scenes and templates.
std::set<std::string> marked_texts() {
    // Set and translated by scripts.
    std::set<std::string> keys = {"ON",
                                  "OFF",
                                  "DONE",
                                  "You have Missed",
                                  "BullsEye",
                                  "points",
                                  "ARMOUR",
                                  "WAITING FOR THE STORE...",
                                  "COINS ADDED",
                                  "PURCHASE FAILED",
                                  "PURCHASE CANCELLED"};
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry :
             std::filesystem::directory_iterator(engine::content_dir() / folder)) {
            if (entry.path().extension() != ".json") continue;
            const engine::json doc = engine::json::parse(std::ifstream(entry.path()));
            for (const auto& node : doc["nodes"]) {
                if (!node.contains("components")) continue;
                bool marked = false;
                std::string text;
                for (const auto& c : node["components"]) {
                    marked |= c["type"] == "Langauge_Changer_UI_Text";
                    if (c["type"] == "Text" && c.contains("fields") && c["fields"].contains("text"))
                        text = c["fields"]["text"];
                }
                if (marked) keys.insert(text);
            }
        }
    return keys;
}

using LanguageContentTest = WorldTest;

TEST_F(LanguageContentTest, ShippedFilesTranslateEveryMarkedText) {
    const std::set<std::string> keys = marked_texts();
    EXPECT_GT(keys.size(), 30u) << "the scenes mark fewer texts than expected";
    ASSERT_NE(engine::instantiate(engine::TemplateRef{"language_manager"}), nullptr);
    Language_Changer_Manager* manager = Language_Changer_Manager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->languageFiles.size(), 6u);
    for (int n = 0; n < static_cast<int>(manager->languageFiles.size()); ++n) {
        SCOPED_TRACE(manager->languageFiles[static_cast<size_t>(n)]);
        engine::clear_log();
        engine::prefs().set_int("language_selected", n);
        manager->language_has_been_changed();
        ASSERT_EQ(manager->lang_dictionary.count(n), 1u) << "ID differs from the position";
        EXPECT_FALSE(manager->lang_dictionary[n].empty());
        for (const std::string& key : keys) {
            EXPECT_EQ(manager->key_text_dictionary.count(key), 1u) << key;
            EXPECT_FALSE(manager->GetText(key).empty()) << key;
        }
        EXPECT_THAT(engine::log_lines(), ::testing::IsEmpty());
    }
    engine::prefs().set_int("language_selected", 5);
    manager->language_has_been_changed();
    EXPECT_EQ(manager->lang_dictionary[5], "العربية");
    EXPECT_EQ(manager->GetText("PLAY"), engine::shape_arabic("العب", false, true));

    // The panel's Arabic button is written in display form already.
    const engine::json panel = engine::json::parse(
        std::ifstream(engine::content_dir() / "templates" / "menu_language.json"));
    std::string arabic_label;
    for (const auto& node : panel["nodes"])
        if (node["id"] == "lang_5_label") arabic_label = node["components"][1]["fields"]["text"];
    EXPECT_EQ(arabic_label, engine::shape_arabic("العربية", false, true));
}

}  // namespace
}  // namespace test
