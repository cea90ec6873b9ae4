#pragma once
// A response file as the responses it holds: one block per channel epoch.  A file of the
// program's own layouts is one block; data centres write several epochs and channels into one
// file, each with its own header.  Every block gives the fields its header states and the text
// that goes into the right panel: SAC text the program reads back to the same fields, or FAP
// text in the fixed line format.  The window, the companion's listing, loading and storing all
// take blocks, so a block made from another source (an XML inventory, say) goes through the
// same paths: make it with MakeSacBlock and hand it over in a ResponseFile.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_header.h"
#include "formats/timestamp.h"
#include "import/file_loader.h"

namespace veskarin {

// The reason of the one block of a file whose headers are followed by no pole-zero body.
inline constexpr std::string_view kNoPoleZeroBodyText = TrNoop("В файле нет полюсов и нулей");

struct ResponseBlock {
    // What the block gives the panel's edits; a field it does not supply is none and the edit
    // keeps its text.  The time is "start" or "start / end" in the timestamp text form
    // (year.month.day hh:mm:ss); an open-ended epoch has no end.
    HeaderFields fields;
    FileFormat family =
        FileFormat::Sac;      // FileFormat::Sac or FileFormat::FapKvq (GSE2 amplitudes are already turned into KVQ)
    std::string text;  // the panel text, lines ending in CR LF
    // Pole-zero text only: what the text declares, as ReadSacText reads it back.
    int declaredZeroCount = 0;
    int poleCount = 0;
    double constant = 0.0;
    // The text is of the wrong family (see LoadedResponse::rejected).
    bool rejected = false;
    // Why the block cannot be loaded or stored (an input unit the program does not know, say),
    // as the message that says so; empty for a normal block.
    std::string notStorable;
};

struct ResponseFile {
    LoadStatus status = LOAD_CANCELLED;
    FileHeaderLayout layout = LAYOUT_NONE;  // by the first line; LAYOUT_NONE: header-less
    std::string fileName;                   // without folder
    std::vector<ResponseBlock> blocks;      // at least one when status is LOAD_OK
    std::string message;                    // for LOAD_INVALID: what is wrong with the file
};

// A pole-zero block of the given codes and interval (timestamp texts; an empty end, or one
// far in the future, for none) over SAC text: the counts and the constant are read from the
// text.
ResponseBlock MakeSacBlock(std::string_view network, std::string_view station,
                           std::string_view location, std::string_view channel,
                           std::string_view start, std::string_view end, std::string text);

// The blocks of a file's lines (line ends removed).  fileName is the name without folder;
// fileTimeText the file's modification time text, the time of a header-less file, whose
// family askFormat gives (none: LOAD_CANCELLED).
ResponseFile ReadResponseBlocks(std::span<const std::string> lines, std::string_view fileName,
                                std::string_view fileTimeText, const FormatQuestion& askFormat);

// The blocks of the file at path, read in text mode.
ResponseFile ReadResponseFile(const std::string& path, const FormatQuestion& askFormat);

// Block `index` of file as a one-block file loads: label, family, fields, text.
LoadedResponse LoadedFromBlock(const ResponseFile& file, std::size_t index);

// The block the window preselects: the one whose start is the latest (the first of equals).
std::size_t NewestBlock(std::span<const ResponseBlock> blocks);

// The start and end texts of a block's time; the end is empty when there is none.
IntervalText BlockInterval(const ResponseBlock& block);

// One line of the window's block list: "NET.STA.LOC.CHA  start – end" ("start" alone when
// the epoch is open-ended).
std::string BlockChoiceLine(const ResponseBlock& block);

// The companion's line for a block: index (from 1), network, station, location, channel,
// start, end (empty when none), family (SAC or FAP), declared zero count, pole count and
// constant ("%.17g"; the last three empty for FAP), separated by TABs.  A block that is not
// stored has the family "-", the three columns empty and its reason after them.
std::string BlockListingLine(const ResponseBlock& block, std::size_t number);

}  // namespace veskarin
