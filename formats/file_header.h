#pragma once
// The layout of a response file, decided by its first line, and what its header supplies.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_format.h"
#include "formats/sac_text.h"

namespace veskarin {

// The right panel's title after a load: one of these, then the file name without folder;
// shown in the interface language (FileLabel).
inline constexpr std::string_view kSacFileLabelPrefix = "Файл(SAC): ";
inline constexpr std::string_view kFapFileLabelPrefix = "Файл(FAP): ";
// The title for a file of that family, in the interface language.
std::string FileLabel(FileFormat family, std::string_view fileName);
// The title names a SAC file, in Russian or in the interface language.
bool NamesSacFile(std::string_view label);

enum FileHeaderLayout {
    LAYOUT_ASTERISK,  // "* *******": SAC
    LAYOUT_HASH,      // "# Station": SAC
    LAYOUT_CAL2,      // "CAL2": FAP, KVQ or GSE2 by the second line
    LAYOUT_NONE,      // anything else: the operator names the family
};

// Tested in this order: "* *******", "# Station", "CAL2".
FileHeaderLayout DetectHeaderLayout(std::string_view firstLine);

struct FileHeader {
    FileHeaderLayout layout = LAYOUT_NONE;
    HeaderFields fields;
    std::optional<FileFormat> family;  // FileFormat::*; none for LAYOUT_NONE
    std::size_t bodyStart = 0;  // index of the first body line
    // Why the header's own start or end names no real time, in the file's words (the asterisk
    // header's year,day,time, the hash header's dashed time; the fields hold their
    // conversions); empty for none.
    std::string timeFault;
};

// Applies the header rules of the file's layout to its lines (line ends removed).  An asterisk
// header without a closing line takes every line, leaving an empty body.
FileHeader ReadFileHeader(std::span<const std::string> lines);

// The lines of a file read in text mode: a line ends at LF, and a CR just before it goes with
// it; a last line without a line end counts too.
std::vector<std::string> SplitFileLines(std::string_view bytes);

// The text as loaded: lines[from] and every later line, each followed by CR LF, every TAB
// replaced by one blank.
std::string BuildLoadedText(std::span<const std::string> lines, std::size_t from);

}  // namespace veskarin
