#pragma once
// FDSN StationXML (1.0 to 1.2) as data centres serve it at level=response: every channel
// epoch with a response becomes a ChannelEpoch whose PoleZeroResponse is in the convention of
// the IRIS SACPZ service (A0, the sensitivity with their frequencies, the input units and the
// conversions made kept beside the constant they give), and whose text is that response as
// WriteSacText writes it, headed by the program's own asterisk header, so that it reads back
// to the same codes, interval and numbers.  An epoch whose response cannot be written that way
// (input not ground motion, no PolesZeros stage, ...) is kept with the refusal and no text.

#include <sqltypes.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/translate.h"
#include "import/response_blocks.h"
#include "model/channel_epoch.h"

namespace veskarin {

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
    // In document order.  An interval's end is none for no end or one far in the future; the
    // text is empty and the response has no roots when the refusal says why the epoch is not
    // storable (the refusal here without the words that introduce it in a block).
    std::vector<ChannelEpoch> epochs;
};

// The largest file read: beyond it the document would not fit beside the program.
inline constexpr std::size_t kMaxStationXmlBytes = std::size_t{1} << 30;
inline constexpr std::string_view kStationXmlTooLargeText =
    TrNoop("Файл StationXML слишком велик: больше 1 ГБ");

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

// The blocks of the StationXML file at path, one per epoch in document order, every code and
// the interval stated; an epoch that is not stored has an empty text and its refusal.  A file
// that cannot be read whole gives LOAD_CANNOT_READ, one that is not a readable inventory
// LOAD_INVALID with the message.
ResponseFile StationXmlResponseFile(const std::string& path);

// The blocks of a document already read (from a file, or from a data centre's answer), named
// `name` in the listing and the results, as StationXmlResponseFile gives them.
ResponseFile StationXmlResponseOfRead(StationXmlRead read, std::string name);

// An xs:dateTime as StationXML writes it: YYYY-MM-DD, optionally THH:MM[:SS[.fraction]] and a
// zone (Z or +hh:mm), which is dropped: times are taken as written.  None when malformed.
std::optional<SQL_TIMESTAMP_STRUCT> ParseStationXmlTime(std::string_view text);

}  // namespace veskarin
