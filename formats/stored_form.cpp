#include "formats/stored_form.h"

namespace veskarin {

std::string ToStoredForm(std::string_view panelText) {
    std::string out;
    out.reserve(panelText.size());
    for (std::size_t i = 0; i < panelText.size(); ++i) {
        if (panelText[i] == '\r' && i + 1 < panelText.size() && panelText[i + 1] == '\n') {
            out += '|';
            ++i;
        } else {
            out += panelText[i];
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
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace veskarin
