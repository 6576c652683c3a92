#include "game/flow/general_number_text.h"

#include <charconv>
#include <cmath>

#include "game/flow/short_scale.h"

namespace pip {

std::string GeneralNumberText(double value) {
    const ShortScaleCulture& culture = ShortScaleCulture::Current();
    if (std::isnan(value)) return culture.nanSymbol;
    if (std::isinf(value)) return value > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
    // to_chars ignores the C locale, so the culture alone decides the marks.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (ec != std::errc{}) return "0";
    std::string out;
    for (const char* p = buf; p != end; ++p) {
        switch (*p) {
        case '.': out += culture.decimalMark; break;
        // The exponent's own sign stays ASCII; only the number's leading one is the culture's.
        case '-': out += (p == buf) ? culture.minusSign : std::string("-"); break;
        case 'e': out += 'E'; break;
        default: out += *p;
        }
    }
    return out;
}

} // namespace pip
