#pragma once
// Loading a response file into the main window's right panel, as plain logic: the layout by
// the first line, the header's fields, the body, the text as loaded, the completion and
// reformatting of FAP text, and the resulting family.  The window adds the dialogs, the
// SITECHAN lookup and the controls.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/file_header.h"
#include "formats/translate.h"
#include "model/response.h"

namespace veskarin {

// The most characters a response text holds, in the panel and in the database.
inline constexpr std::size_t kMaxResponseText = 131071;

// Texts for the failures the load reports itself (shown with kLoadErrorCaption).
inline constexpr std::string_view kCannotReadFileText = TrNoop("Не удалось прочитать файл");
inline constexpr std::string_view kResponseTooLongText =
    TrNoop("Файл слишком велик: текст ответа длиннее 131071 символа");

enum LoadStatus {
    LOAD_OK,
    LOAD_CANCELLED,    // the operator cancelled the format question: nothing is loaded
    LOAD_CANNOT_READ,  // the file cannot be opened or read
    LOAD_TOO_LONG,     // the text would exceed kMaxResponseText: refused, nothing is loaded
    LOAD_INVALID,  // the file is not what it claims to be (a broken XML inventory): the message says why
};

struct LoadedResponse {
    LoadStatus status = LOAD_CANCELLED;
    FileHeaderLayout layout = LAYOUT_NONE;
    FileFormat fileFormat =
        FileFormat::Sac;         // FileFormat::Sac or FileFormat::FapKvq once loaded (GSE2 text is turned into KVQ)
    HeaderFields fields;  // what the header supplies; a header-less file supplies its time
    std::string label;    // "Файл(SAC): " or "Файл(FAP): " + file name without folder
    std::string text;     // the panel text, lines ending in CR LF
    Response response;    // what the text holds, as its reader read it
    // The text is of the wrong family: pole-zero text without "ZEROS", or FAP text whose text
    // as read contains "ZEROS" (tested before reformatting, which would hide it).  The window
    // empties the panel and shows kWrongFormatText.  An empty text is never rejected.
    bool rejected = false;
    std::string message;  // for LOAD_INVALID: what is wrong with the file
};

// Asked for a header-less file: FileFormat::Sac, FileFormat::FapKvq or FileFormat::FapGse2, none for cancel.
using FormatQuestion = std::function<std::optional<FileFormat>()>;

// The load of a file's first block (response_blocks.h reads them all) over its lines (line
// ends removed).  fileName is the name without folder;
// fileTimeText is the file's modification time text, the time of a header-less file.
LoadedResponse LoadResponseLines(std::span<const std::string> lines, std::string_view fileName,
                                 std::string_view fileTimeText, const FormatQuestion& askFormat);

// The load of the first block of the file at path, read in text mode.
LoadedResponse LoadResponseFile(const std::string& path, const FormatQuestion& askFormat);

// The name of path without its folder.
std::string FileNameOf(std::string_view path);

}  // namespace veskarin
