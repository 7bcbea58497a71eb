/*
 * Splits text at separator characters and picks entries by position. The country and
 * store-identifier readers both rest on cut, so the positions they use count non-empty pieces
 * only.
 */
#include "game/promo/catalogue_text.h"

namespace game::promo {

std::vector<std::string> cut(std::string_view text, std::string_view separators) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find_first_of(separators, start);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        // Drops empty pieces: "a,,b" yields "a" and "b", and a trailing separator adds nothing.
        if (stop > start) out.emplace_back(text.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

std::optional<std::string> country_of_geo_ip(std::string_view answer) {
    // {"ip":"x","country":"Y"} cuts into {, ip, x, country and Y, so index 4 is Y.
    const std::vector<std::string> pieces = cut(answer, ",:\"");
    if (pieces.size() < 5) return std::nullopt;
    return pieces[4];
}

std::string store_id_of(std::string_view link) {
    const std::vector<std::string> pieces = cut(link, "=");
    return pieces.size() >= 2 ? pieces[1] : std::string();
}

bool links_elsewhere(std::string_view link, std::string_view own_app_id) {
    return store_id_of(link) != own_app_id;
}

}  // namespace game::promo
