#pragma once
// Texts are Unicode (UTF-8) inside the program.  A file is read as UTF-8 when its bytes are
// valid UTF-8 and otherwise as Windows-1251, the code page of the operators' older files.

#include <string>
#include <string_view>

namespace veskarin {

bool IsValidUtf8(std::string_view bytes);

// The Windows-1251 bytes as UTF-8 (the one unassigned byte, 0x98, as U+FFFD).
std::string Cp1251ToUtf8(std::string_view bytes);

// The bytes unchanged when they are valid UTF-8, else read as Windows-1251.
std::string TextAsUtf8(std::string_view bytes);

// The byte order of a UTF-16 document as its first bytes say it: a byte order mark, or an
// XML declaration's "<?" in two-byte characters.  None: the document is not UTF-16.
enum class Utf16Order { None, LittleEndian, BigEndian };
Utf16Order Utf16OrderOf(std::string_view head);

// UTF-16 bytes of that order as UTF-8, the byte order mark dropped; an unpaired surrogate
// and an odd last byte become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, Utf16Order order);

}  // namespace veskarin
