#pragma once
// Storing response files without a window: every block of a file loaded as the window loads
// it, completed by what the caller gives instead of the panel's edits, and stored as "ЗАПИСАТЬ
// В БАЗУ" stores it, over existing rows with the interval the interval dialog proposes.  The
// companion's `store` and the first start's samples go through here.  Nothing is shown: each
// block's result carries the notices its store told, in order.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "db/connection.h"
#include "formats/notice.h"
#include "import/response_blocks.h"
#include "import/store.h"

namespace veskarin {

// What stands in for the panel's edits: a given field replaces the file's, as the operator's
// correction would.
struct StoreFileOptions {
    std::optional<FileFormat> format;  // answer to the format question of a header-less file
    std::optional<std::string> network, station, channel, location, time;
    std::optional<std::string> interval;  // as if typed into the interval dialog
    std::string freq = "1.0";
    std::string calibUnits = "nm/counts*sec";
    std::string freqUnits = "Hz";
    bool sitechanDate = false;  // take SITECHAN's load date (the window's question answered Yes)
};

// What storing one block did.
struct BlockStoreResult {
    enum Kind { Inserted, Filled, Replaced, Failed } kind = Failed;
    long deleted = 0, closed = 0;
    bool badInput = false;             // failed on the file or its fields, not on the database
    bool refused = false;              // the channel's rows refused it: overlapping, or reversed
    std::string message;               // why it failed, translated, lines ending in LF
    std::optional<std::size_t> block;  // the block's number (from 1) in a file of several
    Notices notices;                   // what its store told, in order
};

// Block `index` of `file` as the epoch a store takes: codes, interval, response and text as
// the load gives them to the panel.  False, with `refusal` set, when the block cannot be
// loaded or its text is of the wrong family; `timed` says whether the block gave a time.
// The block's epoch is taken whole; only its stated time is read as the panel reads its edit.
bool EpochOfBlock(const ResponseFile& file, std::size_t index, ChannelEpoch& epoch, bool& timed,
                  std::string& refusal);

// The request of block `index` of `file` as the window's panel would hold it after the load:
// the header's fields, a header-less block's SITECHAN row looked up on `db` (without `db` such
// a block gives none), the options' corrections, and the row's values with its CALIB
// computed.  False, with `refusal` set, when the block cannot be loaded or its response is
// rejected (or, without `db`, left empty for a header-less block).
bool RequestOfBlock(const DbConnection* db, const ResponseFile& file, std::size_t index,
                    const StoreFileOptions& options, StoreRequest& request, std::string& refusal);

// Every block of `file` (or only block `block`, from 0, which must exist) stored: a few dozen
// at a time in one unit holding all their channels' locks, a channel at a time where such a
// unit fails, and one by one where that fails too, with the same rows, notices and results as
// one block after another.  One result per block stored.
std::vector<BlockStoreResult> StoreFileBlocks(DbConnection& db, const ResponseFile& file,
                                              const StoreFileOptions& options,
                                              std::optional<std::size_t> block = std::nullopt);

// A file to store and what stands in for the panel's edits.
struct FileToStore {
    std::string path;
    StoreFileOptions options;
};

// Each file read and stored by StoreFileBlocks, with the same rows, notices and results; files
// of one block with a header and without options.interval go a few dozen at a time in one
// unit, as a file's blocks do.  One list of results per file: a file that cannot be read
// gives one failed result saying why.
std::vector<std::vector<BlockStoreResult>> StoreFiles(DbConnection& db,
                                                      std::span<const FileToStore> files);

}  // namespace veskarin
