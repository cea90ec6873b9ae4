#pragma once
// The stored form of a response text in the SAC and FAP columns: an inserted row holds the
// text with every CR LF replaced by "|"; rows written otherwise keep CR LF or hold LF alone.

#include <string>
#include <string_view>

namespace veskarin {

// The form an insert stores: every CR LF becomes "|".
std::string ToStoredForm(std::string_view panelText);

// The panel form of a stored text: "|", LF and CR LF each end a line and become CR LF.
std::string FromStoredForm(std::string_view storedText);

// The text as a terminal or a line printer shows it: every CR LF becomes LF.
std::string WithLf(std::string_view text);

}  // namespace veskarin
