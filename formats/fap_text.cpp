/*
 * Reads and writes FAP text in two ways: header lines by fixed column, triplet lines by a running
 * count of tokens. The triplet writers cycle an index through 0, 1 and 2 for frequency, amplitude
 * and phase and take no notice of where lines end, so one missing field shifts the role of every
 * token after it. A two-column table therefore has to pass through CompleteFapPhase before either
 * writer sees it. The phase that was read is dropped and 0.0 is written in its place.
 */
#include "formats/fap_text.h"

#include "formats/c_format.h"
#include "formats/number_reading.h"

namespace veskarin {

namespace {

// Calls take(token) for every non-empty run of characters between separators.
template <typename IsSeparator, typename Take>
void ForEachToken(std::string_view text, IsSeparator isSeparator, Take take) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        while (i < n && isSeparator(text[i])) ++i;
        // Trailing separators end here; without this check an empty token would be passed on and
        // would advance the callers' triplet index.
        if (i >= n) break;
        std::size_t start = i;
        while (i < n && !isSeparator(text[i])) ++i;
        take(text.substr(start, i - start));
    }
}

// Scanning resumes behind each match, so inserted text is never searched again. The searched text
// must not be empty, or from would never advance.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(what, from);
        if (at == std::string_view::npos) break;
        out.append(text.substr(from, at - from));
        out.append(with);
        from = at + what.size();
    }
    out.append(text.substr(from));
    return out;
}

// The field from column `from` (0-based) up to the first blank at or after it; empty when no
// blank follows.
std::string FieldUpToBlank(std::string_view line, std::size_t from) {
    if (from >= line.size()) return {};
    std::size_t blank = line.find(' ', from);
    if (blank == std::string_view::npos) return {};
    return std::string(line.substr(from, blank - from));
}

// Inserts piece at position at of s, blank-filling s when it is shorter.
void InsertAt(std::string& s, std::size_t at, std::string_view piece) {
    // std::string::insert throws when the position lies beyond the end, hence the filling first.
    if (s.size() < at) s.append(at - s.size(), ' ');
    s.insert(at, piece);
}

}  // namespace

bool IsCal2Line(std::string_view line) { return line.starts_with("CAL2"); }

// For example, "CAL2 ABC   BHZ " gives station "ABC" and channel "BHZ"; without the final blank
// the channel would be empty.
Cal2Fields ReadCal2Line(std::string_view line) {
    Cal2Fields f;
    f.station = FieldUpToBlank(line, 5);
    f.channel = FieldUpToBlank(line, 11);
    if (line.size() > 57) f.time = std::string(line.substr(57));
    return f;
}

bool Fap2LineNamesKvq(std::string_view line) {
    // The length test comes first because substr throws when its start lies past the end.
    return line.size() >= 31 && line.substr(28, 3) == "KVQ";
}

void BuildFapHeader(std::string& header, std::string_view station, std::string_view channel,
                    std::string_view timeText, int count, std::string_view label) {
    if (header.starts_with("CAL2")) return;
    // First line: the station blank-filled to six characters; the channel is inserted at
    // column 12, so a longer station runs on behind the channel; the time is inserted at
    // column 58, and whatever the first line held from there on is cut off with the rest.
    std::string line1 = "CAL2 ";
    line1 += station;
    if (line1.size() < 11) line1.append(11 - line1.size(), ' ');
    // Station "ABCDEFGH" with channel "BHZ" gives "CAL2 ABCDEFBHZGH".
    InsertAt(line1, 11, channel);
    if (line1.size() < 57) line1.append(57 - line1.size(), ' ');
    line1.resize(57);
    line1 += timeText;

    std::string countField;
    if (count > 999) {
        countField = "999 ";
    } else {
        countField = std::to_string(count);
        if (countField.size() < 4) countField.append(4 - countField.size(), ' ');
    }
    std::string line2 = "FAP2 0  C               ";  // 24 characters: FAP2, 0, C and blanks
    line2 += countField;
    line2.resize(28 > line2.size() ? 28 : line2.size(), ' ');
    // A label beginning with "KVQ" lands at offset 28, exactly where Fap2LineNamesKvq looks for
    // it.
    line2.insert(28, std::string(label) + " FAP Triplets " + std::to_string(count));

    header = line1 + "\n" + line2 + "\n";
}

std::string ReformatFapLines(std::string_view text, FapAmplitudeRule rule) {
    // CR is no separator below, so a CR left on a blank line would count as a token and shift the
    // triplets.
    const std::string joined = ReplaceAll(text, "\r\n", "\n");
    static const NumberFormat kFrequency = ParseNumberFormat("%10.7lf  ");
    static const NumberFormat kAmplitude = ParseNumberFormat("%10.7le  ");
    std::string out;
    out.reserve(joined.size() + joined.size() / 2);
    int index = 0;
    ForEachToken(
        joined, [](char c) { return c == ' ' || c == '\n'; },
        [&](std::string_view token) {
            if (index == 0) {
                AppendNumber(out, kFrequency, LenientAtof(token));
            } else if (index == 1) {
                double a = LenientAtof(token);
                // With the 1e18 rule an amplitude of 2e9 becomes 5e8, written "5.0000000e+008".
                double value = rule == FAP_RECIPROCAL_1E18   ? 1e18 / a
                               : rule == FAP_RECIPROCAL_1E21 ? 1e21 / a
                                                             : a;
                AppendNumber(out, kAmplitude, value);
            } else {
                out += "0.0\r\n";
            }
            index = (index + 1) % 3;
        });
    return out;
}

void ScaleFapLines(std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    std::string frequency;
    std::string amplitude;
    int index = 0;
    ForEachToken(
        text, [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; },
        [&](std::string_view token) {
            // Frequency and amplitude are held back until the phase token arrives, which is why an
            // incomplete triplet leaves no trace, unlike in ReformatFapLines.
            if (index == 0) {
                frequency.clear();
                AppendNumber(frequency, Format10_7lf(), LenientAtof(token));
            } else if (index == 1) {
                amplitude.clear();
                AppendNumber(amplitude, Format10_7lg(), LenientAtof(token) * 0.001);
            } else {
                out += frequency;
                out += "  ";
                out += amplitude;
                out += "  0.0\r\n";
            }
            index = (index + 1) % 3;
        });
    // The tokens are views into text, so it may be replaced only after the walk has ended.
    text = std::move(out);
}

void CompleteFapPhase(std::string& text) {
    std::string_view first = text;
    std::size_t end = first.find("\r\n");
    if (end != std::string_view::npos) first = first.substr(0, end);
    int fields = 0;
    ForEachToken(
        first, [](char c) { return c == ' '; }, [&](std::string_view) { ++fields; });
    // The first line decides for the whole text. A last line without CR LF gets no phase: "1
    // 2\r\n3 4" becomes "1 2  0.0\r\n3 4".
    if (fields == 2) text = ReplaceAll(text, "\r\n", "  0.0\r\n");
}

bool IsAcceptedAsFapText(std::string_view text) {
    // The search is case-sensitive and covers the whole text; an empty text is accepted.
    return text.find("ZEROS") == std::string_view::npos;
}

}  // namespace veskarin
