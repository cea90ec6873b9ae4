// Any bytes as a response file: the layout, the header's fields, the blocks of data-centre
// and GSE2 files, the text as loaded and the FAP completion and reformatting, with each family
// choice for a header-less file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/file_header.h"
#include "import/file_loader.h"
#include "import/response_blocks.h"
#include "response/pole_zero.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = veskarin::SplitFileLines(bytes);
    const veskarin::FileHeader header = veskarin::ReadFileHeader(lines);
    if (header.bodyStart > lines.size()) __builtin_trap();
    const int choice = size > 0 ? data[0] % 4 : 0;  // 3: the question is cancelled
    veskarin::LoadedResponse r = veskarin::LoadResponseLines(
        lines, "fuzz.fap", "2005.01.02 03:04:05",
        [&] { return choice == 3 ? std::optional<veskarin::FileFormat>() : std::optional<veskarin::FileFormat>(static_cast<veskarin::FileFormat>(choice)); });
    if (r.status == veskarin::LOAD_OK && r.text.size() > veskarin::kMaxResponseText)
        __builtin_trap();
    if (r.status == veskarin::LOAD_OK && r.fileFormat == veskarin::FileFormat::FapGse2) __builtin_trap();

    const veskarin::ResponseFile file = veskarin::ReadResponseBlocks(lines, "fuzz.pz", "", [&] {
        return choice == 3 ? std::optional<veskarin::FileFormat>() : std::optional<veskarin::FileFormat>(static_cast<veskarin::FileFormat>(choice));
    });
    if (file.status == veskarin::LOAD_OK && file.blocks.empty()) __builtin_trap();
    for (const veskarin::ResponseBlock& b : file.blocks) {
        if (b.text.size() > veskarin::kMaxResponseText) __builtin_trap();
        (void)veskarin::BlockListingLine(b, 1);
        (void)veskarin::BlockChoiceLine(b);
        // the text of a data-centre block is the program's own: it reads back as pole-zero text
        if (file.layout != veskarin::LAYOUT_NONE && b.family == veskarin::FileFormat::Sac &&
            b.notStorable.empty() && !b.text.empty() && !b.rejected) {
            veskarin::PoleZeroSet set;
            if (!veskarin::ReadSacText(b.text, set)) __builtin_trap();
        }
    }
    if (!file.blocks.empty()) (void)veskarin::NewestBlock(file.blocks);
    return 0;
}
