#include "model/sac_serial.h"

#include <algorithm>

#include "formats/number_reading.h"

namespace veskarin {

namespace {

// The line at the front of rest, without its CR LF.
std::string_view FirstLine(std::string_view rest) {
    std::size_t end = rest.find("\r\n");
    return end == std::string_view::npos ? rest : rest.substr(0, end);
}

// Drops the line at the front of rest together with its CR LF.
void DropLine(std::string_view& rest) {
    std::size_t end = rest.find("\r\n");
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
}

// Drops rest through the first occurrence of keyword and the one character after it; false
// when keyword is not there.
bool DropThrough(std::string_view& rest, std::string_view keyword) {
    std::size_t at = rest.find(keyword);
    if (at == std::string_view::npos) return false;
    rest = rest.substr(at + keyword.size());
    if (!rest.empty()) rest.remove_prefix(1);
    return true;
}

int ReadCount(std::string_view& rest) {
    int count = LenientAtoi(FirstLine(rest));
    DropLine(rest);
    return std::clamp(count, -kMaxDeclaredCount, kMaxDeclaredCount);
}

// A zero or pole line: the real part is the first token delimited by blank, CR, LF or TAB;
// the imaginary part is what follows that delimiter, leading TABs skipped, up to the next TAB.
Complex ReadComplexLine(std::string_view line) {
    constexpr std::size_t kMaxLine = 127;
    if (line.size() > kMaxLine) line = line.substr(0, kMaxLine);
    auto isDelimiter = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    std::size_t i = 0;
    while (i < line.size() && isDelimiter(line[i])) ++i;
    if (i == line.size()) return {};
    std::size_t start = i;
    while (i < line.size() && !isDelimiter(line[i])) ++i;
    Complex z;
    z.re = LenientAtof(line.substr(start, i - start));
    if (i < line.size()) ++i;  // the delimiter after the real part
    while (i < line.size() && line[i] == '\t') ++i;
    std::size_t tab = line.find('\t', i);
    std::string_view imaginary =
        line.substr(i, tab == std::string_view::npos ? std::string_view::npos : tab - i);
    z.im = LenientAtof(imaginary);
    return z;
}

}  // namespace

bool ReadSacText(std::string_view text, PoleZeroResponse& set) {
    set = PoleZeroResponse{};
    std::string_view rest = text;
    if (!DropThrough(rest, "ZEROS")) return false;
    set.declaredZeroCount = ReadCount(rest);
    for (int i = 0; i < set.declaredZeroCount; ++i) {
        std::string_view line = FirstLine(rest);
        if (line.find("POLES") != std::string_view::npos) {
            // zeros at the origin are left out of the text: the rest are (0, 0)
            set.zeros.resize(static_cast<std::size_t>(set.declaredZeroCount));
            break;
        }
        set.zeros.push_back(ReadComplexLine(line));
        DropLine(rest);
    }
    if (DropThrough(rest, "POLES")) {
        set.declaredPoleCount = ReadCount(rest);
        for (int i = 0; i < set.declaredPoleCount; ++i) {
            set.poles.push_back(ReadComplexLine(FirstLine(rest)));
            DropLine(rest);
        }
    }
    if (DropThrough(rest, "CONSTANT")) set.constant = LenientAtof(rest);
    return true;
}

}  // namespace veskarin
