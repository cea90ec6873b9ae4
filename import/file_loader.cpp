#include "import/file_loader.h"

#include <cstdio>

#include "formats/fap_text.h"
#include "formats/sac_text.h"
#include "formats/text_encoding.h"
#include "formats/timestamp.h"

namespace veskarin {

namespace {

// A file this large cannot hold a response text of kMaxResponseText characters plus a
// header; it is refused without being read whole.
constexpr std::size_t kMaxFileBytes = 4u << 20;

}  // namespace

std::string FileNameOf(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

LoadedResponse LoadResponseLines(std::span<const std::string> lines, std::string_view fileName,
                                 std::string_view fileTimeText, const FormatQuestion& askFormat) {
    LoadedResponse r;
    FileHeader header = ReadFileHeader(lines);
    r.layout = header.layout;
    r.fields = header.fields;
    int family;
    if (header.layout == LAYOUT_NONE) {
        std::optional<int> choice = askFormat ? askFormat() : std::nullopt;
        if (!choice) return r;  // LOAD_CANCELLED
        family = *choice;
        r.fields.time = std::string(fileTimeText);
    } else {
        family = header.family.value_or(FILE_SAC);
    }
    r.label = std::string(family == FILE_SAC ? kSacFileLabelPrefix : kFapFileLabelPrefix) + std::string(fileName);

    std::string text = BuildLoadedText(lines, header.bodyStart);
    if (text.size() > kMaxResponseText) {
        r.status = LOAD_TOO_LONG;
        return r;
    }
    if (family == FILE_SAC) {
        r.fileFormat = FILE_SAC;
        r.rejected = !text.empty() && !IsAcceptedAsSacText(text);
    } else {
        r.fileFormat = FILE_FAP_KVQ;
        r.rejected = !text.empty() && !IsAcceptedAsFapText(text);
        if (!r.rejected) {
            CompleteFapPhase(text);
            text = ReformatFapLines(text, family == FILE_FAP_GSE2 ? FAP_RECIPROCAL_1E18 : FAP_KEEP);
            // short tokens grow into the fixed line format; a text the panel and the database
            // cannot hold whole is refused rather than cut
            if (text.size() > kMaxResponseText) {
                r.status = LOAD_TOO_LONG;
                return r;
            }
        }
    }
    r.text = std::move(text);
    r.status = LOAD_OK;
    return r;
}

LoadedResponse LoadResponseFile(const std::string& path, const FormatQuestion& askFormat) {
    LoadedResponse failed;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        failed.status = LOAD_CANNOT_READ;
        return failed;
    }
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    bool tooLong = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
        if (bytes.size() > kMaxFileBytes) {
            tooLong = true;
            break;
        }
    }
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) {
        failed.status = LOAD_CANNOT_READ;
        return failed;
    }
    if (tooLong) {
        failed.status = LOAD_TOO_LONG;
        return failed;
    }
    // Older files are Windows-1251: the program and the database get their text as UTF-8.
    const std::vector<std::string> lines = SplitFileLines(TextAsUtf8(bytes));
    return LoadResponseLines(lines, FileNameOf(path), FileTimeText(path).value_or(std::string()), askFormat);
}

}  // namespace veskarin
