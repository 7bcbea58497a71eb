#include "engine/text/arabic_shaper.h"

#include <fribidi.h>

#include <vector>

namespace engine {

namespace {

bool decode_utf8(const std::string& in, std::vector<FriBidiChar>& out) {
    for (size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= in.size() + (extra == 0 ? 1 : 0)) return false;
        FriBidiChar c = extra == 0 ? b : (b & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(in[i + k]);
            if ((cont >> 6) != 2) return false;
            c = (c << 6) | (cont & 0x3F);
        }
        out.push_back(c);
        i += extra + 1;
    }
    return true;
}

void encode_utf8(FriBidiChar c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool is_haraka(FriBidiChar c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

// One line, logical order in, visual order out.
void shape_line(std::vector<FriBidiChar> line, bool show_diacritics, bool arabic_indic_digits,
                std::string& out) {
    std::vector<FriBidiChar> kept;
    kept.reserve(line.size());
    for (FriBidiChar c : line) {
        if (!show_diacritics && is_haraka(c)) continue;
        // fribidi leaves digits alone, so they are swapped before the analysis sees them.
        if (arabic_indic_digits && c >= '0' && c <= '9') c = 0x0660 + (c - '0');
        kept.push_back(c);
    }
    if (kept.empty()) return;
    const auto n = static_cast<FriBidiStrIndex>(kept.size());
    std::vector<FriBidiCharType> types(kept.size());
    std::vector<FriBidiBracketType> brackets(kept.size());
    std::vector<FriBidiArabicProp> joining(kept.size());
    std::vector<FriBidiLevel> levels(kept.size());
    fribidi_get_bidi_types(kept.data(), n, types.data());
    fribidi_get_bracket_types(kept.data(), n, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    const bool analysed = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n,
                                                              &base, levels.data()) != 0;
    if (!analysed) {
        for (FriBidiChar c : kept) encode_utf8(c, out);
        return;
    }
    fribidi_get_joining_types(kept.data(), n, joining.data());
    fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
    const FriBidiFlags flags = FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA |
                               FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAG_REORDER_NSM;
    fribidi_shape(flags, levels.data(), n, joining.data(), kept.data());
    // Reordering fails only when out of memory; the shaped text then stays in reading order.
    const bool reordered = fribidi_reorder_line(flags, types.data(), n, 0, base, levels.data(),
                                                kept.data(), nullptr) != 0;
    (void)reordered;
    for (FriBidiChar c : kept)
        if (c != 0xFEFF) encode_utf8(c, out);  // the filler a ligature leaves behind
}

}  // namespace

std::string shape_arabic(const std::string& utf8, bool show_diacritics, bool arabic_indic_digits) {
    std::vector<FriBidiChar> chars;
    if (!decode_utf8(utf8, chars)) return utf8;
    std::string out;
    std::vector<FriBidiChar> line;
    for (FriBidiChar c : chars) {
        if (c == '\n') {
            shape_line(line, show_diacritics, arabic_indic_digits, out);
            out += '\n';
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    shape_line(line, show_diacritics, arabic_indic_digits, out);
    return out;
}

}  // namespace engine
