/*
 * Converts line ends between the panel, stored and printed forms, each function building a new
 * string in one pass. Going to storage changes only CR LF pairs, so a lone LF is kept there and
 * becomes CR LF on the way back.
 */
#include "formats/stored_form.h"

namespace veskarin {

std::string ToStoredForm(std::string_view panelText) {
    std::string out;
    out.reserve(panelText.size());
    // The text between line ends is copied a piece at a time.
    for (std::size_t from = 0; from < panelText.size();) {
        std::size_t cr = panelText.find('\r', from);
        if (cr == std::string_view::npos) cr = panelText.size();
        out.append(panelText, from, cr - from);
        if (cr == panelText.size()) break;
        if (cr + 1 < panelText.size() && panelText[cr + 1] == '\n') {
            out += '|';
            from = cr + 2;
        } else {
            // A CR with no LF after it counts as text and is kept.
            out += '\r';
            from = cr + 1;
        }
    }
    return out;
}

std::string FromStoredForm(std::string_view storedText) {
    std::string out;
    out.reserve(storedText.size() + storedText.size() / 16);
    for (std::size_t i = 0; i < storedText.size(); ++i) {
        char c = storedText[i];
        if (c == '|' || c == '\n') {
            out += "\r\n";
        } else if (c == '\r' && i + 1 < storedText.size() && storedText[i + 1] == '\n') {
            out += "\r\n";
            // Steps over the LF, which would otherwise add a second line end.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string WithLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops only the CR right before an LF, so CR CR LF gives CR LF.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace veskarin
