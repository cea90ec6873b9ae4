#include "response/curve_file.h"

#include "formats/fap_text.h"
#include "formats/file_header.h"

namespace veskarin {

std::string BuildCurveFile(std::string_view listing, ResponseForm form, std::optional<FileFormat> layout,
                           std::string_view station, std::string_view channel,
                           std::string_view timeText) {
    std::string text(listing);
    std::string_view label;
    const bool counts = form == FORM_COUNTS_PER_NM;
    if (layout == FileFormat::FapKvq) {
        label = "KVQ";
        if (counts)
            ScaleFapLines(text);
        else
            text = ReformatFapLines(text, FAP_RECIPROCAL_1E18);
    } else if (layout == FileFormat::FapGse2) {
        label = "GSE2";
        if (counts) text = ReformatFapLines(text, FAP_RECIPROCAL_1E21);
    }
    // CR LF becomes LF, and the number of replacements is the number of triplets
    std::string joined;
    joined.reserve(text.size());
    int triplets = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            joined += '\n';
            ++triplets;
            ++i;
        } else {
            joined += text[i];
        }
    }
    std::string header;
    BuildFapHeader(header, station, channel, timeText, triplets, label);
    // written as a text file: every LF goes out as CR LF
    std::string out;
    out.reserve(header.size() + joined.size() + static_cast<std::size_t>(triplets) + 2);
    for (std::string_view part : {std::string_view(header), std::string_view(joined)}) {
        for (char c : part) {
            if (c == '\n') out += '\r';
            out += c;
        }
    }
    return out;
}

}  // namespace veskarin
