#include "engine/text/arabic_shaper.h"

#include <fribidi.h>

#include <vector>

namespace engine {

namespace {

constexpr FriBidiChar kReplacement = 0xFFFD;

// Strict UTF-8: overlong forms, surrogates and values above U+10FFFF are refused, as is a
// sequence cut short. Each refused piece (the longest start of a valid sequence, or one byte)
// becomes U+FFFD, so a stray byte can never turn into a control character in the drawn text.
std::vector<FriBidiChar> decode_utf8(const std::string& in) {
    std::vector<FriBidiChar> out;
    out.reserve(in.size());
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(in[i]); };
    for (size_t i = 0; i < in.size();) {
        const unsigned char b = byte(i);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra = 0;
        // The allowed range of the second byte is what excludes overlong forms, surrogates
        // and values past U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        FriBidiChar c = b & (0x3F >> extra);
        size_t k = 1;
        for (; k <= static_cast<size_t>(extra) && i + k < in.size(); ++k) {
            const unsigned char cont = byte(i + k);
            if (cont < low || cont > high) break;
            c = (c << 6) | (cont & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        out.push_back(k == static_cast<size_t>(extra) + 1 ? c : kReplacement);
        i += k;
    }
    return out;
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
    const std::vector<FriBidiChar> chars = decode_utf8(utf8);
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
