#include "app/command_line.h"

#include "formats/translate.h"
#include "formats/version.h"

namespace veskarin {

namespace {

std::string UsageText() {
    return Tr("Использование: veskarin [odbc=ИСТОЧНИК] [user=ПОЛЬЗОВАТЕЛЬ] [password=ПАРОЛЬ] "
              "[СТАНЦИЯ[:КАНАЛ[:РАСПОЛОЖЕНИЕ]]] [--lang en|ru]") +
           "\n\n" +
           Tr("Отклики сейсмических каналов в базе данных ODBC: загрузка, просмотр, АЧХ и печать.") +
           "\n\n" + "  odbc=, user=, password=     " +
           Tr("источник данных ODBC, пользователь и пароль; вместе с ещё одним параметром "
              "подключают сразу") +
           "\n" + "  " + Tr("СТАНЦИЯ:КАНАЛ:РАСПОЛОЖЕНИЕ") + "  " +
           Tr("запись, которую показать после подключения") + "\n" +
           "  --lang en|ru                " + Tr("язык окон (по умолчанию язык локали)") + "\n" +
           "  --help                      " + Tr("эта справка") + "\n" +
           "  --version                   " + Tr("версия программы") + "\n\n" +
           Tr("Без параметров программа читает Veskarin.ini в рабочей папке, затем KVQ.ini в /etc; "
              "при первом запуске она предлагает создать собственную базу данных SQLite.") +
           "\n" + Tr("Руководство: man veskarin, меню «Справка».") + "\n";
}

}  // namespace

ProgramOptions ParseProgramOptions(const std::vector<std::string>& argv) {
    ProgramOptions o;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (i == 0) {
            o.args.push_back(a);
        } else if (a == "--help" || a == "-h") {
            if (o.stop == ProgramOptions::Stop::No) o.stop = ProgramOptions::Stop::Help;
        } else if (a == "--version") {
            if (o.stop == ProgramOptions::Stop::No) o.stop = ProgramOptions::Stop::Version;
        } else if (a == "--lang" || a.rfind("--lang=", 0) == 0) {
            const bool joined = a.size() > 6;
            if (joined) {
                o.language = a.substr(7);
            } else if (i + 1 < argv.size()) {
                o.language = argv[++i];
            } else {
                o.language.clear();
                o.stop = ProgramOptions::Stop::BadLanguage;
            }
            if (o.language != "en" && o.language != "ru") {
                o.language.clear();
                o.stop = ProgramOptions::Stop::BadLanguage;
            }
        } else {
            o.args.push_back(a);
        }
    }
    return o;
}

std::string StopText(const ProgramOptions& o) {
    switch (o.stop) {
    case ProgramOptions::Stop::Help: return UsageText();
    case ProgramOptions::Stop::Version:
        return std::string("veskarin ") + (ProgramVersion() + 1) + " (" + BuildDate() + ")\n";
    case ProgramOptions::Stop::BadLanguage:
        return "veskarin: " + Tr("--lang принимает en или ru") + "\n\n" + UsageText();
    case ProgramOptions::Stop::No: break;
    }
    return {};
}

int StopStatus(const ProgramOptions& o) {
    return o.stop == ProgramOptions::Stop::BadLanguage ? 2 : 0;
}

}  // namespace veskarin
