#pragma once
// What the companion asks of a data centre's FDSN station web service: `fetch` writes the
// StationXML answer to a file, and `store --service` (cli/db_commands.cpp) stores its blocks
// as `store` stores a file's.  Both take the service and its selectors here.

#include <span>
#include <string>

#include "cli/core_commands.h"
#include "cli/options.h"
#include "fetch/station_fetch.h"
#include "import/response_blocks.h"

namespace veskarin::cli {

// The service answered with an error, or could not be reached.
inline constexpr int kExitService = 5;

// --service, the four codes, --starttime/--endtime and the two timeouts.
extern const std::span<const OptionDef> kServiceOptions;

// The lines of --help that name them.
std::string ServiceOptionsHelp();

// The query and the settings of the options; false, with the reason printed, on bad usage.
bool ServiceQueryOfArgs(const ParsedArgs& p, StationQuery& query, FetchSettings& settings);

// Fetches the query's StationXML, showing the bytes received on a terminal's stderr.
StationFetch FetchWithProgress(const StationQuery& query, const FetchSettings& settings);

// The exit status of a fetch that gave no answer: kExitBadInput for no data, kExitService
// for the service's refusals and failures.
int FetchStatus(const StationFetch& fetch);

// The blocks of the query's answer, or kExitBadInput / kExitService with the reason in `error`
// (the file's name, the address asked, is set either way).
int FetchBlocks(const StationQuery& query, const FetchSettings& settings, ResponseFile& file,
                std::string& error);

// The command of that name (fetch), or null.
const Command* FindFetchCommand(std::string_view name);

}  // namespace veskarin::cli
