#include "response/curve_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "formats/fap_text.h"
#include "formats/file_header.h"

namespace veskarin {

std::string BuildCurveFile(std::string_view listing, ResponseForm form, std::optional<int> layout,
                           std::string_view station, std::string_view channel, std::string_view timeText) {
    std::string text(listing);
    std::string_view label;
    const bool counts = form == FORM_COUNTS_PER_NM;
    if (layout == FILE_FAP_KVQ) {
        label = "KVQ";
        if (counts) ScaleFapLines(text);
        else text = ReformatFapLines(text, FAP_RECIPROCAL_1E18);
    } else if (layout == FILE_FAP_GSE2) {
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

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
    // The bytes go to a temporary file beside the target, which then replaces it: a write
    // that fails half way leaves no half file, and an old file stays as it was.
    const std::filesystem::path target(path);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    // The new file gets the permissions a newly created file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (ok) ok = ::fchmod(fd, 0666 & ~mask) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace veskarin
