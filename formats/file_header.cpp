/*
 * Turns the raw bytes of a response file into header fields and a body text. SplitFileLines cuts
 * the bytes into lines, ReadFileHeader picks a layout from the first of them and collects station,
 * channel, time and the like, and its bodyStart is the index to hand to BuildLoadedText, which
 * joins the remaining lines. The functions share no state of their own.
 */
#include "formats/file_header.h"

#include "formats/fap_text.h"
#include "formats/translate.h"

namespace veskarin {

std::string FileLabel(FileFormat family, std::string_view fileName) {
    return (family == FileFormat::Sac ? Tr("Файл(SAC): ") : Tr("Файл(FAP): ")) +
           std::string(fileName);
}

bool NamesSacFile(std::string_view label) {
    return label.starts_with(kSacFileLabelPrefix) || label.starts_with(Tr("Файл(SAC): "));
}

FileHeaderLayout DetectHeaderLayout(std::string_view firstLine) {
    if (IsAsteriskRule(firstLine)) return LAYOUT_ASTERISK;
    if (firstLine.starts_with("# Station")) return LAYOUT_HASH;
    if (IsCal2Line(firstLine)) return LAYOUT_CAL2;
    return LAYOUT_NONE;
}

FileHeader ReadFileHeader(std::span<const std::string> lines) {
    FileHeader h;
    if (lines.empty()) return h;
    h.layout = DetectHeaderLayout(lines[0]);
    switch (h.layout) {
    case LAYOUT_ASTERISK: {
        h.family = FileFormat::Sac;
        std::size_t i = 1;
        for (; i < lines.size(); ++i) {
            if (IsAsteriskRule(lines[i])) {
                ++i;  // the closing line supplies nothing
                break;
            }
            ApplyAsteriskHeaderLine(lines[i], h.fields);
            // The first fault found is kept; later header lines cannot replace it.
            if (h.timeFault.empty()) h.timeFault = AsteriskTimeFault(lines[i]);
        }
        h.bodyStart = i;
        break;
    }
    case LAYOUT_HASH: {
        h.family = FileFormat::Sac;
        std::size_t i = 0;
        // A line with "#" but no blank after it already belongs to the body.
        for (; i < lines.size() && (i == 0 || lines[i].starts_with("# ")); ++i) {
            ApplyHashHeaderLine(lines[i], h.fields);
            if (const std::string fault = HashTimeFault(lines[i]); !fault.empty())
                h.timeFault = fault;
        }
        h.bodyStart = i;
        break;
    }
    case LAYOUT_CAL2: {
        Cal2Fields cal2 = ReadCal2Line(lines[0]);
        h.fields.station = cal2.station;
        h.fields.channel = cal2.channel;
        h.fields.time = cal2.time;
        // Without a second line the family falls to FapGse2.
        h.family = lines.size() > 1 && Fap2LineNamesKvq(lines[1]) ? FileFormat::FapKvq : FileFormat::FapGse2;
        // A file of the CAL2 line alone gives 1, so bodyStart never passes the end of lines.
        h.bodyStart = lines.size() < 2 ? lines.size() : 2;
        break;
    }
    case LAYOUT_NONE: h.bodyStart = 0; break;
    }
    return h;
}

std::vector<std::string> SplitFileLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    // A final LF adds no empty line: "a\n" gives one line, "\n\n" two empty ones, and empty input
    // none.
    while (from < bytes.size()) {
        std::size_t lf = bytes.find('\n', from);
        std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        std::size_t stop = end;
        // A CR at the very end of the bytes, with no LF after it, stays in the line.
        if (lf != std::string_view::npos && stop > from && bytes[stop - 1] == '\r') --stop;
        lines.emplace_back(bytes.substr(from, stop - from));
        if (lf == std::string_view::npos) break;
        from = lf + 1;
    }
    return lines;
}

std::string BuildLoadedText(std::span<const std::string> lines, std::size_t from) {
    std::string text;
    std::size_t size = 0;
    // The 2 is for the CR LF added to each line.
    for (std::size_t i = from; i < lines.size(); ++i) size += lines[i].size() + 2;
    text.reserve(size);
    for (std::size_t i = from; i < lines.size(); ++i) {
        text += lines[i];
        text += "\r\n";
    }
    for (char& c : text)
        if (c == '\t') c = ' ';
    return text;
}

}  // namespace veskarin
