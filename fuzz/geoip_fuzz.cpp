// The geo-IP answer from untrusted bytes: the country is the fifth piece or nothing, and a
// country that is found is a non-empty piece free of the separators.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/promo/catalogue_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto country = game::promo::country_of_geo_ip(text);
    if (country && (country->empty() || country->find_first_of(",:\"") != std::string::npos))
        std::abort();
    return 0;
}
