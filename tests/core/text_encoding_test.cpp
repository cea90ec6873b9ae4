// Bytes read from a file become UTF-8: valid UTF-8 stays as it is, anything else is read as
// Windows-1251.

#include <gtest/gtest.h>

#include <string>

#include "formats/text_encoding.h"

namespace veskarin {
namespace {

TEST(TextEncoding, Utf8StaysAndEverythingElseIsReadAsWindows1251) {
    const struct {
        const char* name;
        std::string bytes;
        std::string utf8;
        // clang-format off
    } cases[] = {
        {"ASCII", "ZEROS 3\r\n", "ZEROS 3\r\n"},
        {"UTF-8 Cyrillic", "Датчик", "Датчик"},
        {"UTF-8 of four bytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"Windows-1251 Cyrillic", "\xC4\xE0\xF2\xF7\xE8\xEA", "Датчик"},
        {"Windows-1251 Ё, ё, №", "\xA8\xB8\xB9", "Ёё№"},
        {"UTF-8 cut in the middle of a letter", "\xD0", "Р"},
        {"an overlong form is not UTF-8", "\xC0\xAF", "АЇ"},
        {"a surrogate is not UTF-8", "\xED\xA0\x80", "н\xC2\xA0Ђ"},
        {"the unassigned byte", "\x98", "\xEF\xBF\xBD"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextAsUtf8(c.bytes), c.utf8);
    }
}

}  // namespace
}  // namespace veskarin
