#include "cli/fetch_commands.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "formats/file_writer.h"
#include "formats/stored_form.h"
#include "formats/translate.h"
#include "import/stationxml.h"

namespace veskarin::cli {

namespace {

const OptionDef kServiceOptionList[] = {
    {"--service", true},   {"--network", true},   {"--station", true},
    {"--location", true},  {"--channel", true},   {"--starttime", true},
    {"--endtime", true},   {"--connect-timeout", true}, {"--timeout", true},
};

// A number of seconds from 1 to `most`; false when the option's value is none.
bool Seconds(const ParsedArgs& p, std::string_view name, int most, int& seconds) {
    if (!Has(p, name)) return true;
    const std::string text = Value(p, name, "");
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || value < 1 || value > most) {
        std::fprintf(stderr, "%s\n",
                     (std::string(name) + Tr(" принимает число секунд от 1 до ") +
                      std::to_string(most))
                         .c_str());
        return false;
    }
    seconds = static_cast<int>(value);
    return true;
}

int RunFetch(const std::vector<std::string>& args) {
    std::vector<OptionDef> options(kServiceOptions.begin(), kServiceOptions.end());
    options.push_back({"-o", true});
    ParsedArgs p;
    if (!Parse(args, options, p)) return kExitUsage;
    if (p.help) {
        std::fputs(TrText({TrNoop("Использование: veskarin-cli fetch --service URL [выбор] -o FILE"),
                           TrNoop("Запрашивает у службы FDSN station отклики (level=response) и "
                                  "записывает ответ StationXML в FILE;"),
                           TrNoop("ответ, который не читается как StationXML, не записывается.")})
                       .c_str(),
                   stdout);
        std::fputs(ServiceOptionsHelp().c_str(), stdout);
        return kExitOk;
    }
    StationQuery query;
    FetchSettings settings;
    if (!ServiceQueryOfArgs(p, query, settings)) return kExitUsage;
    if (!Has(p, "-o") || Value(p, "-o", "").empty() || !p.positional.empty()) {
        std::fputs(TrText({TrNoop("Команде fetch нужны --service и -o FILE (см. --help)")}).c_str(),
                   stderr);
        return kExitUsage;
    }
    StationFetch fetch = FetchWithProgress(query, settings);
    if (fetch.outcome != FetchOutcome::Answer) {
        std::fprintf(stderr, "%s\n", WithLf(fetch.message).c_str());
        return FetchStatus(fetch);
    }
    // Only an answer the reader takes is kept; the reader parses a copy in place.
    const StationXmlRead read = ReadStationXmlText(fetch.body);
    if (read.status != STATIONXML_OK) {
        std::fprintf(stderr, "%s\n", WithLf(read.message).c_str());
        return kExitBadInput;
    }
    const std::string path = Value(p, "-o", "");
    int error = 0;
    if (!WriteWholeFile(path, fetch.body, error)) {
        std::fprintf(stderr, "%s %s: %s\n", Tr("Не удалось записать файл").c_str(), path.c_str(),
                     FileErrorReason(error).c_str());
        return kExitBadInput;
    }
    return kExitOk;
}

const Command kCommands[] = {{"fetch", RunFetch}};

}  // namespace

const std::span<const OptionDef> kServiceOptions{kServiceOptionList};

std::string ServiceOptionsHelp() {
    return TrText(
        {TrNoop("--service URL     адрес службы, например https://service.iris.edu/fdsnws/station/1/"),
         TrNoop("--network, --station, --location, --channel  коды; «?» и «*» — знаки подстановки,"),
         TrNoop("                  несколько кодов через запятую; без параметра — любые"),
         TrNoop("--starttime T, --endtime T  эпохи, действующие в это время (гггг.мм.дд чч:мм:сс)"),
         TrNoop("--connect-timeout S  сколько ждать соединения (по умолчанию 30 с)"),
         TrNoop("--timeout S       сколько ждать ответа целиком (по умолчанию 600 с)"),
         TrNoop("Нет данных: код выхода 3; служба отказала или недоступна: код выхода 5.")});
}

bool ServiceQueryOfArgs(const ParsedArgs& p, StationQuery& query, FetchSettings& settings) {
    query.service = Value(p, "--service", "");
    query.network = Value(p, "--network", "");
    query.station = Value(p, "--station", "");
    query.location = Value(p, "--location", "");
    query.channel = Value(p, "--channel", "");
    query.starttime = Value(p, "--starttime", "");
    query.endtime = Value(p, "--endtime", "");
    if (!Seconds(p, "--connect-timeout", 3600, settings.connectTimeoutSeconds) ||
        !Seconds(p, "--timeout", 86400, settings.overallTimeoutSeconds))
        return false;
    std::string fault;
    if (!StationQueryUrl(query, fault)) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        return false;
    }
    return true;
}

StationFetch FetchWithProgress(const StationQuery& query, const FetchSettings& settings) {
    FetchWatch watch;
    const bool terminal = isatty(STDERR_FILENO);
    bool shown = false;
    if (terminal)
        watch.progress = [&](std::int64_t received, std::int64_t) {
            std::fprintf(stderr, "\r%s %lld", Tr("Получено байт:").c_str(),
                         static_cast<long long>(received));
            std::fflush(stderr);
            shown = true;
        };
    StationFetch fetch = FetchStationXml(query, settings, watch);
    if (shown) std::fputs("\r\033[K", stderr);
    return fetch;
}

int FetchStatus(const StationFetch& fetch) {
    return fetch.outcome == FetchOutcome::NoData ? kExitBadInput : kExitService;
}

int FetchBlocks(const StationQuery& query, const FetchSettings& settings, ResponseFile& file,
                std::string& error) {
    StationFetch fetch = FetchWithProgress(query, settings);
    file.fileName = fetch.url;
    if (fetch.outcome != FetchOutcome::Answer) {
        error = fetch.message;
        return FetchStatus(fetch);
    }
    file = FetchedResponseFile(fetch);
    if (file.status == LOAD_OK) return kExitOk;
    error = file.message;
    return kExitBadInput;
}

const Command* FindFetchCommand(std::string_view name) { return FindCommandIn(kCommands, name); }

}  // namespace veskarin::cli
