#pragma once
// A query of a data centre's FDSN station web service (fdsnws-station 1.1) for the responses
// of the channels it selects: the service's base address, the four codes (each "?" and "*"
// wildcards and comma lists, as the service takes them) and an optional time window.  The
// address asked is built from these by the service's rules: the base's scheme, host, port and
// path with "query" after it, and the selectors as percent-encoded query items, so that no
// code or time can change where the request goes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veskarin {

struct StationQuery {
    std::string service = {};  // "https://service.iris.edu/fdsnws/station/1/" (or ".../query")
    // The codes; empty: not asked for (any).
    std::string network = {}, station = {}, location = {}, channel = {};
    // As the operator types times, or ISO 8601; empty: none.
    std::string starttime = {}, endtime = {};
};

// The station-service base addresses of the large FDSN data centres, the dialog's list
// before the operator's own.
const std::vector<std::string>& KnownStationServices();

// The address asked for `query` at level=response, or none with `fault` saying what is wrong
// with the service address, a code or a time.
std::optional<std::string> StationQueryUrl(const StationQuery& query, std::string& fault);

// A time as the service takes it (YYYY-MM-DDTHH:MM:SS) from the program's time text
// (2005.02.01 10:20:30, the dashed form) or ISO 8601 (2005-02-01T10:20:30[.f][Z]); none when
// the text is no time that exists.
std::optional<std::string> ServiceTimeText(std::string_view text);

}  // namespace veskarin
