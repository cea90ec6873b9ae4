// veskarin-cli: the command-line companion of Veskarin on the same core library.
// Exit status: 0 success, 2 bad usage, 3 bad input, 4 database failure; messages go to stderr.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/core_commands.h"
#include "cli/db_commands.h"
#include "cli/fetch_commands.h"
#include "formats/arguments.h"
#include "formats/translate.h"
#include "formats/version.h"
#include "translations/translations.h"

namespace {

using veskarin::TrNoop;
using veskarin::TrText;

std::string Usage() {
    return TrText(
        {TrNoop("Использование: veskarin-cli [--lang en|ru] КОМАНДА [ПАРАМЕТРЫ]"), "",
         TrNoop("Команды:"),
         TrNoop("  load FILE       загрузить файл отклика, как кнопка «ЗАГРУЗИТЬ ИЗ ФАЙЛА»"),
         TrNoop("  calib FILE      значение CALIB после загрузки файла"),
         TrNoop("  curve FILE      листинг АЧХ файла («Из файла»)"),
         TrNoop("  write-fap FILE  записать рассчитанную АЧХ в файл FAP, как «ЗАПИСЬ В ФАЙЛ»"),
         TrNoop("  init            проверить и создать таблицы базы данных"),
         TrNoop("  list            список хранимых записей"),
         TrNoop("  store FILE...   загрузить файлы и записать их в базу с интервалами времени"),
         TrNoop("  fetch           получить отклики у службы FDSN station и записать в файл StationXML"),
         TrNoop("  export          записать хранимую запись в файл"),
         TrNoop("  delete          удалить запись или очистить её текст SAC или FAP"),
         TrNoop("  redate          изменить начало и конец записи"),
         TrNoop("  check --db      найти записи с пересекающимися или обратными интервалами"), "",
         TrNoop("veskarin-cli КОМАНДА --help показывает параметры команды;"),
         TrNoop("veskarin-cli --version показывает версию программы.")});
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything else: the password out of the process list and no core dump to hold it.
    std::vector<std::string> args = veskarin::TakeArguments(argc, argv);
    veskarin::KeepOutOfCoreDumps();
    if (!args.empty()) args.erase(args.begin());
    // --lang en|ru, anywhere; otherwise the locale's language.
    std::string language;
    for (auto it = args.begin(); it != args.end();) {
        if (*it == "--lang" && it + 1 != args.end()) {
            language = *(it + 1);
            it = args.erase(it, it + 2);
        } else if (it->rfind("--lang=", 0) == 0) {
            language = it->substr(7);
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    veskarin::InstallTranslations(veskarin::InterfaceLanguage(language));
    if (!language.empty() && language != "en" && language != "ru") {
        std::fprintf(stderr, "veskarin-cli: %s\n\n%s",
                     veskarin::Tr("--lang принимает en или ru").c_str(), Usage().c_str());
        return veskarin::cli::kExitUsage;
    }
    if (args.empty()) {
        std::fputs(Usage().c_str(), stderr);
        return veskarin::cli::kExitUsage;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(Usage().c_str(), stdout);
        return veskarin::cli::kExitOk;
    }
    if (command == "--version" || command == "version") {
        std::printf("veskarin-cli %s (%s)\n", veskarin::ProgramVersion() + 1,
                    veskarin::BuildDate());
        return veskarin::cli::kExitOk;
    }
    if (const veskarin::cli::Command* c = veskarin::cli::FindCoreCommand(command))
        return c->run(args);
    if (const veskarin::cli::Command* c = veskarin::cli::FindDbCommand(command))
        return c->run(args);
    if (const veskarin::cli::Command* c = veskarin::cli::FindFetchCommand(command))
        return c->run(args);
    std::fprintf(stderr, "%s: %s\n\n%s", veskarin::Tr("Неизвестная команда").c_str(),
                 command.c_str(), Usage().c_str());
    return veskarin::cli::kExitUsage;
}
