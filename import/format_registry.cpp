#include "import/format_registry.h"

#include <vector>

#include "formats/translate.h"

namespace veskarin {

// Each entry is defined beside its reader.
extern const InputFormat kDataCentreSacFormat;  // data_centre_files.cpp
extern const InputFormat kSacAsteriskFormat;    // own_layout_formats.cpp
extern const InputFormat kSacHashFormat;        // own_layout_formats.cpp
extern const InputFormat kFapCal2Format;        // own_layout_formats.cpp
extern const InputFormat kGse2PazFormat;        // data_centre_files.cpp
extern const InputFormat kStationXmlFormat;     // stationxml.cpp
extern const InputFormat kRespFormat;           // resp_files.cpp
extern const InputFormat kHeaderlessFormat;     // own_layout_formats.cpp

namespace {

const InputFormat* const kFormats[] = {
    &kDataCentreSacFormat, &kSacAsteriskFormat, &kSacHashFormat,    &kFapCal2Format,
    &kGse2PazFormat,       &kStationXmlFormat,  &kRespFormat,
    &kHeaderlessFormat,
};

constexpr std::string_view kAllFilesFilter = TrNoop("Все файлы (*)");

// The filters in order, each once.
std::vector<std::string_view> Filters() {
    std::vector<std::string_view> out;
    for (const InputFormat* f : kFormats) {
        if (f->filter.empty()) continue;
        bool seen = false;
        for (std::string_view s : out) seen = seen || s == f->filter;
        if (!seen) out.push_back(f->filter);
    }
    return out;
}

}  // namespace

std::span<const InputFormat* const> InputFormats() { return kFormats; }

const InputFormat* DocumentFormatOf(std::string_view head) {
    for (const InputFormat* f : kFormats)
        if (f->sniffHead && f->sniffHead(head)) return f;
    return nullptr;
}

const InputFormat& TextFormatOf(std::span<const std::string> lines) {
    for (const InputFormat* f : kFormats)
        if (f->sniffLines && f->sniffLines(lines)) return *f;
    return kHeaderlessFormat;
}

std::string OpenFileFilter() {
    std::string out;
    for (std::string_view f : Filters()) out += std::string(f) + "|";
    // the file dialog translates the descriptions
    return out + std::string(kAllFilesFilter) + "|*||";
}

int AllFilesFilterIndex() { return static_cast<int>(Filters().size()) + 1; }

}  // namespace veskarin
