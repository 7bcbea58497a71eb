/*
 * Turns what the player types and picks in the identity form into a stored name and continent. A
 * typed name goes through clean_name, which decodes it character by character, then through
 * shown_name, which puts the default in place of an empty result. A picked entry's index points
 * into both the drop-down's options and `flags`, so the two lists must keep the same order and
 * length. Results go to the preferences and to the shared game_data, which the match panel reads.
 */
#include "game/progress/Getting_Input.h"

#include "engine/prefs/pref_store.h"
#include "game/core/names.h"
#include "game/core/script_support.h"
#include "game/presentation/Language_Changer_Manager.h"
#include "game/progress/game_data.h"

namespace game {

namespace {

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when it is not valid.
size_t utf8_sequence(const std::string& s, size_t i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Zero covers a stray continuation byte and a sequence cut off by the end of the string, so
    // the loop below never reads past it.
    if (len == 0 || i + len > s.size()) return 0;
    // The shifted mask keeps just the lead byte's payload: for length 3, 0x7F >> 3 is 0x0F, the
    // low four bits.
    cp = len == 1 ? c : (c & (0x7F >> len));
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Smallest code point allowed per length, which rejects overlong forms: bytes C0 80 decode to
    // 0, below the 0x80 needed for two bytes. Surrogates and values above 0x10FFFF fail too.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::string Getting_Input::clean_name(const std::string& typed) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < typed.size();) {
        char32_t cp = 0;
        const size_t len = utf8_sequence(typed, i, cp);
        if (len == 0) {
            ++i;  // a broken byte is dropped
            continue;
        }
        // Besides control characters this drops line and paragraph separators and the
        // bidirectional marks 202A to 202E, which could reorder the text shown around the name.
        const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 ||
                             cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E);
        if (!control) chars.push_back(typed.substr(i, len));
        i += len;
    }
    size_t first = 0, last = chars.size();
    while (first < last && chars[first] == " ") ++first;
    while (last > first && chars[last - 1] == " ") --last;
    // The limit counts whole characters, so a multi-byte one is never split. The cut can end on a
    // space inside the name, hence the second trim after it.
    std::string out;
    for (size_t k = first; k < last && k - first < static_cast<size_t>(kMaxNameLength); ++k)
        out += chars[k];
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string Getting_Input::shown_name(const std::string& name) {
    if (!name.empty()) return name;
    // Also asked where no scene runs: the manager is looked up without the world.
    Language_Changer_Manager* language = Language_Changer_Manager::Instance();
    return language ? language->GetText(kDefaultName) : kDefaultName;
}

std::string Getting_Input::continent_of(const engine::PictureRef& flag) {
    const size_t dot = flag.name.find('.');
    return dot == std::string::npos ? flag.name : flag.name.substr(dot + 1);
}

void Getting_Input::name_entries() {
    engine::Dropdown* d = dropdown.get();
    if (!d) return;
    d->options.clear();
    for (const engine::PictureRef& flag : flags)
        d->options.push_back({translated(continent_of(flag)), flag});
}

void Getting_Input::show_flag(int index) {
    engine::Image* shown = match_flag.get();
    if (shown && index >= 0 && index < static_cast<int>(flags.size()))
        shown->picture = flags[static_cast<size_t>(index)];
}

void Getting_Input::on_start() {
    started_ = true;
    name_entries();
    if (engine::Dropdown* d = dropdown.get()) d->set_value_without_notify(0);
    show_flag(0);
    // The first entry is on show before any change: the battle gets it too.
    game_data* data = game_data::Instance();
    // A continent already set in this run is kept. The default goes to the run's data alone; the
    // preference is written on a real change.
    if (data->mplayer_continent.empty() && !flags.empty())
        data->set_mplayer_continent(continent_of(flags.front()));
}

// The language may have changed since the form was last open.
void Getting_Input::on_enable() {
    // An enable before on_start is skipped, since on_start builds the entries itself.
    if (started_) name_entries();
}

void Getting_Input::Dropdown_indexChanged(int index) {
    if (index < 0 || index >= static_cast<int>(flags.size())) return;
    show_flag(index);
    const std::string continent = continent_of(flags[static_cast<size_t>(index)]);
    auto& prefs = engine::prefs();
    prefs.set(keys::continent, continent);
    game_data::Instance()->set_mplayer_continent(continent);
    // Picking a continent also puts the rank back to 1, as a number in the preferences and as text
    // in the run's data.
    prefs.set(keys::current_rank, 1);
    game_data::Instance()->set_mplayer_rank("1");
}

// An empty or unusable entry keeps no broken value: the default name is stored instead.
void Getting_Input::GetInput(std::string name) {
    // The default is translated before it is stored, so a later language change does not alter a
    // saved default name.
    const std::string stored = shown_name(clean_name(name));
    engine::prefs().set(keys::name, stored);
    game_data::Instance()->set_mplayer_name(stored);
}

}  // namespace game

using game::Getting_Input;
ENGINE_REGISTER(Getting_Input, engine::NodeScript) {
    r.field("dropdown", &Getting_Input::dropdown);
    r.field("flags", &Getting_Input::flags);
    r.field("match_flag", &Getting_Input::match_flag);
    r.method<&Getting_Input::GetInput>("GetInput");
    r.method<&Getting_Input::Dropdown_indexChanged>("Dropdown_indexChanged");
}
