/*
 * Loads one language's table of translations and answers text lookups from it. load_table picks
 * the file by the stored language number, checks it in stages, then puts the file's own ID in
 * lang_dictionary and its entries in key_text_dictionary. GetText uses the entries only when that
 * ID equals the number stored at the moment of the call, and otherwise goes through fallback. A
 * newly stored number therefore needs language_has_been_changed before its translations can
 * appear.
 */
#include "game/presentation/Language_Changer_Manager.h"

#include <pugixml.hpp>

#include "engine/core/file_reader.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/pref_store.h"
#include "engine/text/arabic_shaper.h"
#include "game/core/names.h"

namespace game {

void Language_Changer_Manager::on_create() {
    // A duplicate returns before load_table and leaves instance alone; its own on_destroy then
    // finds another manager there and clears nothing.
    if (objCreated && instance && instance != this) {
        engine::world().destroy(&node());
        return;
    }
    instance = this;
    engine::world().keep_across_loads(&node());
    objCreated = true;
    load_table();
}

void Language_Changer_Manager::on_destroy() {
    // A run that ends its World (a test, a restart) must not leave a dangling manager behind.
    if (instance == this) {
        instance = nullptr;
        objCreated = false;
    }
}

void Language_Changer_Manager::language_has_been_changed() {
    load_table();
}

void Language_Changer_Manager::load_table() {
    Current_Language_Number = engine::prefs().get_int(prefs_keys::language_selected, 0);
    lang_dictionary.clear();
    key_text_dictionary.clear();
    warned_keys_.clear();
    warned_language_ = false;
    loaded_file_.clear();
    // Checked before the cast below, because a negative number would turn into a huge index. With
    // six files, 0 to 5 pass and 6 ends here with an empty table.
    if (Current_Language_Number < 0 ||
        Current_Language_Number >= static_cast<int>(languageFiles.size())) {
        engine::log_warning("language " + std::to_string(Current_Language_Number) + " of " +
                            node().name() + " has no language file; showing the base texts");
        // Set on each failed load, so that GetText, which then finds lang_dictionary empty, does
        // not warn a second time.
        warned_language_ = true;
        return;
    }
    const std::string& rel = languageFiles[static_cast<size_t>(Current_Language_Number)];
    loaded_file_ = rel;
    const engine::FileText file = engine::read_content_file(rel, engine::file_cap::language);
    if (file.missing()) {
        engine::log_warning("language file " + rel + " is missing; showing the base texts");
        warned_language_ = true;
        return;
    }
    if (!file.ok()) {
        engine::log_warning("language file " + rel + " " + file.reason +
                            "; showing the base texts");
        warned_language_ = true;
        return;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(file.text.data(), file.text.size());
    const pugi::xml_node root = doc.child("Language");
    const pugi::xml_attribute id = root.attribute("ID");
    if (!parsed || !root || !id) {
        engine::log_warning("language file " + rel + ": " +
                            (!parsed ? std::string(parsed.description()) + " at offset " +
                                           std::to_string(parsed.offset)
                             : !root ? std::string("no <Language> root")
                                     : std::string("<Language> has no ID")) +
                            "; showing the base texts");
        warned_language_ = true;
        return;
    }
    // The map was cleared above, so this is its single entry: the ID the file claims, not the
    // number that was asked for. GetText compares the two, which exposes a file listed at the
    // wrong position.
    lang_dictionary[id.as_int(-1)] = root.attribute("LANG").as_string();
    for (const pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element) continue;
        const pugi::xml_attribute key = entry.attribute("key");
        if (!key) continue;
        // The first of two entries with one key wins, so an appended duplicate cannot
        // silently replace a reviewed translation.
        key_text_dictionary.emplace(key.as_string(), entry.child_value());
    }
}

std::string Language_Changer_Manager::GetText(const std::string& key) {
    // The table changes only on language_has_been_changed; a number stored without that
    // call finds no table and shows the base texts.
    Current_Language_Number = engine::prefs().get_int(prefs_keys::language_selected, 0);
    // With 2 selected and a file whose ID is 3, the map holds only 3, so the entries are skipped
    // and the fallback is returned.
    if (lang_dictionary.count(Current_Language_Number)) {
        const auto it = key_text_dictionary.find(key);
        // An entry without text counts as missing and yields the fallback instead of an empty
        // string.
        if (it != key_text_dictionary.end() && !it->second.empty()) {
            if (Current_Language_Number == kArabic)
                return engine::shape_arabic(it->second, false, true);
            return it->second;
        }
        // insert reports true only for a key new to the set, which limits the log to one line per
        // key until the next load.
        if (warned_keys_.insert(key).second)
            engine::log_warning("language file " + loaded_file_ + " has no text for \"" + key +
                                "\"");
    } else if (!warned_language_) {
        warned_language_ = true;
        engine::log_warning(
            "language file " + loaded_file_ + " has ID " +
            (lang_dictionary.empty() ? std::string("?")
                                     : std::to_string(lang_dictionary.begin()->first)) +
            ", not " + std::to_string(Current_Language_Number) + "; showing the base texts");
    }
    return fallback(key);
}

std::string Language_Changer_Manager::fallback(const std::string& key) const {
    const engine::Device& device = engine::device();
    // A debug build off the phone makes a gap visible on screen; elsewhere the key itself, being
    // the base text, is shown.
    if (device.debug_build && !device.is_phone()) return "Undefined";
    return key;
}

}  // namespace game

using game::Language_Changer_Manager;
ENGINE_REGISTER(Language_Changer_Manager, engine::NodeScript) {
    r.field("languageFiles", &Language_Changer_Manager::languageFiles);
    r.field("Current_Language_Number", &Language_Changer_Manager::Current_Language_Number);
    r.static_value("objCreated", &Language_Changer_Manager::objCreated);
    r.method<&Language_Changer_Manager::GetText>("GetText");
    r.method<&Language_Changer_Manager::language_has_been_changed>("language_has_been_changed");
}
