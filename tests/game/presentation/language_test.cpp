// Translations: lookups by exact key, a change of language re-read by re-enabled widgets,
// Arabic shaped for display, and every kind of broken language file falling back to the
// base-language text with one warning that names the file.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_file.h"
#include "engine/core/services.h"
#include "engine/device/device.h"
#include "engine/prefs/pref_store.h"
#include "engine/text/arabic_shaper.h"
#include "engine/ui/graphics.h"
#include "game/presentation/Langauge_Changer_UI_Text.h"
#include "game/presentation/Language_Changer_Manager.h"
#include "tests/engine/core/world_fixture.h"

namespace test {
namespace {

using game::Language_Changer_Manager;
using ::testing::HasSubstr;

class LanguageTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("quelmoria-lang-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        content_ = dir_ / "content";
        std::filesystem::create_directories(content_);
        engine::set_content_dir(content_);
    }
    void TearDown() override {
        engine::set_content_dir({});
        std::filesystem::remove_all(dir_);
    }

    // Writes content/<name> and returns the name a scene gives for it.
    std::string file(const std::string& name, const std::string& body) {
        std::ofstream(content_ / name) << body;
        return name;
    }
    static std::string language(int id, const std::string& entries) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language ID=\"" + std::to_string(id) +
               "\" LANG=\"L" + std::to_string(id) + "\">" + entries + "</Language>";
    }
    // The three languages most cases need: base, one translation, Arabic at 5.
    std::vector<std::string> usual_files() {
        std::vector<std::string> files;
        for (int i = 0; i <= 5; ++i) {
            std::string entries;
            if (i == 1) entries = "<t key=\"PLAY\">JUGAR</t><t key=\"Level 12\">Nivel 12</t>";
            if (i == 5) entries = "<t key=\"PLAY\">العب</t>";
            files.push_back(file("l" + std::to_string(i) + ".xml", language(i, entries)));
        }
        return files;
    }
    // A scene of the current World with the manager first and one translated label.
    Language_Changer_Manager* load(const std::vector<std::string>& files,
                                   const std::string& label = "PLAY") {
        engine::json scene = {{"format", 1}};
        scene["nodes"] = {
            {{"id", "manager"},
             {"name", "Manager"},
             {"components",
              {{{"type", "Language_Changer_Manager"}, {"fields", {{"languageFiles", files}}}}}}},
            {{"id", "label"},
             {"name", "Label"},
             {"components",
              {{{"type", "Text"}, {"fields", {{"text", label}}}},
               {{"type", "Langauge_Changer_UI_Text"}}}}}};
        engine::LoadError error;
        auto parsed = engine::parse_scene_text(scene.dump(), "language test", error);
        EXPECT_TRUE(parsed) << error.message;
        auto roots = engine::instantiate_scene(engine::world(), *parsed, nullptr, error);
        EXPECT_TRUE(roots) << error.message;
        return Language_Changer_Manager::Instance();
    }
    std::string shown() {
        return engine::world().find_name("Label")->get_script<engine::Text>()->text;
    }
    void choose(int language) {
        engine::prefs().set_int("language_selected", language);
        Language_Changer_Manager::Instance()->language_has_been_changed();
        auto* label = engine::world().find_name("Label");
        label->set_active(false);
        label->set_active(true);
    }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& l : engine::log_lines())
            if (l.level == engine::LogLevel::Warning) out.push_back(l.text);
        return out;
    }

    std::filesystem::path dir_;
    std::filesystem::path content_;
};

TEST_F(LanguageTest, ChangingLanguageRetranslatesFromTheSceneText) {
    engine::prefs().set_int("language_selected", 1);
    auto* manager = load(usual_files());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(shown(), "JUGAR");
    EXPECT_EQ(manager->lang_dictionary, (std::map<int, std::string>{{1, "L1"}}));

    choose(5);
    EXPECT_EQ(shown(), engine::shape_arabic("العب", false, true));
    EXPECT_NE(shown(), "العب");  // shaped, not the stored letters
    choose(1);
    EXPECT_EQ(shown(), "JUGAR");
    choose(0);
    EXPECT_EQ(shown(), "PLAY");  // the base file has no entry: the scene text stays

    // Keys are exact: a key differing in case is not found.
    choose(1);
    EXPECT_EQ(manager->GetText("Play"), "Play");
    EXPECT_EQ(manager->GetText("Level 12"), "Nivel 12");
}

TEST_F(LanguageTest, ASecondManagerRemovesItselfAndTheFirstKeepsWorking) {
    engine::prefs().set_int("language_selected", 1);
    auto* first = load(usual_files());
    load({file("other.xml", language(1, "<t key=\"PLAY\">OTHER</t>"))});
    frames(1);
    EXPECT_EQ(Language_Changer_Manager::Instance(), first);
    EXPECT_EQ(world.find_scripts<Language_Changer_Manager>().size(), 1u);
    EXPECT_EQ(first->GetText("PLAY"), "JUGAR");
}

TEST_F(LanguageTest, BrokenFilesAndMissingKeysFallBackWithOneWarningNamingTheFile) {
    // A good translation outside content/, which a name must not reach.
    std::ofstream(dir_ / "outside.xml") << language(1, "<t key=\"PLAY\">JUGAR</t>");
    enum class Put { none, body, fifo, directory };
    struct Case {
        const char* what;
        int language;
        Put put;
        std::string body;  // the file of language 1
        const char* warning;
        std::string name = "l1.xml";
    };
    const std::string outside = (dir_ / "outside.xml").string();
    const Case cases[] = {
        {"missing file", 1, Put::none, "", "l1.xml"},
        {"empty file", 1, Put::body, "", "l1.xml"},
        {"not well-formed", 1, Put::body, "<Language ID=\"1\"><t key=\"PLAY\">JUGAR</Language>",
         "l1.xml"},
        {"wrong root", 1, Put::body, "<Lang ID=\"1\"><t key=\"PLAY\">JUGAR</t></Lang>", "l1.xml"},
        {"ID of another position", 1, Put::body, language(4, "<t key=\"PLAY\">JUGAR</t>"),
         "l1.xml"},
        {"key missing", 1, Put::body, language(1, "<t key=\"BACK\">ATRÁS</t>"), "l1.xml"},
        {"empty translation", 1, Put::body, language(1, "<t key=\"PLAY\"></t>"), "l1.xml"},
        {"number beyond the list", 9, Put::body, language(1, ""), "language 9"},
        {"negative number", -1, Put::body, language(1, ""), "language -1"},
        // Hostile files: none may block start-up, exhaust memory or be read from elsewhere.
        {"a FIFO", 1, Put::fifo, "", "not a regular file"},
        {"a directory", 1, Put::directory, "", "not a regular file"},
        {"larger than 4 MiB", 1, Put::body,
         language(1, "<t key=\"PLAY\">JUGAR</t>" + std::string(5u << 20, ' ')),
         "larger than 4 MiB"},
        {"a name climbing out of content/", 1, Put::none, "", "leaves the folder",
         "../outside.xml"},
        {"an absolute name", 1, Put::none, "", "leaves the folder", outside},
    };
    ::alarm(30);  // a blocking open ends the test instead of hanging it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World w;  // one run per case
        engine::clear_log();
        const std::filesystem::path path = content_ / "l1.xml";
        std::filesystem::remove_all(path);
        if (c.put == Put::body) file("l1.xml", c.body);
        if (c.put == Put::fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        if (c.put == Put::directory) std::filesystem::create_directory(path);
        engine::prefs().set_int("language_selected", c.language);
        auto* manager = load({file("l0.xml", language(0, "")), c.name});
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(shown(), "PLAY");
        EXPECT_EQ(manager->GetText("PLAY"), "PLAY");
        EXPECT_EQ(manager->GetText("PLAY"), "PLAY");
        const auto warned = warnings();
        ASSERT_EQ(warned.size(), 1u);
        EXPECT_THAT(warned[0], HasSubstr(c.warning));
        if (c.language == 1) {
            EXPECT_THAT(warned[0], HasSubstr(c.name));
        }
    }
    ::alarm(0);
}

TEST_F(LanguageTest, DebugBuildOnTheDesktopShowsUndefinedForAMissingText) {
    engine::prefs().set_int("language_selected", 1);
    auto* manager = load(usual_files());
    engine::device().debug_build = true;
    EXPECT_EQ(manager->GetText("NOT THERE"), "Undefined");
    EXPECT_EQ(manager->GetText("PLAY"), "JUGAR");
}

TEST(ArabicShaper, MixedArabicAndDigitsReadsRightToLeft) {
    // "Level 12": letters joined into their forms, the whole reversed for left-to-right
    // drawing, and the number kept in reading order in Arabic-Indic digits.
    EXPECT_EQ(engine::shape_arabic("المرحلة 12", false, true),
              "\u0661\u0662 \uFE94\uFEE0\uFEA3\uFEAE\uFEE4\uFEDF\uFE8D");
    EXPECT_EQ(engine::shape_arabic("المرحلة 12", false, false),
              "12 \uFE94\uFEE0\uFEA3\uFEAE\uFEE4\uFEDF\uFE8D");
    // Lam-alef becomes one ligature with no filler left; harakat go unless asked for.
    EXPECT_EQ(engine::shape_arabic("لا", false, true), "\uFEFB");
    EXPECT_EQ(engine::shape_arabic("بَ", false, true), "\uFE8F");
    EXPECT_THAT(engine::shape_arabic("بَ", true, true), HasSubstr("\u064E"));
    // Lines are laid out one by one; Latin text passes through.
    EXPECT_EQ(engine::shape_arabic("لا\nلا", false, true), "\uFEFB\n\uFEFB");
    EXPECT_EQ(engine::shape_arabic("OK", false, true), "OK");
}

// Bytes that are not UTF-8 are drawn as U+FFFD, one per broken piece, and never decode to
// another character (an overlong NUL would otherwise end up in the drawn text).
TEST(ArabicShaper, InvalidUtf8BecomesReplacementCharacters) {
    const std::string r = "\uFFFD";
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"valid two, three and four bytes", "\u00E9\u20AC\U0001F600", "\u00E9\u20AC\U0001F600"},
        {"overlong NUL", "\xC0\x80", r + r},
        {"overlong slash in three bytes", "\xE0\x80\xAF", r + r + r},
        {"overlong in four bytes", "\xF0\x8F\xBF\xBF", r + r + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"lead byte F5", "\xF5\x80", r + r},
        {"lone continuation", "\x80", r},
        {"cut short before a letter", "\xC3(", r + "("},
        {"three bytes of four: one piece", "\xF0\x9F\x98", r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::shape_arabic("a" + c.in + "b", false, true), "a" + c.out + "b");
    }
}

}  // namespace
}  // namespace test
