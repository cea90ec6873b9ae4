// Any bytes as a response file: the format the registry picks (the sniffs of the text formats
// exclude each other), the layout, the header's fields, the blocks of data-centre and GSE2
// files, the text as loaded and the FAP completion and reformatting, with each family choice
// for a header-less file.  Every block's typed response is what its text reads back to.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "formats/file_header.h"
#include "fuzz/same_response.h"
#include "import/file_loader.h"
#include "import/format_registry.h"
#include "import/response_blocks.h"
#include "model/fap_serial.h"
#include "model/sac_serial.h"

namespace {

// The block's response against a fresh reading of its text.
bool ResponseIsItsText(const veskarin::ResponseBlock& b) {
    if (veskarin::IsPoleZero(b.epoch.response)) {
        veskarin::PoleZeroResponse again;
        veskarin::ReadSacText(b.epoch.text, again);
        return veskarin::fuzz::SameResponse(b.epoch.response, again);
    }
    return veskarin::fuzz::SameResponse(b.epoch.response, veskarin::ReadFapText(b.epoch.text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = veskarin::SplitFileLines(bytes);
    const veskarin::FileHeader header = veskarin::ReadFileHeader(lines);
    if (header.bodyStart > lines.size()) __builtin_trap();

    // at most one text format takes the lines before the header-less files (the last) do
    const auto formats = veskarin::InputFormats();
    int takers = 0;
    for (const veskarin::InputFormat* f : formats.first(formats.size() - 1))
        if (f->sniffLines && f->sniffLines(lines)) ++takers;
    if (takers > 1) __builtin_trap();

    const int choice = size > 0 ? data[0] % 4 : 0;  // 3: the question is cancelled
    auto answer = [&] {
        return choice == 3
                   ? std::optional<veskarin::FileFormat>()
                   : std::optional<veskarin::FileFormat>(static_cast<veskarin::FileFormat>(choice));
    };
    veskarin::LoadedResponse r =
        veskarin::LoadResponseLines(lines, "fuzz.fap", "2005.01.02 03:04:05", answer);
    if (r.status == veskarin::LOAD_OK && r.text.size() > veskarin::kMaxResponseText)
        __builtin_trap();
    if (r.status == veskarin::LOAD_OK && r.fileFormat == veskarin::FileFormat::FapGse2)
        __builtin_trap();

    const veskarin::ResponseFile file = veskarin::ReadResponseBlocks(lines, "fuzz.pz", "", answer);
    if (file.status == veskarin::LOAD_OK && file.blocks.empty()) __builtin_trap();
    for (const veskarin::ResponseBlock& b : file.blocks) {
        if (b.epoch.text.size() > veskarin::kMaxResponseText) __builtin_trap();
        (void)veskarin::BlockListingLine(b, 1);
        (void)veskarin::BlockChoiceLine(b);
        if (!b.rejected && !ResponseIsItsText(b)) __builtin_trap();
        // the text of a data-centre block is the program's own: it reads back as pole-zero text
        if (file.layout != veskarin::LAYOUT_NONE &&
            veskarin::BlockFamily(b) == veskarin::FileFormat::Sac && b.epoch.refusal.empty() &&
            !b.epoch.text.empty() && !b.rejected) {
            veskarin::PoleZeroResponse set;
            if (!veskarin::ReadSacText(b.epoch.text, set)) __builtin_trap();
        }
    }
    if (!file.blocks.empty()) (void)veskarin::NewestBlock(file.blocks);
    return 0;
}
