// Any bytes through the FAP line operations and the CAL2/FAP2 header writer and reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/fap_text.h"
#include "formats/file_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace veskarin;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (FapAmplitudeRule rule : {FAP_KEEP, FAP_RECIPROCAL_1E18, FAP_RECIPROCAL_1E21}) {
        const std::string out = ReformatFapLines(text, rule);
        if (out.find("ZEROS") != std::string::npos) __builtin_trap();
    }
    std::string scaled(text);
    ScaleFapLines(scaled);
    std::string completed(text);
    CompleteFapPhase(completed);

    // header pieces: station, channel and time from the input, without line ends
    std::string pieces[3];
    std::size_t k = 0;
    for (char c : text) {
        if (c == '\n' || c == '\r') continue;
        if (c == '|') {
            if (++k == 3) break;
            continue;
        }
        pieces[k] += c;
    }
    const int count = size > 0 ? static_cast<int>(data[0]) * 17 - 100 : 0;
    std::string header;
    BuildFapHeader(header, pieces[0], pieces[1], pieces[2], count, size % 2 ? "KVQ" : "GSE2");
    const std::vector<std::string> lines = SplitFileLines(header);
    if (lines.size() != 2 || !header.ends_with("\n")) __builtin_trap();
    if (lines[0].size() < 57 || lines[0].substr(57) != pieces[2]) __builtin_trap();
    if (ReadFileHeader(lines).layout != LAYOUT_CAL2) __builtin_trap();
    return 0;
}
