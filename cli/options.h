#pragma once
// What every command of veskarin-cli shares: option parsing, the exit statuses, printing
// with LF line ends, and loading a response file as the window does.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/stored_form.h"
#include "import/file_loader.h"
#include "import/response_blocks.h"
#include "response/curve.h"

namespace veskarin::cli {

struct OptionDef {
    std::string_view name;  // "--freq"
    bool takesValue;
};

struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> values;  // option name -> value ("" for flags)
    bool help = false;
};

// Parses "--name value", "--name=value" and flags; false (with a message) on bad usage.
bool Parse(const std::vector<std::string>& args, std::span<const OptionDef> defs, ParsedArgs& out);

std::string Value(const ParsedArgs& p, std::string_view name, std::string_view fallback);
bool Has(const ParsedArgs& p, std::string_view name);

// Writes text to stdout with each CR LF written as LF.
void PrintWithLf(std::string_view text);

// --format sac|fap-kvq|fap-gse2 into the answer of the format question; false (with a
// message) for any other value.
bool ParseFormat(const ParsedArgs& p, std::optional<FileFormat>& format);

// The blocks of the file at path; a header-less file is answered with `format`.  kExitOk, or
// kExitBadInput with the reason in `error`.  Every command that reads a response file reads
// it here.
int ReadFileBlocks(const std::string& path, std::optional<FileFormat> format, ResponseFile& file,
                   std::string& error);

// --low, --high and --points (0.001, 20 and 300 without them; the request's texts view `p`),
// --motion f|f1|f2 (velocity without it) and --form counts|nm (counts without it) into q;
// false (with a message) for another motion or form.
bool ParseCurveRequest(const ParsedArgs& p, CurveRequest& q);

// The password kept in the file at `path` (--password-file): its first line without the line
// end.  kExitOk, or kExitBadInput with the reason in `error` when the file cannot be read or
// its group or other users may read it.  What was read besides the password is wiped.
int ReadPasswordFile(const std::string& path, std::string& password, std::string& error);

// --block N (from 1) into a block index (from 0); none without the option.  False when the
// value is no number from 1 up.
bool ParseBlockOption(const ParsedArgs& p, std::optional<std::size_t>& index);

// The message for block `number` of a file of `count` blocks that has no such block.
std::string NoSuchBlockText(const std::string& number, std::size_t count);

// --block N as the block of `file`; none without the option.  kExitBadInput for a value that
// names no block of the file.
int BlockFromOption(const ParsedArgs& p, const ResponseFile& file,
                    std::optional<std::size_t>& index, std::string& error);

// Block `index` as the window loads it; kExitBadInput when the block cannot be stored or its
// text is of the wrong family.
int LoadBlock(const ResponseFile& file, std::size_t index, LoadedResponse& response,
              std::string& error);

// Loads the file at path as the window does, a header-less file answered with `format`, the
// block named by --block; a file of several blocks without --block is refused.  Returns
// kExitOk, or kExitBadInput with the reason in `error`.
int LoadOneFile(const ParsedArgs& p, const std::string& path, std::optional<FileFormat> format,
                LoadedResponse& response, std::string& error);

}  // namespace veskarin::cli
