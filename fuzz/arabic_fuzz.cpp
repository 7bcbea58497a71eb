// The Arabic shaper on untrusted bytes, with each combination of its flags. Whatever comes in,
// what comes out is valid UTF-8 and holds no NUL the input did not have.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/text/arabic_shaper.h"

namespace {

bool valid_utf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80                 ? 1
                         : b >= 0xC2 && b <= 0xDF ? 2
                         : b >= 0xE0 && b <= 0xEF ? 3
                         : b >= 0xF0 && b <= 0xF4 ? 4
                                                  : 0;
        if (n == 0 || i + n > s.size()) return false;
        uint32_t c = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto x = static_cast<unsigned char>(s[i + k]);
            if ((x & 0xC0) != 0x80) return false;
            c = (c << 6) | (x & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool had_nul = text.find('\0') != std::string::npos;
    for (int flags = 0; flags < 4; ++flags) {
        const std::string shaped = engine::shape_arabic(text, flags & 1, flags & 2);
        if (!valid_utf8(shaped)) std::abort();
        if (!had_nul && shaped.find('\0') != std::string::npos) std::abort();
    }
    return 0;
}
