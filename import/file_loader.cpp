#include "import/file_loader.h"

#include "import/response_blocks.h"

namespace veskarin {

std::string FileNameOf(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

LoadedResponse LoadResponseLines(std::span<const std::string> lines, std::string_view fileName,
                                 std::string_view fileTimeText, const FormatQuestion& askFormat) {
    return LoadedFromBlock(ReadResponseBlocks(lines, fileName, fileTimeText, askFormat), 0);
}

LoadedResponse LoadResponseFile(const std::string& path, const FormatQuestion& askFormat) {
    return LoadedFromBlock(ReadResponseFile(path, askFormat), 0);
}

}  // namespace veskarin
