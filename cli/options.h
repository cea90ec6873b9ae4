#pragma once
// What every command of veskarin-cli shares: option parsing, the exit statuses, printing
// with LF line ends, and loading a response file as the window does.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/file_loader.h"

namespace veskarin::cli {

struct OptionSpec {
    std::string_view name;  // "--freq"
    bool takesValue;
};

struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> values;  // option name -> value ("" for flags)
    bool help = false;
};

// Parses "--name value", "--name=value" and flags; false (with a message) on bad usage.
bool Parse(const std::vector<std::string>& args, std::span<const OptionSpec> specs, ParsedArgs& out);

std::string Value(const ParsedArgs& p, std::string_view name, std::string_view fallback);
bool Has(const ParsedArgs& p, std::string_view name);

// The text with each CR LF written as LF.
std::string WithLf(std::string_view text);
// Writes text to stdout with each CR LF written as LF.
void PrintWithLf(std::string_view text);

// The family of a format name: sac, fap-kvq or fap-gse2; none for any other.
std::optional<int> FormatNamed(std::string_view name);

// --format sac|fap-kvq|fap-gse2 into the answer of the format question; false (with a
// message) for any other value.
bool ParseFormat(const ParsedArgs& p, std::optional<int>& format);

// Loads the file at path as the window does, a header-less file answered with `format`.
// Returns kExitOk, or kExitBadInput with the reason in `error` (a wrong family included).
int LoadOneFile(const std::string& path, std::optional<int> format, LoadedResponse& response,
                std::string& error);

}  // namespace veskarin::cli
