#include "model/fap_serial.h"

#include "formats/number_reading.h"

namespace veskarin {

FapTable ReadFapText(std::string_view text) {
    auto isSeparator = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    std::size_t at = 0;
    auto next = [&] {
        while (at < text.size() && isSeparator(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !isSeparator(text[at])) ++at;
        return text.substr(start, at - start);
    };
    FapTable table;
    for (;;) {
        const std::string_view f = next();
        if (f.empty()) break;
        const std::string_view a = next();
        if (a.empty()) break;
        const std::string_view p = next();
        table.triplets.push_back(
            {LenientAtof(f), LenientAtof(a), p.empty() ? 0.0 : LenientAtof(p)});
    }
    return table;
}

}  // namespace veskarin
