/*
 * Decides from the arguments and the environment whether the program can go on to open its window.
 * ParseProgramOptions separates the options from the arguments meant for the main window and
 * records at most one reason to stop. StopText and StopStatus turn that reason into the message
 * and the exit status. NoDisplay and NoDisplayText do the same for a missing display, from
 * environment variables alone.
 */
#include "app/command_line.h"

#include <cstdlib>

#include "formats/translate.h"
#include "formats/version.h"

namespace veskarin {

namespace {

// Except for the station line, the option names and padding of the table stay outside Tr, so a
// translation cannot shift those columns.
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
           Tr("Без параметров программа читает Veskarin.ini в рабочей папке (когда его там нет, "
              "в ~/.config/veskarin), затем KVQ.ini в /etc; при первом запуске она предлагает "
              "создать собственную базу данных SQLite.") +
           "\n" + Tr("Руководство: man veskarin, меню «Справка».") + "\n";
}

}  // namespace

ProgramOptions ParseProgramOptions(const std::vector<std::string>& argv) {
    ProgramOptions o;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (i == 0) {
            // The program name stays first, as the main window expects. Options are left out of
            // args, so --lang does not count towards the four arguments that connect at once.
            o.args.push_back(a);
        } else if (a == "--help" || a == "-h") {
            // Among help, version and unknown options the first one wins: "--version --help"
            // prints the version. A bad language overrides any of them.
            if (o.stop == ProgramOptions::Stop::No) o.stop = ProgramOptions::Stop::Help;
        } else if (a == "--version") {
            if (o.stop == ProgramOptions::Stop::No) o.stop = ProgramOptions::Stop::Version;
        } else if (a == "--lang" || a.rfind("--lang=", 0) == 0) {
            // "--lang" is 6 characters long, so anything longer has the "=" form and its value
            // starts at 7. "--lang=" gives an empty value, which is refused below.
            const bool joined = a.size() > 6;
            if (joined) {
                o.language = a.substr(7);
            } else if (i + 1 < argv.size()) {
                // The next argument is taken whatever it is: "--lang --help" fails as a bad
                // language and shows no help on its own account.
                o.language = argv[++i];
            } else {
                o.language.clear();
                o.stop = ProgramOptions::Stop::BadLanguage;
            }
            if (o.language != "en" && o.language != "ru") {
                o.language.clear();
                o.stop = ProgramOptions::Stop::BadLanguage;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not get here and is kept as an argument. Only the first unknown
            // option is remembered for the message.
            if (o.stop == ProgramOptions::Stop::No) {
                o.stop = ProgramOptions::Stop::BadOption;
                o.badOption = a;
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
        // Adding 1 skips the first character of the version text, which must therefore not be
        // empty.
        return std::string("veskarin ") + (ProgramVersion() + 1) + " (" + BuildDate() + ")\n";
    case ProgramOptions::Stop::BadLanguage:
        return "veskarin: " + Tr("--lang принимает en или ru") + "\n\n" + UsageText();
    case ProgramOptions::Stop::BadOption:
        return "veskarin: " + Tr("неизвестный параметр ") + o.badOption + "\n\n" + UsageText();
    case ProgramOptions::Stop::No: break;
    }
    return {};
}

// Wrong usage gives 2; help, version and no stop at all give 0.
int StopStatus(const ProgramOptions& o) {
    return o.stop == ProgramOptions::Stop::BadLanguage || o.stop == ProgramOptions::Stop::BadOption
               ? 2
               : 0;
}

namespace {

// A variable set to an empty string counts as unset.
bool Unset(const char* name) {
    const char* value = std::getenv(name);
    return !value || !*value;
}

}  // namespace

bool NoDisplay() {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const std::string platform = chosen ? chosen : "";
    // The first of a list "wayland;xcb" is tried first; the program runs if any can.
    if (platform.empty() || platform.starts_with("xcb")) return Unset("DISPLAY");
    // With only DISPLAY set, "wayland;xcb" can still run but "wayland" alone cannot. Platforms not
    // tested here, such as "offscreen", are taken to need no display.
    if (platform.starts_with("wayland"))
        return Unset("WAYLAND_DISPLAY") && (platform.find("xcb") == std::string::npos ||
                                            Unset("DISPLAY"));
    return false;
}

std::string NoDisplayText() {
    const char* display = std::getenv("DISPLAY");
    return "veskarin: " +
           (display && *display
                ? Tr("не удалось подключиться к дисплею ") + display
                : Tr("окну программы нужен графический дисплей, а переменная DISPLAY не задана")) +
           "; " + Tr("без дисплея работает veskarin-cli") + "\n";
}

}  // namespace veskarin
