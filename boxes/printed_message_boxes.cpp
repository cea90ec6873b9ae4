#include "boxes/printed_message_boxes.h"

#include "formats/stored_form.h"
#include "formats/translate.h"

namespace veskarin {

int PrintedMessageBoxes::Show(std::string_view untranslatedText,
                              std::string_view untranslatedCaption, unsigned flags) {
    // Texts named by a constant are translated here, line by line, as the window's boxes do.
    const std::string text = TrLines(untranslatedText), caption = TrLines(untranslatedCaption);
    const unsigned icon = flags & MB_ICONMASK;
    if (icon == MB_ICONERROR || icon == MB_ICONEXCLAMATION) lastError = WithLf(text);
    const bool success = icon == MB_ICONINFORMATION || (flags & MB_TYPEMASK) != MB_OK;
    if (!(success && quietSuccess)) {
        const std::string shown = WithLf(text);
        if (caption != kProgramName && !caption.empty())
            std::fprintf(out, "%.*s: %s\n", static_cast<int>(caption.size()), caption.data(),
                         shown.c_str());
        else
            std::fprintf(out, "%s\n", shown.c_str());
    }
    return (flags & MB_TYPEMASK) == MB_OK ? IDOK : answer;
}

}  // namespace veskarin
