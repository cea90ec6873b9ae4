// The program's own files: SAC pole-zero text under an asterisk header ("* *******") or a
// hash header ("# Station"), FAP text under a CAL2/FAP2 header, and a response text without
// header, whose family the operator names.  Each is one block, the body to the end of the file.

#include "formats/fap_text.h"
#include "import/data_centre_files.h"
#include "import/format_registry.h"
#include "import/resp_files.h"

namespace veskarin {

namespace {

FileHeaderLayout LayoutOf(std::span<const std::string> lines) {
    return DetectHeaderLayout(lines.empty() ? std::string_view() : std::string_view(lines[0]));
}

ResponseFile ReadWithHeader(const LineSource& source) {
    const FileHeader header = ReadFileHeader(source.lines);
    return OwnLayoutFile(source.lines, header, header.family.value_or(FileFormat::Sac),
                         source.fileName);
}

// A data-centre file may open with the same rule as the program's own header.
bool IsOwnAsteriskFile(std::span<const std::string> lines) {
    return LayoutOf(lines) == LAYOUT_ASTERISK && !IsDataCentreSacFile(lines);
}

// Comment lines over a RESP channel ("# Station ..." among them) are a RESP file's.
bool IsHashFile(std::span<const std::string> lines) {
    return LayoutOf(lines) == LAYOUT_HASH && !IsRespFile(lines);
}

// A CAL2 file with a PAZ2 stage is a GSE2 calibration file (data_centre_files.cpp).
bool IsCal2FapFile(std::span<const std::string> lines) {
    return LayoutOf(lines) == LAYOUT_CAL2 && !IsGse2PazFile(lines);
}

bool AnyFile(std::span<const std::string>) { return true; }

ResponseFile ReadHeaderless(const LineSource& source) {
    const std::optional<FileFormat> family =
        source.askFormat ? source.askFormat() : std::nullopt;
    if (!family) {
        ResponseFile cancelled;  // LOAD_CANCELLED
        cancelled.fileName = std::string(source.fileName);
        return cancelled;
    }
    FileHeader header = ReadFileHeader(source.lines);
    header.fields.time = std::string(source.fileTimeText);
    return OwnLayoutFile(source.lines, header, *family, source.fileName);
}

}  // namespace

extern const InputFormat kSacAsteriskFormat{.name = "SAC PZ, asterisk header",
                                            .filter = kSacPzFilter,
                                            .sniffLines = IsOwnAsteriskFile,
                                            .readLines = ReadWithHeader};

extern const InputFormat kSacHashFormat{.name = "SAC PZ, hash header",
                                        .filter = kSacPzFilter,
                                        .sniffLines = IsHashFile,
                                        .readLines = ReadWithHeader};

extern const InputFormat kFapCal2Format{.name = "FAP, CAL2 header (KVQ or GSE2)",
                                        .filter = "FAP (*.fap)|*.fap",
                                        .sniffLines = IsCal2FapFile,
                                        .readLines = ReadWithHeader};

extern const InputFormat kHeaderlessFormat{.name = "SAC PZ or FAP without header",
                                           .filter = "",
                                           .sniffLines = AnyFile,
                                           .readLines = ReadHeaderless};

}  // namespace veskarin
