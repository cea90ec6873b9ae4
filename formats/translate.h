#pragma once
// The program's texts are Russian in the source and come in English beside it, through Qt's
// translation system: every text meant for a person is written as Tr("...") where it is
// shown (lupdate finds them there, by the Russian text itself as the message id), or marked
// TrNoop("...") where it is only named and translated later with Tr(name).  A translatable text
// holds no line break or tab: those stay outside, Tr("Ошибка:") + "\r\n".
//
// This library has no Qt: until a translator is installed (the window program and the
// companion install one for English), Tr gives the Russian text unchanged.

#include <initializer_list>
#include <string>
#include <string_view>

namespace veskarin {

// The text in the interface language.
std::string Tr(const char* text);
inline std::string Tr(std::string_view text) { return Tr(std::string(text).c_str()); }
// A text of several lines (a two-line button caption, a label, a menu text): each line
// translated on its own, the line breaks and the blanks around each line kept; a menu text is
// found without its "&".  (lupdate writes an id as it stands into an XML attribute, so an id
// holds no line break, tab, quote, "&" or "<".)
std::string TrLines(std::string_view text);
// Lines each translated and each ended by "\n", then `tail` translated (a format's "%s" stays).
std::string TrText(std::initializer_list<const char*> lines, const char* tail = "");
// Marks a text for translation without translating it.
constexpr const char* TrNoop(const char* text) { return text; }

// Translates one text; returns nothing when it has no translation.
using TextTranslator = bool (*)(const char* text, std::string& translated);
void SetTextTranslator(TextTranslator translator);

}  // namespace veskarin
