#pragma once
// The input formats: every kind of response file the program reads is one entry here, with its
// name, its filter in the open dialog, its sniff and its reader, which gives the file's blocks
// (channel epochs, each with its refusal).  The window's load, the companion's commands that
// read a file and the fuzzers all read through ReadResponseFile / ReadResponseBlocks
// (import/response_blocks.h), which ask the registry.  A new format is a file of its own that
// defines its entry, and one line in the list of format_registry.cpp.

#include <span>
#include <string>
#include <string_view>

#include "import/response_blocks.h"

namespace veskarin {

// The filter of every SAC pole-zero format.
inline constexpr std::string_view kSacPzFilter =
    "SAC PZ (*.pz *.sacpz *.sac *.txt)|*.pz;*.sacpz;*.sac;*.txt";

// What a reader of a text format is given.
struct LineSource {
    std::span<const std::string> lines;  // the file as UTF-8 text, line ends removed
    std::string_view fileName;           // without folder
    std::string_view fileTimeText;       // the modification time: a header-less file's time
    const FormatQuestion& askFormat;     // the family of a header-less file
};

struct InputFormat {
    std::string_view name;
    // "Description (*.a *.b)|*.a;*.b"; entries of one family share theirs.  Empty: the format
    // is listed under "all files" only.
    std::string_view filter;
    // A document format (of any size the program can hold) is sniffed by the first bytes of
    // the file and reads the file itself ...
    bool (*sniffHead)(std::string_view head) = nullptr;
    ResponseFile (*readPath)(const std::string& path) = nullptr;
    // ... a text format (of up to 4 MiB) by its lines, which it is then given.
    bool (*sniffLines)(std::span<const std::string> lines) = nullptr;
    ResponseFile (*readLines)(const LineSource& source) = nullptr;
};

// Every format, in the order of the open dialog's filters; the header-less files come last.
std::span<const InputFormat* const> InputFormats();

// The document format whose sniff takes the file's first bytes; none for a text file.
const InputFormat* DocumentFormatOf(std::string_view head);

// The text format whose sniff takes the lines: the sniffs of the text formats exclude each
// other, and the header-less files take whatever no other format takes.
const InputFormat& TextFormatOf(std::span<const std::string> lines);

// The open dialog's filter: each format's once, in the registry's order, then all files;
// and the index (from 1) of "all files", which the dialog shows first.
std::string OpenFileFilter();
int AllFilesFilterIndex();

}  // namespace veskarin
