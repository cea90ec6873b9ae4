// veskarin-cli: the command-line companion of Veskarin on the same core library.
// Exit status: 0 success, 2 bad usage, 3 bad input, 4 database failure; messages go to stderr.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <strings.h>

#include <cstring>

#include "cli/core_commands.h"
#include "cli/db_commands.h"
#include "formats/version.h"

namespace {

constexpr std::string_view kUsage =
    "Использование: veskarin-cli КОМАНДА [ПАРАМЕТРЫ]\n"
    "\n"
    "Команды:\n"
    "  load FILE       загрузить файл отклика, как кнопка \"ЗАГРУЗИТЬ ИЗ ФАЙЛА\"\n"
    "  calib FILE      значение CALIB после загрузки файла\n"
    "  curve FILE      листинг АЧХ файла (\"Из файла\")\n"
    "  write-fap FILE  записать рассчитанную АЧХ в файл FAP, как \"ЗАПИСЬ В ФАЙЛ\"\n"
    "  init            проверить и создать таблицы базы данных\n"
    "  list            список хранимых записей\n"
    "  store FILE...   загрузить файлы и записать их в базу с интервалами времени\n"
    "  export          записать хранимую запись в файл\n"
    "  delete          удалить запись или очистить её текст SAC или FAP\n"
    "  redate          изменить начало и конец записи\n"
    "\n"
    "veskarin-cli КОМАНДА --help показывает параметры команды;\n"
    "veskarin-cli --version показывает версию программы.\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // A password given on the command line is wiped from the process's own arguments, so the
    // process list shows it no longer than the start takes.
    for (int i = 1; i < argc; ++i)
        if (strncasecmp(argv[i], "password=", 9) == 0) std::memset(argv[i] + 9, 'x', std::strlen(argv[i] + 9));
    if (args.empty()) {
        std::fputs(kUsage.data(), stderr);
        return veskarin::cli::kExitUsage;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage.data(), stdout);
        return veskarin::cli::kExitOk;
    }
    if (command == "--version" || command == "version") {
        std::printf("veskarin-cli %s (%s)\n", veskarin::ProgramVersion() + 1, veskarin::BuildDate());
        return veskarin::cli::kExitOk;
    }
    if (const veskarin::cli::Command* c = veskarin::cli::FindCoreCommand(command)) return c->run(args);
    if (const veskarin::cli::Command* c = veskarin::cli::FindDbCommand(command)) return c->run(args);
    std::fprintf(stderr, "Неизвестная команда: %s\n\n%s", command.c_str(), kUsage.data());
    return veskarin::cli::kExitUsage;
}
