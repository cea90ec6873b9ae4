#include "translations/translations.h"

#include <QString>
#include <QTranslator>

#include <cstdlib>

#include "formats/translate.h"

namespace veskarin {

namespace {

QTranslator& English() {
    static QTranslator translator;
    return translator;
}

bool TranslateToEnglish(const char* text, std::string& translated) {
    // Messages are found by their id, the Russian text, in the translation's empty context.
    const QString found = English().translate("", text);
    if (found.isEmpty()) return false;
    translated = found.toStdString();
    return true;
}

}  // namespace

std::string InterfaceLanguage(const std::string& requested) {
    if (requested == "en" || requested == "ru") return requested;
    if (const char* chosen = std::getenv("VESKARIN_LANG")) {
        const std::string c = chosen;
        if (c == "en" || c == "ru") return c;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return std::string(value).rfind("ru", 0) == 0 ? "ru" : "en";
    }
    return "en";
}

void InstallTranslations(const std::string& language) {
    if (language == "en" && English().load(QStringLiteral(":/translations/veskarin_en.qm"))) {
        SetTextTranslator(TranslateToEnglish);
    } else {
        SetTextTranslator(nullptr);
    }
}

}  // namespace veskarin
