/*
 * Locates the program's data folders at run time, trying the installed tree before the path
 * compiled in. A folder counts only when a known file is in it, so an empty one is passed over.
 */
#include "app/installed_files.h"

#include <QCoreApplication>

#include <filesystem>

namespace veskarin {

namespace fs = std::filesystem;

namespace {

// `installed` under bin/../share/veskarin when it is there, else `built`, else empty.
std::string Find(const char* installed, const char* built, const char* witness) {
    // With an error_code a check that fails counts as "not found" instead of throwing.
    std::error_code ec;
    const fs::path share =
        fs::path(QCoreApplication::applicationDirPath().toStdString()) / "../share/veskarin";
    if (fs::exists(share / installed / witness, ec))
        return fs::weakly_canonical(share / installed, ec).string();
    if (fs::exists(fs::path(built) / witness, ec)) return built;
    return {};
}

}  // namespace

std::string SamplesDirectory() { return Find("samples", VESKARIN_SOURCE_SAMPLES, "samples.list"); }

std::string GuidePath() {
    const std::string dir = Find("guide", VESKARIN_BUILT_GUIDE, "guide.ru.html");
    return dir.empty() ? dir : dir + "/guide.ru.html";
}

}  // namespace veskarin
