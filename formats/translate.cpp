#include "formats/translate.h"

#include <algorithm>
#include <mutex>

namespace veskarin {

namespace {
TextTranslator g_translator = nullptr;
// Files are read on several threads, whose messages are translated there; the translator is
// asked by one at a time.
std::mutex g_translatorLock;

bool Translate(const char* text, std::string& translated) {
    const std::lock_guard held(g_translatorLock);
    return g_translator && g_translator(text, translated);
}
}

std::string Tr(const char* text) {
    std::string translated;
    if (Translate(text, translated)) return translated;
    return text;
}

std::string TrLines(std::string_view text) {
    if (!g_translator) return std::string(text);
    std::string out;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos) {
            out += line;
        } else {
            const std::size_t last = line.find_last_not_of(' ');
            out += line.substr(0, first);
            // A menu text's "&" (its mnemonic) is not part of the id; the translation brings
            // its own.
            const std::string piece(line.substr(first, last - first + 1));
            std::string id = piece, translated;
            id.erase(std::remove(id.begin(), id.end(), '&'), id.end());
            out += Translate(id.c_str(), translated) ? translated : piece;
            out += line.substr(last + 1);
        }
        const std::size_t next = text.find_first_not_of("\r\n", end);
        out += text.substr(end, (next == std::string_view::npos ? text.size() : next) - end);
        if (next == std::string_view::npos) break;
        at = next;
    }
    return out;
}

std::string TrText(std::initializer_list<const char*> lines, const char* tail) {
    std::string out;
    for (const char* line : lines) out += Tr(line) + "\n";
    return out + (*tail ? Tr(tail) : std::string());
}

void SetTextTranslator(TextTranslator translator) {
    const std::lock_guard held(g_translatorLock);
    g_translator = translator;
}

}  // namespace veskarin
