#pragma once
// Profile (INI) files, read and written one key at a time: "[section]" lines followed by
// "key=value" lines.  Sections and keys are matched without regard to letter case; reading a
// missing key (or a missing file) gives the default; writing one key keeps every other line
// of the file as it was, byte for byte, and creates the file when needed, readable by its
// owner alone.  A write goes through the program's file writer, so a crash or a full disk
// never leaves half a file.

#include <string>
#include <string_view>

namespace veskarin {

// The value of `key` in `section` of the file at `path`, blanks around it removed (and one
// pair of enclosing quotes); `fallback` when the file, the section or the key is missing.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, const std::string& path);

// Sets `key` in `section` to `value` (line breaks in the value are dropped).  False when the
// file cannot be read or written, with the errno of the failure in `error` when given.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path,
                               int* error = nullptr);

bool FileExists(const std::string& path);

}  // namespace veskarin
