#pragma once
// Asking a data centre's station web service for StationXML over HTTP(S), as the FDSN web
// service standard tells a client to: https through the system's certificates and proxy,
// redirects followed only to https or to the same host, gzip accepted, a connect and an
// overall timeout, at most 1 GiB of answer, and one retry after Retry-After (at most 30 s)
// for a busy service.  The fetch runs an event loop of its own while it waits, so a window
// that asks stays responsive (its progress and its Cancel button are served), and the
// companion, which has no event loop, waits the same way.  Nothing here shows anything: the
// outcome carries the operator's message.

#include <cstdint>
#include <functional>
#include <string>

#include "fetch/station_query.h"
#include "import/response_blocks.h"

namespace veskarin {

struct FetchSettings {
    int connectTimeoutSeconds = 30;   // until the request is sent
    int overallTimeoutSeconds = 600;  // the whole answer, retry included
    int maxRetryWaitSeconds = 30;     // the longest Retry-After waited for
    std::uint64_t maxBytes = std::uint64_t{1} << 30;
};

// What the fetch says while it runs, and how it is stopped.
struct FetchWatch {
    // Bytes received so far and the answer's size (-1 while unknown).
    std::function<void(std::int64_t received, std::int64_t total)> progress;
    // Asked often (every 100 ms and at every piece received): true stops the fetch.
    std::function<bool()> cancelled;
};

enum class FetchOutcome {
    Answer,     // 200 with a whole body, in `body`
    NoData,     // 204 or 404: the service has nothing for this selection
    Refused,    // the service answered with an error (400, 413, 429/503, 5xx, ...)
    Failed,     // no usable answer: bad address, no connection, timeout, a refused redirect,
                // an answer cut short or over the limit
    Cancelled,  // the operator stopped it: nothing to say
};

struct StationFetch {
    FetchOutcome outcome = FetchOutcome::Failed;
    int httpStatus = 0;    // the last answer's status (0: none)
    std::string url;       // the address asked
    std::string body;      // the answer for Answer (and what came of a cut one)
    std::string message;   // the operator's message for NoData, Refused and Failed
};

// The message of NoData.
inline constexpr std::string_view kNoDataText = TrNoop("Нет данных для этого запроса");

// Asks the service for `query` at level=response.
StationFetch FetchStationXml(const StationQuery& query, const FetchSettings& settings,
                             const FetchWatch& watch = {});

// The blocks of a fetch: an answer read by the StationXML reader (LOAD_OK, or LOAD_INVALID
// with the reader's message), any other outcome LOAD_INVALID with its message, or
// LOAD_CANCELLED for a cancelled one.  The file's name is the address asked.  The body is
// parsed in place and emptied.
ResponseFile FetchedResponseFile(StationFetch& fetch);

}  // namespace veskarin
