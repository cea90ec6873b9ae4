#pragma once
// SAC pole-zero text: the two file headers that may stand in front of its body (the asterisk
// header and the hash header) and the rule by which a text counts as pole-zero text.

#include <optional>
#include <string>
#include <string_view>

namespace veskarin {

// The right-panel fields a file header supplies; a field the header has no line for stays
// empty (none), and the panel keeps what it held.
struct HeaderFields {
    std::optional<std::string> network;
    std::optional<std::string> station;
    std::optional<std::string> channel;
    std::optional<std::string> location;
    std::optional<std::string> time;
};

// "* *******": the first and the closing line of an asterisk header (only these nine
// characters are compared, so a longer row of asterisks qualifies too).
bool IsAsteriskRule(std::string_view line);

// One line of an asterisk header: "* Network", "* Station", "* Component", "* Location",
// "* Start" and "* End" (case-sensitive, in this order) take the text from column 23 on,
// unchanged; the "* Start" and "* End" values year,day,time are converted to the timestamp
// text, the end going after the start and " / " in the time.  A line shorter than 22
// characters gives an empty value.  Other lines supply nothing.
void ApplyAsteriskHeaderLine(std::string_view line, HeaderFields& fields);

// Why the value of a "* Start" or "* End" line names no real time (an impossible day number,
// say), quoting the value as the file writes it; empty for a time that exists and for other
// lines.
std::string AsteriskTimeFault(std::string_view line);
// The same of a "# Time" line, whose start and end are read with their dashes or slashes
// turned to dots: the part that names no real time is quoted as the file writes it.  Empty
// for a time that exists, an empty one and other lines.
std::string HashTimeFault(std::string_view line);

// One line of a hash header: "# Station", "# Channel", "# Location", "# Network" and "# Time",
// each value without the prefix and the blank after it.  The time has its dashes and slashes
// turned into dots (see HashTimeToDots).
void ApplyHashHeaderLine(std::string_view line, HeaderFields& fields);

// Every "/" and "-" within the first 19 and within the last 19 characters becomes ".": a
// start time is converted whole, and so are both ends of an interval, the " / " between
// them being left alone.
std::string HashTimeToDots(std::string_view value);

// A text counts as pole-zero text when it contains "ZEROS".
bool IsAcceptedAsSacText(std::string_view text);

}  // namespace veskarin
