#pragma once
// The interface language of both programs: Russian (the texts of the source) or English (the
// built-in translation), chosen by --lang or by the locale.

#include <string>

namespace veskarin {

// "en" or "ru": `requested` (--lang) when it is one of them, else $VESKARIN_LANG when it is,
// else by the locale (LC_ALL, LC_MESSAGES, LANG, the first that is set): Russian for a Russian
// locale, English for every other.
std::string InterfaceLanguage(const std::string& requested = {});

// Makes Tr() give the texts of `language` ("en" or "ru").  Needs no application object.
void InstallTranslations(const std::string& language);

}  // namespace veskarin
