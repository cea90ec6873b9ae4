#include "import/response_blocks.h"

#include "formats/translate.h"

#include <cstdio>
#include <tuple>

#include "formats/fap_text.h"
#include "formats/sac_text.h"
#include "formats/text_encoding.h"
#include "import/data_centre_files.h"
#include "import/stationxml.h"
#include "response/pole_zero.h"

namespace veskarin {

namespace {

// A file this large cannot hold a response text of kMaxResponseText characters plus a
// header; it is refused without being read whole.
constexpr std::size_t kMaxFileBytes = 4u << 20;

ResponseFile Failed(LoadStatus status) {
    ResponseFile f;
    f.status = status;
    return f;
}

// The pole-zero counts and the constant of a block's text.
void ReadCounts(ResponseBlock& block) {
    PoleZeroSet set;
    ReadSacText(block.text, set);
    block.declaredZeroCount = set.declaredZeroCount;
    block.poleCount = set.declaredPoleCount;
    block.constant = set.constant;
}

// The one block of a file in the program's own layouts: the header's fields, the body to the
// end of the file.
LoadStatus OwnLayoutBlock(std::span<const std::string> lines, const FileHeader& header, FileFormat family,
                          ResponseBlock& block) {
    block.fields = header.fields;
    std::string text = BuildLoadedText(lines, header.bodyStart);
    if (text.size() > kMaxResponseText) return LOAD_TOO_LONG;
    if (family == FileFormat::Sac) {
        block.family = FileFormat::Sac;
        block.rejected = !text.empty() && !IsAcceptedAsSacText(text);
    } else {
        block.family = FileFormat::FapKvq;
        block.rejected = !text.empty() && !IsAcceptedAsFapText(text);
        if (!block.rejected) {
            CompleteFapPhase(text);
            text = ReformatFapLines(text, family == FileFormat::FapGse2 ? FAP_RECIPROCAL_1E18 : FAP_KEEP);
            // short tokens grow into the fixed line format; a text the panel and the database
            // cannot hold whole is refused rather than cut
            if (text.size() > kMaxResponseText) return LOAD_TOO_LONG;
        }
    }
    block.text = std::move(text);
    if (block.family == FileFormat::Sac) ReadCounts(block);
    return LOAD_OK;
}

// Timestamps in time order.
bool Later(const SQL_TIMESTAMP_STRUCT& a, const SQL_TIMESTAMP_STRUCT& b) {
    auto key = [](const SQL_TIMESTAMP_STRUCT& t) {
        return std::tuple(t.year, t.month, t.day, t.hour, t.minute, t.second);
    };
    return key(a) > key(b);
}

}  // namespace

ResponseBlock MakeSacBlock(std::string_view network, std::string_view station,
                           std::string_view location, std::string_view channel,
                           std::string_view start, std::string_view end, std::string text) {
    ResponseBlock b;
    b.fields.network = std::string(network);
    b.fields.station = std::string(station);
    b.fields.location = std::string(location);
    b.fields.channel = std::string(channel);
    const bool open = end.empty() || IsOpenEnded(ParseTimestamp(end));
    b.fields.time = open ? std::string(start) : std::string(start) + " / " + std::string(end);
    b.family = FileFormat::Sac;
    b.text = std::move(text);
    b.rejected = !b.text.empty() && !IsAcceptedAsSacText(b.text);
    ReadCounts(b);
    return b;
}

ResponseFile ReadResponseBlocks(std::span<const std::string> lines, std::string_view fileName,
                                std::string_view fileTimeText, const FormatQuestion& askFormat) {
    ResponseFile file;
    file.fileName = std::string(fileName);
    const bool gse2Paz = IsGse2PazFile(lines);
    if (gse2Paz || IsDataCentreSacFile(lines)) {
        file.layout = gse2Paz ? LAYOUT_CAL2 : LAYOUT_ASTERISK;
        file.blocks = gse2Paz ? ReadGse2PazBlocks(lines) : ReadDataCentreSacBlocks(lines);
        if (file.blocks.empty()) {
            ResponseBlock none;
            none.notStorable = Tr(kNoPoleZeroBodyText);
            file.blocks.push_back(std::move(none));
        }
        file.status = LOAD_OK;
        for (const ResponseBlock& b : file.blocks)
            if (b.text.size() > kMaxResponseText) file.status = LOAD_TOO_LONG;
        if (file.status != LOAD_OK) file.blocks.clear();
        return file;
    }
    FileHeader header = ReadFileHeader(lines);
    file.layout = header.layout;
    FileFormat family;
    if (header.layout == LAYOUT_NONE) {
        std::optional<FileFormat> choice = askFormat ? askFormat() : std::nullopt;
        if (!choice) return file;  // LOAD_CANCELLED
        family = *choice;
        header.fields.time = std::string(fileTimeText);
    } else {
        family = header.family.value_or(FileFormat::Sac);
    }
    ResponseBlock block;
    file.status = OwnLayoutBlock(lines, header, family, block);
    if (file.status == LOAD_OK) file.blocks.push_back(std::move(block));
    return file;
}

ResponseFile ReadResponseFile(const std::string& path, const FormatQuestion& askFormat) {
    std::FILE* stream = std::fopen(path.c_str(), "rb");
    if (!stream) return Failed(LOAD_CANNOT_READ);
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    bool tooLong = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        bytes.append(buffer, n);
        // an XML inventory has its own reader, which takes files of any size the program can hold
        if (bytes.size() == n && LooksLikeStationXml(bytes)) {
            std::fclose(stream);
            return StationXmlResponseFile(path);
        }
        if (bytes.size() > kMaxFileBytes) {
            tooLong = true;
            break;
        }
    }
    const bool readError = std::ferror(stream) != 0;
    std::fclose(stream);
    if (readError) return Failed(LOAD_CANNOT_READ);
    if (tooLong) return Failed(LOAD_TOO_LONG);
    // Older files are Windows-1251: the program and the database get their text as UTF-8.
    const std::vector<std::string> lines = SplitFileLines(TextAsUtf8(bytes));
    return ReadResponseBlocks(lines, FileNameOf(path), FileTimeText(path).value_or(std::string()),
                              askFormat);
}

LoadedResponse LoadedFromBlock(const ResponseFile& file, std::size_t index) {
    LoadedResponse r;
    r.status = file.status;
    r.layout = file.layout;
    r.message = file.message;
    if (file.status != LOAD_OK || index >= file.blocks.size()) return r;
    const ResponseBlock& b = file.blocks[index];
    r.fileFormat = b.family;
    r.fields = b.fields;
    r.label = std::string(b.family == FileFormat::Sac ? kSacFileLabelPrefix : kFapFileLabelPrefix) +
              file.fileName;
    r.text = b.text;
    r.rejected = b.rejected;
    return r;
}

IntervalText BlockInterval(const ResponseBlock& block) {
    return SplitIntervalText(block.fields.time.value_or(std::string()));
}

std::size_t NewestBlock(std::span<const ResponseBlock> blocks) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < blocks.size(); ++i)
        if (Later(ParseTimestamp(BlockInterval(blocks[i]).start),
                  ParseTimestamp(BlockInterval(blocks[best]).start)))
            best = i;
    return best;
}

std::string BlockChoiceLine(const ResponseBlock& block) {
    const HeaderFields& f = block.fields;
    std::string line = f.network.value_or("") + "." + f.station.value_or("") + "." +
                       f.location.value_or("") + "." + f.channel.value_or("") + "  ";
    const IntervalText t = BlockInterval(block);
    line += t.start;
    if (t.end && !t.end->empty()) line += " – " + *t.end;
    return line;
}

std::string BlockListingLine(const ResponseBlock& block, std::size_t number) {
    const HeaderFields& f = block.fields;
    const IntervalText t = BlockInterval(block);
    std::string line = std::to_string(number);
    for (const std::string& v :
         {f.network.value_or(""), f.station.value_or(""), f.location.value_or(""),
          f.channel.value_or(""), t.start, t.end.value_or("")})
        line += "\t" + v;
    if (!block.notStorable.empty()) return line + "\t-\t\t\t\t" + block.notStorable;
    line += block.family == FileFormat::Sac ? "\tSAC" : "\tFAP";
    if (block.family == FileFormat::Sac) {
        char constant[64];
        std::snprintf(constant, sizeof constant, "%.17g", block.constant);
        line += "\t" + std::to_string(block.declaredZeroCount) + "\t" +
                std::to_string(block.poleCount) + "\t" + constant;
    } else {
        line += "\t\t\t";
    }
    return line;
}

}  // namespace veskarin
