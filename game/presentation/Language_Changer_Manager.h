#pragma once
// The translation table of the chosen language ("language_selected"), read from one XML file
// per language: <Language ID="n" LANG="name"><any key="base text">translation</any>...</Language>.
// One manager is kept for the whole run; a second one in a later scene removes itself.
// Anything wrong with the files falls back to the base-language text, with one warning.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace game {

class Language_Changer_Manager : public engine::NodeScript {
    ENGINE_SCRIPT(Language_Changer_Manager)
  public:
    static constexpr int kArabic = 5;

    std::vector<std::string> languageFiles;  // paths under content/, position = language number
    static inline bool objCreated = false;
    int Current_Language_Number = 0;
    std::map<int, std::string> lang_dictionary;
    std::map<std::string, std::string> key_text_dictionary;

    static Language_Changer_Manager* Instance() { return instance; }

    std::string GetText(const std::string& key);
    void language_has_been_changed();

  protected:
    void on_create() override;
    void on_destroy() override;

  private:
    void load_table();
    std::string fallback(const std::string& key) const;

    static inline Language_Changer_Manager* instance = nullptr;
    std::string loaded_file_;            // for warnings; empty when no file was read
    int loaded_number_ = -1;             // the language number the table was loaded for
    std::set<std::string> warned_keys_;  // one warning per missing key and load
    bool warned_language_ = false;
};

}  // namespace game
