/*
 * Takes SAC header lines one at a time into panel fields, and separately reports a time that
 * cannot be read. The two Apply functions write into fields the caller keeps from line to line,
 * since the time of an asterisk header is put together from two lines. The two fault functions
 * take the value from the same column as their Apply partners but change no fields.
 */
#include "formats/sac_text.h"

#include "formats/timestamp.h"

namespace veskarin {

namespace {

// The length is tested first because substr throws when n lies beyond the end; a short line gives
// an empty string.
std::string From(std::string_view line, std::size_t n) {
    return n >= line.size() ? std::string() : std::string(line.substr(n));
}

}  // namespace

bool IsAsteriskRule(std::string_view line) { return line.starts_with("* *******"); }

// The values of an asterisk header stand from column 23, whatever the prefix's length.
constexpr std::size_t kValueColumn = 22;

void ApplyAsteriskHeaderLine(std::string_view line, HeaderFields& fields) {
    if (line.starts_with("* Network"))
        fields.network = From(line, kValueColumn);
    else if (line.starts_with("* Station"))
        fields.station = From(line, kValueColumn);
    else if (line.starts_with("* Component"))
        fields.channel = From(line, kValueColumn);
    else if (line.starts_with("* Location"))
        fields.location = From(line, kValueColumn);
    else if (line.starts_with("* Start")) {
        // An end already in the time is put back after the new start, so a start line that comes
        // after the end line does not lose it.
        const IntervalText t = SplitIntervalText(fields.time.value_or(std::string()));
        fields.time = FormatTimestamp(ParseSacStartTime(From(line, kValueColumn)));
        if (t.end) *fields.time += " / " + *t.end;
    } else if (line.starts_with("* End")) {
        // Keeps the start and replaces an end already there, so repeated end lines do not pile up.
        const IntervalText t = SplitIntervalText(fields.time.value_or(std::string()));
        fields.time =
            t.start + " / " + FormatTimestamp(ParseSacStartTime(From(line, kValueColumn)));
    }
}

std::string AsteriskTimeFault(std::string_view line) {
    const bool start = line.starts_with("* Start");
    if (!start && !line.starts_with("* End")) return {};
    const std::string value = From(line, kValueColumn);
    if (IsRealTimestamp(ParseSacStartTime(value))) return {};
    return UnreadableTimeText(start ? "STARTDATE" : "ENDDATE", value);
}

std::string HashTimeFault(std::string_view line) {
    if (!line.starts_with("# Time")) return {};
    const std::string value = From(line, 7);
    if (value.empty()) return {};
    // The dots stand where the dashes stood, so the two split alike.
    const IntervalText given = SplitIntervalText(value);
    const IntervalText read = SplitIntervalText(HashTimeToDots(value));
    if (!IsRealTimestamp(ParseTimestamp(read.start)))
        return UnreadableTimeText("STARTDATE", given.start);
    // An open end is let through before the timestamp test, which is for ends that give a time.
    if (read.end && given.end && !IsOpenIntervalEnd(*read.end) &&
        !IsRealTimestamp(ParseTimestamp(*read.end)))
        return UnreadableTimeText("ENDDATE", *given.end);
    return {};
}

void ApplyHashHeaderLine(std::string_view line, HeaderFields& fields) {
    // Each value follows its prefix and one blank.
    if (line.starts_with("# Station"))
        fields.station = From(line, 10);
    else if (line.starts_with("# Channel"))
        fields.channel = From(line, 10);
    else if (line.starts_with("# Location"))
        fields.location = From(line, 11);
    else if (line.starts_with("# Network"))
        fields.network = From(line, 10);
    else if (line.starts_with("# Time"))
        fields.time = HashTimeToDots(From(line, 7));
}

std::string HashTimeToDots(std::string_view value) {
    std::string out(value);
    auto dot = [&](std::size_t i) {
        if (out[i] == '/' || out[i] == '-') out[i] = '.';
    };
    for (std::size_t i = 0; i < out.size() && i < 19; ++i) dot(i);
    // Two 19-character times joined by " / " make 41 characters: the loops cover 0 to 18 and 22 to
    // 40, so the slash at 20 stays. Where the two ranges overlap, this pass finds nothing left to
    // change.
    for (std::size_t i = out.size() > 19 ? out.size() - 19 : 0; i < out.size(); ++i) dot(i);
    return out;
}

bool IsAcceptedAsSacText(std::string_view text) {
    return text.find("ZEROS") != std::string_view::npos;
}

}  // namespace veskarin
