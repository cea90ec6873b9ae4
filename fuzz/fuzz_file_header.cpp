// Any bytes as a response file: the layout, the header's fields, the text as loaded and the
// FAP completion and reformatting, with each family choice for a header-less file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/file_header.h"
#include "import/file_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = veskarin::SplitFileLines(bytes);
    const veskarin::FileHeader header = veskarin::ReadFileHeader(lines);
    if (header.bodyStart > lines.size()) __builtin_trap();
    const int choice = size > 0 ? data[0] % 4 : 0;  // 3: the question is cancelled
    veskarin::LoadedResponse r = veskarin::LoadResponseLines(lines, "fuzz.fap", "2005.01.02 03:04:05", [&] {
        return choice == 3 ? std::optional<int>() : std::optional<int>(choice);
    });
    if (r.status == veskarin::LOAD_OK && r.text.size() > veskarin::kMaxResponseText) __builtin_trap();
    if (r.status == veskarin::LOAD_OK && r.fileFormat == veskarin::FILE_FAP_GSE2) __builtin_trap();
    return 0;
}
