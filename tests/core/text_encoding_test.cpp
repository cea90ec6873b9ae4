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

// UTF-16 in either byte order becomes UTF-8: its order told by the byte order mark or by an
// XML declaration, the mark dropped, pairs of surrogates joined, what cannot be read as U+FFFD.
TEST(TextEncoding, Utf16OfEitherOrderBecomesUtf8) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string bytes;
        Utf16Order order;
        std::string utf8;
        // clang-format off
    } cases[] = {
        {"little endian with its mark", "\xFF\xFE\x14\x04\x30\x04"s, Utf16Order::LittleEndian, "Да"},
        {"big endian with its mark", "\xFE\xFF\x04\x14\x04\x30"s, Utf16Order::BigEndian, "Да"},
        {"a declaration, little endian", "<\0?\0x\0"s, Utf16Order::LittleEndian, "<?x"},
        {"a declaration, big endian", "\0<\0?\0x"s, Utf16Order::BigEndian, "<?x"},
        {"a pair of surrogates", "\xFF\xFE\x3D\xD8\x00\xDE"s, Utf16Order::LittleEndian, "\xF0\x9F\x98\x80"},
        {"an unpaired surrogate", "\xFF\xFE\x3D\xD8\x41\x00"s, Utf16Order::LittleEndian, "\xEF\xBF\xBD" "A"},
        {"an odd last byte", "\xFE\xFF\x00\x41\x00"s, Utf16Order::BigEndian, "A\xEF\xBF\xBD"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16OrderOf(c.bytes), c.order);
        EXPECT_EQ(Utf16ToUtf8(c.bytes, c.order), c.utf8);
    }
    // UTF-8, with or without its own mark, is not UTF-16.
    EXPECT_EQ(Utf16OrderOf("<?xml"), Utf16Order::None);
    EXPECT_EQ(Utf16OrderOf("\xEF\xBB\xBF<?xml"), Utf16Order::None);
}

}  // namespace
}  // namespace veskarin
