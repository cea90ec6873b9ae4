#pragma once
// FAP text: triplets of frequency (Hz), amplitude and phase.  Inside the program the
// amplitudes are KVQ amplitudes; a GSE2 amplitude is 1e18 divided by the KVQ amplitude.
// This file holds the CAL2/FAP2 header as read and as written, the reformatting of triplet
// lines, the completion of a two-column table and the rule by which a text counts as FAP text.

#include <string>
#include <string_view>

namespace veskarin {

// ---- the CAL2/FAP2 header as read ---------------------------------------------------------

// "CAL2" in columns 1 to 4 of the first line marks the header.
bool IsCal2Line(std::string_view line);

struct Cal2Fields {
    std::string station;  // from column 6 up to the first blank at or after it; empty without one
    std::string channel;  // from column 12, likewise
    std::string time;     // from column 58 to the end of the line; empty for a shorter line
};

Cal2Fields ReadCal2Line(std::string_view line);

// The second header line names KVQ amplitudes when columns 29 to 31 hold "KVQ"; anything else
// (a shorter line too) means GSE2 amplitudes.
bool Fap2LineNamesKvq(std::string_view line);

// ---- the header as written ----------------------------------------------------------------

// Fills an empty header with the two lines, each ended by LF:
//   "CAL2 " + station (blank-filled to six characters), the channel inserted at column 12,
//   blanks up to column 57, the time text from column 58;
//   "FAP2 0  C" + 15 blanks, the count in columns 25 to 28 ("999 " above 999), then from
//   column 29 label + " FAP Triplets " + the true count.
// A station longer than six characters runs into the channel.  A header that already begins
// with "CAL2" is left as it is.
void BuildFapHeader(std::string& header, std::string_view station, std::string_view channel,
                    std::string_view timeText, int count, std::string_view label);

// ---- triplet lines ------------------------------------------------------------------------

enum FapAmplitudeRule {
    FAP_KEEP,             // A
    FAP_RECIPROCAL_1E18,  // 1e18 / A
    FAP_RECIPROCAL_1E21,  // 1e21 / A
};

// The fixed line format: "%10.7lf  " frequency, "%10.7le  " amplitude by the rule, "0.0\r\n".
// Tokens are separated by blanks and line ends (CR LF or LF); a TAB or a lone CR belongs to its
// token.  A last triplet without its phase, or without its amplitude, ends the text without a
// line end.  An amplitude of 0 gives an infinite value; nothing is guarded.
std::string ReformatFapLines(std::string_view text, FapAmplitudeRule rule);

// Rewrites text as "%10.7lf" frequency, two blanks, "%10.7lg" of amplitude * 0.001, two blanks,
// "0.0\r\n".  Tokens are separated by blank, CR, LF and TAB; a last incomplete triplet gives
// nothing.
void ScaleFapLines(std::string& text);

// When the first line (up to the first CR LF) holds exactly two blank-separated fields, every
// CR LF of text becomes "  0.0\r\n", giving each line a phase.  Otherwise nothing changes.
void CompleteFapPhase(std::string& text);

// A FAP text must not contain "ZEROS".
bool IsAcceptedAsFapText(std::string_view text);

}  // namespace veskarin
