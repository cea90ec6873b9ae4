#pragma once
// FDSN StationXML (1.0 to 1.2) as data centres serve it at level=response: every channel
// epoch with a response becomes SAC pole-zero text in the convention of the IRIS SACPZ
// service, headed by the program's own asterisk header, so that it reads back to the same
// codes and interval.  An epoch whose response cannot be written that way (input not ground
// motion, no PolesZeros stage, ...) is kept with the reason and no text.

#include <sqltypes.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/response_blocks.h"

namespace veskarin {

struct StationXmlEpoch {
    std::string network, station, location, channel;
    SQL_TIMESTAMP_STRUCT start{};
    std::optional<SQL_TIMESTAMP_STRUCT> end;  // none: no end, or one far in the future
    std::string text;    // the SAC text, lines ending in CR LF; empty when not storable
    std::string reason;  // why the epoch is not storable; empty when it is
};

enum StationXmlStatus {
    STATIONXML_OK,
    STATIONXML_CANNOT_READ,     // the file cannot be opened or read, or is too large
    STATIONXML_MALFORMED,       // not well-formed XML (a truncated file among them)
    STATIONXML_NOT_STATIONXML,  // well-formed, but its root is not FDSNStationXML
    STATIONXML_DOCTYPE,         // declares a DOCTYPE, which StationXML never has (entity bombs)
    STATIONXML_NO_RESPONSES,    // no channel has a Response
};

struct StationXmlRead {
    StationXmlStatus status = STATIONXML_CANNOT_READ;
    std::string message;                  // the operator's message for a failure; empty on success
    std::vector<StationXmlEpoch> epochs;  // in document order
};

// The largest file read: beyond it the document would not fit beside the program.
inline constexpr std::size_t kMaxStationXmlBytes = std::size_t{1} << 30;

// Whether a file starting with these bytes is StationXML: after a byte-order mark and blanks
// it begins with "<", and its first 4096 bytes name the element FDSNStationXML, with or
// without a namespace prefix.  The reader then decides; a file this lets through that is no
// inventory is refused with its reason.
bool LooksLikeStationXml(std::string_view head);

// Reads the document in bytes.  bytes is parsed in place and left changed (pugixml writes its
// string ends into it), so the document costs the buffer and its node tree only.
StationXmlRead ReadStationXmlBuffer(char* bytes, std::size_t size);

// Reads a copy of text (for callers that hold the text elsewhere).
StationXmlRead ReadStationXmlText(std::string_view text);

// Reads the file at path into one buffer and parses it there.
StationXmlRead ReadStationXmlFile(const std::string& path);

// The blocks of the StationXML file at path, one per epoch in document order: the SAC text
// with the epoch's codes and interval, or for an epoch that is not stored an empty text and
// the reason as notStorable.  A file that cannot be read whole gives LOAD_CANNOT_READ, one
// that is not a readable inventory LOAD_INVALID with the message.
ResponseFile StationXmlResponseFile(const std::string& path);

// An xs:dateTime as StationXML writes it: YYYY-MM-DD, optionally THH:MM[:SS[.fraction]] and a
// zone (Z or +hh:mm), which is dropped: times are taken as written.  None when malformed.
std::optional<SQL_TIMESTAMP_STRUCT> ParseStationXmlTime(std::string_view text);

}  // namespace veskarin
