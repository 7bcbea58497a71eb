#pragma once
// How the promotion catalogue's answers are cut into entries: the links lists, the geo-IP
// answer and the store identifier a catalogue link carries. Pure functions of the text, so
// anything a server sends ends in a list of entries (maybe none), never in a fault.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::promo {

// The pieces of `text` between any of the `separators`, empty pieces dropped.
std::vector<std::string> cut(std::string_view text, std::string_view separators);
// Separators of the links lists: "," and line breaks.
inline constexpr std::string_view kListSeparators = ",\r\n";
// The country name of a geo-IP answer: its fifth piece when cut at ",", ":" and double
// quotes; nothing when it has fewer pieces.
std::optional<std::string> country_of_geo_ip(std::string_view answer);
// The second piece of a link cut at "=", or empty when there is none.
std::string store_id_of(std::string_view link);
// Whether a catalogue entry may be shown: it links to another app than this one.
bool links_elsewhere(std::string_view link, std::string_view own_app_id);

}  // namespace game::promo
