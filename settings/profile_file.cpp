/*
 * Reads and writes single values in INI files by section and key, ignoring case. Both directions
 * split the content with SplitLines and classify the lines with SectionName and KeyName, so they
 * agree on what counts as a section or a key. A write rebuilds the whole content in memory,
 * changes or adds one line, and hands the result to ReplaceFile. Nothing is cached between calls,
 * so each one reads the file again.
 */
#include "settings/profile_file.h"

#include <sys/stat.h>

#include <strings.h>

#include <cerrno>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "formats/file_writer.h"

namespace veskarin {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    // The views are not NUL-terminated, so the sizes must match before the bounded comparison.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// One line of the file with its line end ("\n", "\r\n" or nothing at the very end).
struct Line {
    // Both views point into the content given to SplitLines, which must outlive them and stay
    // unchanged.
    std::string_view text;
    std::string_view end;
};

std::vector<Line> SplitLines(std::string_view content) {
    std::vector<Line> lines;
    while (!content.empty()) {
        const auto nl = content.find('\n');
        std::string_view whole = nl == std::string_view::npos ? content : content.substr(0, nl + 1);
        content.remove_prefix(whole.size());
        std::size_t endLength = 0;
        if (!whole.empty() && whole.back() == '\n') {
            // "a=1\r\n" splits into "a=1" and "\r\n". Text and end of all lines joined give back
            // the content byte for byte, which the writer relies on.
            endLength = whole.size() >= 2 && whole[whole.size() - 2] == '\r' ? 2 : 1;
        }
        lines.push_back(
            {whole.substr(0, whole.size() - endLength), whole.substr(whole.size() - endLength)});
    }
    return lines;
}

// The section name of a "[name]" line.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Blanks inside the brackets and anything after the first ']' are dropped: "[ DATABASE ] x"
    // names "DATABASE".
    return Trim(t.substr(1, close - 1));
}

// The key of a "key=value" line.
std::optional<std::string_view> KeyName(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') return std::nullopt;
    // The first '=' divides the line, so "a=b=c" has the key "a" and the value "b=c". The reader
    // cuts the value at the same place.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(0, eq));
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file is no failure: it comes back as an empty string, distinct from the nullopt of
    // a file that cannot be read.
    if (in.bad()) return std::nullopt;
    return out.str();
}

std::string WithoutLineBreaks(std::string_view s) {
    std::string r;
    // A line break inside a value would start a new line in the file: "x\nUSER=y" would be read
    // back as a value and a second key.
    std::copy_if(s.begin(), s.end(), std::back_inserter(r),
                 [](char c) { return c != '\r' && c != '\n'; });
    return r;
}

// A profile file may hold a password: a new one is readable by its owner alone.
bool ReplaceFile(const std::string& path, const std::string& content, int& error) {
    return WriteWholeFile(path, content, error, kPrivateFile);
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, const std::string& path) {
    const auto content = ReadWholeFile(path);
    if (!content) return std::string(fallback);
    bool inSection = false;
    for (const Line& line : SplitLines(*content)) {
        if (const auto name = SectionName(line.text)) {
            // The scan goes on past the section's end, so a later section of the same name is
            // searched too; the first matching key wins.
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        const auto k = KeyName(line.text);
        if (!k || !SameName(*k, key)) continue;
        std::string_view value = Trim(line.text.substr(line.text.find('=') + 1));
        // One pair of matching quotes is taken off; the size test keeps a lone quote from serving
        // as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return std::string(value);
    }
    return std::string(fallback);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path,
                               int* error) {
    int failure = 0;
    int& reason = error ? *error : failure;
    reason = 0;
    std::string content;
    if (FileExists(path)) {
        auto read = ReadWholeFile(path);
        if (!read) {
            // A stream failure need not set errno, and the caller must get a non-zero reason.
            // Failing here also keeps an existing file that cannot be read from being replaced by
            // one holding a single key.
            reason = errno ? errno : EIO;
            return false;
        }
        content = std::move(*read);
    }
    const std::string newLine = WithoutLineBreaks(key) + "=" + WithoutLineBreaks(value);
    // New lines take the line end the file already uses; a new file gets CR LF.
    const std::string_view eol =
        content.find("\r\n") != std::string::npos || content.empty() ? "\r\n" : "\n";

    const std::vector<Line> lines = SplitLines(content);
    std::optional<std::size_t> sectionAt, keyAt, lastInSection;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionName(lines[i].text)) {
            // The first header after the found section ends the search, so changes go to the first
            // section of that name, where the reader looks first.
            if (sectionAt) break;
            if (SameName(*name, section)) {
                sectionAt = i;
                lastInSection = i;
            }
            continue;
        }
        if (!sectionAt) continue;
        // Remembers the last non-blank line, so a new key lands before the blank lines that
        // separate sections. In "[A]", "x=1", "", "[B]" it goes after index 1.
        if (!Trim(lines[i].text).empty()) lastInSection = i;
        const auto k = KeyName(lines[i].text);
        if (k && SameName(*k, key)) {
            keyAt = i;
            break;
        }
    }

    std::string out;
    // The 8 covers the two brackets and up to three two-byte line ends when a section is appended.
    out.reserve(content.size() + newLine.size() + section.size() + 8);
    auto put = [&](const Line& l) {
        out.append(l.text);
        out.append(l.end);
    };
    if (!sectionAt) {
        out = content;
        // Without this the new header would be glued to an unfinished last line.
        if (!out.empty() && out.back() != '\n') out.append(eol);
        out.append("[").append(section).append("]").append(eol);
        out.append(newLine).append(eol);
    } else {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (keyAt && i == *keyAt) {
                out.append(newLine);
                // The replaced line keeps its own line end, even none at the end of the file.
                out.append(lines[i].end.empty() ? std::string_view() : lines[i].end);
                continue;
            }
            put(lines[i]);
            // lastInSection is set together with sectionAt, so it has a value here; with an empty
            // section it is the header itself.
            if (!keyAt && i == *lastInSection) {
                if (lines[i].end.empty()) out.append(eol);
                out.append(newLine).append(eol);
            }
        }
    }
    return ReplaceFile(path, out, reason);
}

}  // namespace veskarin
