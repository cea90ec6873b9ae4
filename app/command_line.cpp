#include "app/command_line.h"

#include "formats/version.h"

namespace veskarin {

namespace {

std::string UsageText() {
    return std::string("Использование: veskarin [odbc=ИСТОЧНИК] [user=ПОЛЬЗОВАТЕЛЬ] "
                       "[password=ПАРОЛЬ] [СТАНЦИЯ[:КАНАЛ[:РАСПОЛОЖЕНИЕ]]]\n") +
           "\n" +
           "Отклики сейсмических каналов в базе данных ODBC: загрузка, просмотр, АЧХ и печать.\n" +
           "\n" +
           "  odbc=, user=, password=  источник данных ODBC, пользователь и пароль; вместе с\n"
           "                           ещё одним параметром подключают сразу\n" +
           "  СТАНЦИЯ:КАНАЛ:РАСПОЛОЖЕНИЕ  запись, которую показать после подключения\n" +
           "  --lang en|ru             язык окон (по умолчанию язык рабочего стола)\n" +
           "  --help                   эта справка\n" +
           "  --version                версия программы\n" +
           "\n" +
           "Без параметров программа читает Veskarin.ini в рабочей папке, затем KVQ.ini в /etc;\n"
           "при первом запуске она предлагает создать собственную базу данных SQLite.\n" +
           "Руководство: man veskarin, меню \"Справка\".\n";
}

}  // namespace

ProgramOptions ParseProgramOptions(const std::vector<std::string>& argv) {
    ProgramOptions o;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (i == 0) {
            o.args.push_back(a);
        } else if (a == "--help" || a == "-h") {
            o.exitStatus = 0;
            o.output = UsageText();
            return o;
        } else if (a == "--version") {
            o.exitStatus = 0;
            o.output = std::string("veskarin ") + (ProgramVersion() + 1) + " (" + BuildDate() + ")\n";
            return o;
        } else if (a == "--lang" || a.rfind("--lang=", 0) == 0) {
            const bool inline_ = a.size() > 6;
            if (!inline_ && i + 1 == argv.size()) {
                o.language = "?";
            } else {
                o.language = inline_ ? a.substr(7) : argv[++i];
            }
            if (o.language != "en" && o.language != "ru") {
                o.exitStatus = 2;
                o.output = "veskarin: --lang принимает en или ru\n\n" + UsageText();
                return o;
            }
        } else {
            o.args.push_back(a);
        }
    }
    return o;
}

}  // namespace veskarin
