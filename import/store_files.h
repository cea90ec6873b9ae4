#pragma once
// Storing response files without a window: every block of a file loaded as the window loads
// it, completed by what the caller gives instead of the panel's edits, and stored as "ЗАПИСАТЬ
// В БАЗУ" stores it, over existing rows with the interval the interval dialog proposes.  The
// companion's `store` and the first start's samples go through here.  Nothing is shown: each
// block's result carries the notices its store told, in order.

#include <cstddef>
#include <functional>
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

// What the caller of StoreFileBlocks hears while the blocks are stored, and how it steers the
// store; any of them may be left out.
struct StoreFileEvents {
    // Each block's result once it is final, in the blocks' order: as the unit that stored it
    // commits, or as it fails.  (An epoch refused for a row it meets waits for the file's
    // later epochs, which may let it in, and so do the results after it.)
    std::function<void(const BlockStoreResult&)> decided;
    // Asked before each unit: true stores no further block (the operator asked the program to
    // end).  What was decided is still told; the results end at the last block stored.
    std::function<bool()> stop;
    // Called before a unit when the connection was lost: connects again, true when it did.
    // The unit that met the loss has failed as it stands; the blocks after it go on the new
    // connection.  Without it a lost connection fails every later block.
    std::function<bool()> reconnect;
};

// Every block of `file` (or only block `block`, from 0, which must exist) stored: a few dozen
// at a time (a few thousand on SQLite) in one unit holding all their channels' locks, a
// channel at a time where such a unit fails, and one by one where that fails too, with the
// same rows, notices and results as one block after another.  One result per block stored,
// the same that `events.decided` was told.
std::vector<BlockStoreResult> StoreFileBlocks(DbConnection& db, const ResponseFile& file,
                                              const StoreFileOptions& options,
                                              std::optional<std::size_t> block = std::nullopt,
                                              const StoreFileEvents& events = {});

// A file to store and what stands in for the panel's edits.
struct FileToStore {
    std::string path;
    StoreFileOptions options;
    std::optional<std::size_t> block;  // only this block (from 0), as StoreFileBlocks takes it
};

// What the caller of StoreFiles hears while the files are stored, and how it steers the store;
// any of them may be left out.
struct StoreFilesEvents {
    // Each file once read, before anything of it is stored: it may change the file's blocks,
    // or refuse the file, returning why (the file's one result, as for a file that cannot be
    // read).
    std::function<std::string(const FileToStore&, ResponseFile&)> prepare;
    // Each result of file `file` (its index) once it is final, in the order of the files and
    // of their blocks: as the unit that stored it commits, or as it fails.
    std::function<void(std::size_t file, const BlockStoreResult&)> decided;
    // After the last result of file `file` was told.
    std::function<void(std::size_t file)> done;
    // As StoreFileEvents's: asked before each unit; once true, no further file is stored
    // and the results end at the last one stored.
    std::function<bool()> stop;
    // As StoreFileEvents's: connects again before a unit after a lost connection.
    std::function<bool()> reconnect;
};

// Each file read and stored by StoreFileBlocks, with the same rows, notices and results; files
// of one block with a header, with the same options.interval and without options.block, go a
// few dozen at a time in one unit, as a file's blocks do.  Where such a unit fails on one
// file's own statements, the files before it go again in a unit, that file has the outcome
// its own unit would have had, and the files after it go on in units; where it fails
// otherwise, each of its files goes on its own.  One list of results per file stored: a file
// that cannot be read gives one failed result saying why.
std::vector<std::vector<BlockStoreResult>> StoreFiles(DbConnection& db,
                                                      std::span<const FileToStore> files,
                                                      const StoreFilesEvents& events = {});

}  // namespace veskarin
