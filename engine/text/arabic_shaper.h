#pragma once
// Arabic in display form: letters joined into their presentation forms, lam-alef ligatures,
// and each line reordered left to right as it is drawn, so a renderer that only lays glyphs
// out from left to right shows it right.
#include <string>

namespace engine {

// `show_diacritics` false drops the harakat; `arabic_indic_digits` writes 0-9 as U+0660+d.
// Lines (split at '\n') are reordered one by one. Each piece of the input that is not valid
// UTF-8 is drawn as U+FFFD.
std::string shape_arabic(const std::string& utf8, bool show_diacritics, bool arabic_indic_digits);

}  // namespace engine
