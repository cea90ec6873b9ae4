#include "cli/db_commands.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "browse/date_editor.h"
#include "browse/delete_row.h"
#include "browse/export.h"
#include "browse/record_browser.h"
#include "cli/options.h"
#include "db/schema.h"
#include "db/statement.h"
#include "db/statement_pool.h"
#include "formats/arguments.h"
#include "formats/c_format.h"
#include "formats/file_header.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "import/file_loader.h"
#include "import/sitechan_lookup.h"
#include "import/store.h"
#include "platform/box_dialogue.h"
#include "response/calib_value.h"

namespace veskarin::cli {

namespace {

// Prints a command's help: its own lines, then how to give the connection.
int PrintHelp(std::initializer_list<const char*> lines) {
    std::fputs(TrText(lines).c_str(), stdout);
    std::fputs(
        TrText(
            {TrNoop(
                 "Подключение: odbc=DSN user=U password=P, или --dsn DSN --user U с паролем в переменной"),
             TrNoop("окружения VESKARIN_PASSWORD (так пароль не виден в списке процессов)."),
             TrNoop(
                 "--lock-wait SECONDS: сколько ждать блокировку, которую держит другой сеанс (по умолчанию 10).")})
            .c_str(),
        stdout);
    return kExitOk;
}

const OptionDef kConnectionOptions[] = {{"--dsn", true}, {"--user", true}, {"--lock-wait", true}};

// Options of one command: its own and the connection's.
std::vector<OptionDef> WithConnection(std::initializer_list<OptionDef> own) {
    std::vector<OptionDef> all(own);
    all.insert(all.end(), std::begin(kConnectionOptions), std::end(kConnectionOptions));
    return all;
}

// The four codes of a stored row, given as --network, --station, --channel, --location.
const OptionDef kRowOptions[] = {{"--network", true},
                                 {"--station", true},
                                 {"--channel", true},
                                 {"--location", true},
                                 {"--start", true}};

bool RowKeys(const ParsedArgs& p, ChannelCodes& codes, SQL_TIMESTAMP_STRUCT& start) {
    for (const char* key : {"--network", "--station", "--channel", "--location", "--start"})
        if (!Has(p, key)) {
            std::fprintf(stderr, TrText({TrNoop("Нужен параметр %s (см. --help)")}).c_str(), key);
            return false;
        }
    codes = ChannelCodes{Value(p, "--network", ""), Value(p, "--station", ""),
                         Value(p, "--channel", ""), Value(p, "--location", "")};
    start = ParseTimestamp(Value(p, "--start", ""));
    return true;
}

// Opens the row's codes in the record browser, as the window's left panel shows it; false
// when the table has no such row.
bool ShowRow(DbConnection& db, PlainControls& controls, BrowserMemoryValues& memory,
             const ChannelCodes& codes, const SQL_TIMESTAMP_STRUCT& start) {
    memory.m_bRestoreSelection = true;
    memory.m_strNetwork = codes.network;
    memory.m_strStation = codes.station;
    memory.m_strChannel = codes.channel;
    memory.m_strLocation = codes.location;
    memory.m_strTime = FormatTimestamp(start);
    RecordBrowser browser(db, controls, memory.Refs());
    browser.FillSelectors();
    // The browser selects by prefix; the companion wants exactly this row.
    return controls.Selected(IDC_NETWORK) == codes.network &&
           controls.Selected(IDC_STATION) == codes.station &&
           controls.Selected(IDC_CHANNEL) == codes.channel &&
           controls.Selected(IDC_LOCATION) == codes.location &&
           SplitIntervalText(controls.Selected(IDC_TIME)).start == memory.m_strTime;
}

// ---- init -------------------------------------------------------------------------------------

int RunInit(const std::vector<std::string>& args) {
    ParsedArgs p;
    const auto options = WithConnection({});
    if (!Parse(args, options, p)) return kExitUsage;
    if (p.help)
        return PrintHelp(
            {TrNoop("Использование: veskarin-cli init ПОДКЛЮЧЕНИЕ"),
             TrNoop(
                 "Проверяет таблицы базы, создавая недостающие (на каждый вопрос ответ «Да»), и"),
             TrNoop("печатает сообщения.")});
    CliMessageBoxes boxes;
    boxes.out = stdout;
    boxes.quietSuccess = false;
    DbConnection db(boxes);
    if (const int st = ConnectFromArgs(p, db, boxes); st != kExitOk) return st;
    return CheckSchema(db, boxes) ? kExitOk : kExitDatabase;
}

// ---- list -------------------------------------------------------------------------------------

int RunList(const std::vector<std::string>& args) {
    ParsedArgs p;
    const auto options = WithConnection(
        {{"--network", true}, {"--station", true}, {"--channel", true}, {"--location", true}});
    if (!Parse(args, options, p)) return kExitUsage;
    if (p.help)
        return PrintHelp(
            {TrNoop(
                 "Использование: veskarin-cli list ПОДКЛЮЧЕНИЕ [--network N] [--station S] [--channel C] [--location L]"),
             TrNoop("Одна строка на хранимую запись, через табуляцию: сеть, станция, канал,"),
             TrNoop(
                 "расположение, начало, конец (пусто, если открыт), тексты (SAC, FAP, SAC+FAP),"),
             TrNoop("SENS, FREQ.")});
    CliMessageBoxes boxes;
    DbConnection db(boxes);
    if (const int st = ConnectFromArgs(p, db, boxes); st != kExitOk) return st;

    // Only the program's own column names go into the text; the values are parameters.
    std::string sql =
        "SELECT NETWORK,STA,CHAN,LOCATION,STARTDATE,ENDDATE,CASE WHEN SAC IS NULL THEN 0 ELSE 1 "
        "END,CASE WHEN FAP IS NULL THEN 0 ELSE 1 END,SENS,FREQ FROM CALIBRATION";
    std::vector<Param> values;
    const char* where = " WHERE ";
    for (const auto& [option, column] : {std::pair{"--network", "NETWORK"},
                                         {"--station", "STA"},
                                         {"--channel", "CHAN"},
                                         {"--location", "LOCATION"}}) {
        if (!Has(p, option)) continue;
        sql += std::string(where) + column + "=?";
        where = " AND ";
        values.push_back(Code(Value(p, option, "")));
    }
    sql += " ORDER BY NETWORK,STA,CHAN,LOCATION,STARTDATE";

    Statement stmt(db);
    TextColumn& network = stmt.BindTextColumn(1, kCodeSize);
    TextColumn& station = stmt.BindTextColumn(2, kCodeSize);
    TextColumn& channel = stmt.BindTextColumn(3, kCodeSize);
    TextColumn& location = stmt.BindTextColumn(4, kCodeSize);
    TimestampColumn& start = stmt.BindTimestampColumn(5);
    TimestampColumn& end = stmt.BindTimestampColumn(6);
    ShortColumn& hasSac = stmt.BindShortColumn(7);
    ShortColumn& hasFap = stmt.BindShortColumn(8);
    DoubleColumn& sens = stmt.BindDoubleColumn(9);
    DoubleColumn& freq = stmt.BindDoubleColumn(10);
    if (!stmt.Prepare(sql) || !stmt.Execute(values)) {
        std::fprintf(stderr, "%s\n", WithLf(stmt.Diagnostic()).c_str());
        return kExitDatabase;
    }
    while (stmt.Fetch()) {
        const bool sac = hasSac.value != 0, fap = hasFap.value != 0;
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", network.str().c_str(),
                    station.str().c_str(), channel.str().c_str(), location.str().c_str(),
                    FormatTimestamp(start.value).c_str(),
                    end.isNull() ? "" : FormatTimestamp(end.value).c_str(),
                    sac && fap ? "SAC+FAP"
                    : sac      ? "SAC"
                    : fap      ? "FAP"
                               : "",
                    sens.isNull() ? "" : FormatNumber("%lg", sens.value).c_str(),
                    freq.isNull() ? "" : FormatNumber("%lg", freq.value).c_str());
    }
    return kExitOk;
}

// ---- store ------------------------------------------------------------------------------------

void Progress(std::size_t done, std::size_t total) {
    constexpr int kWidth = 40;
    const int filled = static_cast<int>(kWidth * done / total);
    std::fprintf(stderr, "\r[%.*s%*s] %zu/%zu", filled, "########################################",
                 kWidth - filled, "", done, total);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

int RunStore(const std::vector<std::string>& args) {
    ParsedArgs p;
    const auto options = WithConnection({{"--format", true},
                                         {"--network", true},
                                         {"--station", true},
                                         {"--channel", true},
                                         {"--location", true},
                                         {"--time", true},
                                         {"--freq", true},
                                         {"--calib-units", true},
                                         {"--freq-units", true},
                                         {"--interval", true},
                                         {"--sitechan-date", false},
                                         {"--block", true}});
    if (!Parse(args, options, p)) return kExitUsage;
    if (p.help)
        return PrintHelp(
            {TrNoop(
                 "Использование: veskarin-cli store ПОДКЛЮЧЕНИЕ FILE... [--format sac|fap-kvq|fap-gse2]"),
             TrNoop(
                 "       [--network N] [--station S] [--channel C] [--location L] [--time 'S[ / E]']"),
             TrNoop("       [--freq 1.0] [--calib-units nm/counts*sec] [--freq-units Hz]"),
             TrNoop("       [--interval 'S[ / E]'] [--sitechan-date] [--block N]"),
             TrNoop(
                 "Загружает каждый файл, как «ЗАГРУЗИТЬ ИЗ ФАЙЛА», и записывает его, как «ЗАПИСАТЬ В БАЗУ»."),
             TrNoop(
                 "Поля, заданные параметрами, заменяют поля файла, как исправления оператора. Если"),
             TrNoop(
                 "записи канала уже есть, берётся интервал, предложенный окном выбора интервала, или"),
             TrNoop(
                 "--interval. --sitechan-date берёт время из LDDATE таблицы SITECHAN (ответ «Да» на"),
             TrNoop(
                 "вопрос окна). Печатает строку на файл: inserted, filled, replaced deleted=N closed=M"),
             TrNoop(
                 "или failed и причину. Файл с ошибкой ничего не меняет; остальные записываются."),
             TrNoop(
                 "Файл из нескольких блоков (эпох) записывается весь, каждый блок со своим интервалом из"),
             TrNoop(
                 "заголовка и своей строкой (ФАЙЛ#N); --block N записывает только блок N, и лишь тогда"),
             TrNoop("допустимы --time и --interval.")});
    StoreOptions o;
    if (!ParseFormat(p, o.format)) return kExitUsage;
    std::optional<std::size_t> block;
    if (!ParseBlockOption(p, block)) {
        std::fputs(TrText({TrNoop("--block принимает номер блока от 1")}).c_str(), stderr);
        return kExitUsage;
    }
    auto optional = [&](const char* name, std::optional<std::string>& into) {
        if (Has(p, name)) into = Value(p, name, "");
    };
    optional("--network", o.network);
    optional("--station", o.station);
    optional("--channel", o.channel);
    optional("--location", o.location);
    optional("--time", o.time);
    optional("--interval", o.interval);
    o.freq = Value(p, "--freq", o.freq);
    o.calibUnits = Value(p, "--calib-units", o.calibUnits);
    o.freqUnits = Value(p, "--freq-units", o.freqUnits);
    o.sitechanDate = Has(p, "--sitechan-date");

    CliMessageBoxes boxes;
    DbConnection db(boxes);
    if (const int st = ConnectFromArgs(p, db, boxes); st != kExitOk) return st;
    const std::vector<std::string>& files = p.positional;
    if (files.empty()) {
        std::fputs(TrText({TrNoop("Команде store нужен хотя бы один файл (см. --help)")}).c_str(),
                   stderr);
        return kExitUsage;
    }
    const bool progress = files.size() > 3 && isatty(STDERR_FILENO);
    int status = kExitOk;
    bool reconnected = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        db.m_lastFailure = {};
        const std::vector<StoreFileResult> results =
            StoreResponseFile(db, boxes, files[i], o, block);
        if (progress) std::fputs("\r\033[K", stderr);
        bool failed = false;
        for (const StoreFileResult& r : results) {
            std::printf("%s\n", StoreResultLine(files[i], r).c_str());
            if (r.status > status) status = r.status;
            failed = failed || r.kind == StoreFileResult::Failed;
        }
        // A server restarted or a link broken: the file in flight has failed (its lines say
        // so); the batch connects once more and goes on with the next file.
        if (failed && !reconnected && db.ConnectionLost()) {
            reconnected = true;
            const bool back = ConnectShowingRefusal(db, boxes);
            std::fprintf(
                stderr, "%s\n",
                (back ? Tr("Соединение с базой данных потеряно; подключение восстановлено")
                      : Tr("Соединение с базой данных потеряно; подключиться снова не удалось"))
                    .c_str());
        }
        std::fflush(stdout);
        if (progress) Progress(i + 1, files.size());
    }
    return status;
}

// ---- export, delete, redate ----------------------------------------------------------------

int RunExport(const std::vector<std::string>& args) {
    ParsedArgs p;
    std::vector<OptionDef> options =
        WithConnection({{"--view", true}, {"--layout", true}, {"-o", true}});
    options.insert(options.end(), std::begin(kRowOptions), std::end(kRowOptions));
    if (!Parse(args, options, p)) return kExitUsage;
    if (p.help)
        return PrintHelp(
            {TrNoop(
                 "Использование: veskarin-cli export ПОДКЛЮЧЕНИЕ --network N --station S --channel C"),
             TrNoop("       --location L --start T --view sac|fap [--layout kvq|gse2] -o OUT"),
             TrNoop("Записывает хранимую запись в OUT, как кнопка «ЗАПИСАТЬ В ФАЙЛ» левой панели."),
             TrNoop(
                 "Без --layout в виде FAP файл пишется с пустой меткой (отменённый выбор формата).")});
    ChannelCodes codes;
    SQL_TIMESTAMP_STRUCT start{};
    if (!RowKeys(p, codes, start)) return kExitUsage;
    const std::string view = Value(p, "--view", ""), layoutText = Value(p, "--layout", "");
    if ((view != "sac" && view != "fap") || !Has(p, "-o") ||
        (Has(p, "--layout") && layoutText != "kvq" && layoutText != "gse2")) {
        std::fputs(
            TrText({TrNoop("Нужны --view sac|fap и -o OUT; --layout kvq или gse2 (см. --help)")})
                .c_str(),
            stderr);
        return kExitUsage;
    }
    const FapLayout layout = !Has(p, "--layout")    ? FapLayout::Unchosen
                             : layoutText == "gse2" ? FapLayout::Gse2
                                                    : FapLayout::Kvq;

    CliMessageBoxes boxes;
    DbConnection db(boxes);
    if (const int st = ConnectFromArgs(p, db, boxes); st != kExitOk) return st;
    PlainControls controls(BrowserSortedLists());
    BrowserMemoryValues memory;
    memory.m_bViewSac = view == "sac";
    if (!ShowRow(db, controls, memory, codes, start)) {
        if (!boxes.lastError.empty()) return kExitDatabase;
        std::fputs(TrText({TrNoop("Нет такой записи в таблице CALIBRATION")}).c_str(), stderr);
        return kExitBadInput;
    }
    ExportInputs in;
    in.station = controls.Selected(IDC_STATION);
    in.channel = controls.Selected(IDC_CHANNEL);
    in.location = controls.Selected(IDC_LOCATION);
    in.network = controls.Selected(IDC_NETWORK);
    in.intervalText = controls.Selected(IDC_TIME);
    in.text = controls.GetDlgItemText(IDC_STORED_TEXT);
    in.viewSac = memory.m_bViewSac;
    std::string error;
    if (!WriteExportFile(
            Value(p, "-o", ""), in, [layout] { return layout; }, error)) {
        std::fprintf(stderr, "%s\n", WithLf(error).c_str());
        return kExitBadInput;
    }
    return kExitOk;
}

int RunDelete(const std::vector<std::string>& args) {
    ParsedArgs p;
    std::vector<OptionDef> options = WithConnection({{"--field", true}});
    options.insert(options.end(), std::begin(kRowOptions), std::end(kRowOptions));
    if (!Parse(args, options, p)) return kExitUsage;
    if (p.help)
        return PrintHelp(
            {TrNoop(
                 "Использование: veskarin-cli delete ПОДКЛЮЧЕНИЕ --network N --station S --channel C"),
             TrNoop("       --location L --start T [--field sac|fap]"),
             TrNoop("Удаляет запись, или с --field очищает только её текст SAC или FAP.")});
    DeleteTarget target;
    ChannelCodes codes;
    SQL_TIMESTAMP_STRUCT start{};
    if (!RowKeys(p, codes, start)) return kExitUsage;
    const std::string field = Value(p, "--field", "");
    if (Has(p, "--field") && field != "sac" && field != "fap") {
        std::fputs(TrText({TrNoop("--field принимает sac или fap")}).c_str(), stderr);
        return kExitUsage;
    }
    target = DeleteTarget{codes.station.substr(0, 7), codes.network.substr(0, 7),
                          codes.channel.substr(0, 7), codes.location.substr(0, 7), start};
    CliMessageBoxes boxes;
    DbConnection db(boxes);
    if (const int st = ConnectFromArgs(p, db, boxes); st != kExitOk) return st;
    const DeleteChoice choice = field == "sac"   ? DeleteChoice::ClearSac
                                : field == "fap" ? DeleteChoice::ClearFap
                                                 : DeleteChoice::Row;
    switch (DeleteOrClear(db, target, choice)) {
    case DeleteOutcome::Done: return kExitOk;
    case DeleteOutcome::NoSuchRow: return kExitBadInput;
    default: return kExitDatabase;
    }
}

int RunRedate(const std::vector<std::string>& args) {
    ParsedArgs p;
    std::vector<OptionDef> options =
        WithConnection({{"--new-start", true}, {"--new-end", true}, {"--open", false}});
    options.insert(options.end(), std::begin(kRowOptions), std::end(kRowOptions));
    if (!Parse(args, options, p)) return kExitUsage;
    if (p.help)
        return PrintHelp(
            {TrNoop(
                 "Использование: veskarin-cli redate ПОДКЛЮЧЕНИЕ --network N --station S --channel C"),
             TrNoop("       --location L --start T --new-start T [--new-end T | --open]"),
             TrNoop("Меняет начало и конец записи, как окно Date Editor; --open — без конца.")});
    ChannelCodes codes;
    SQL_TIMESTAMP_STRUCT start{};
    if (!RowKeys(p, codes, start)) return kExitUsage;
    if (!Has(p, "--new-start") || Has(p, "--new-end") == Has(p, "--open")) {
        std::fputs(TrText({TrNoop("Нужны --new-start и одно из --new-end или --open (см. --help)")})
                       .c_str(),
                   stderr);
        return kExitUsage;
    }
    CliMessageBoxes boxes;
    DbConnection db(boxes);
    if (const int st = ConnectFromArgs(p, db, boxes); st != kExitOk) return st;
    const ApplyOutcome outcome = ApplyDates(db, codes.network, codes.station, codes.channel,
                                            codes.location, DashedDateText(FormatTimestamp(start)),
                                            DashedDateText(Value(p, "--new-start", "")),
                                            DashedDateText(Value(p, "--new-end", "")));
    switch (outcome) {
    case ApplyOutcome::Changed: return kExitOk;
    case ApplyOutcome::Refused:
    case ApplyOutcome::NoSuchRow: return kExitBadInput;
    default: return kExitDatabase;
    }
}

const Command kCommands[] = {
    {"init", RunInit},     {"list", RunList},     {"store", RunStore},
    {"export", RunExport}, {"delete", RunDelete}, {"redate", RunRedate},
};

}  // namespace

const Command* FindDbCommand(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

int CliMessageBoxes::Show(std::string_view untranslatedText, std::string_view untranslatedCaption,
                          unsigned flags) {
    // Texts named by a constant are translated here, line by line, as the window's boxes do.
    const std::string text = TrLines(untranslatedText), caption = TrLines(untranslatedCaption);
    const unsigned icon = flags & MB_ICONMASK;
    if (icon == MB_ICONERROR || icon == MB_ICONEXCLAMATION) lastError = WithLf(text);
    const bool success = icon == MB_ICONINFORMATION || (flags & MB_TYPEMASK) != MB_OK;
    if (!(success && quietSuccess)) {
        const std::string shown = WithLf(text);
        if (caption != kProgramName && !caption.empty())
            std::fprintf(out, "%.*s: %s\n", static_cast<int>(caption.size()), caption.data(),
                         shown.c_str());
        else
            std::fprintf(out, "%s\n", shown.c_str());
    }
    return (flags & MB_TYPEMASK) == MB_OK ? IDOK : answer;
}

int ConnectFromArgs(ParsedArgs& p, DbConnection& db, MessageBoxes& boxes) {
    const ConnectionArguments given = TakeConnectionArguments(p.positional);
    const std::string dsn = given.dataSource.value_or(Value(p, "--dsn", ""));
    const std::string user = given.user.value_or(Value(p, "--user", ""));
    std::string password = given.password.value_or("");
    if (dsn.empty()) {
        std::fputs(TrText({TrNoop("Не задан источник данных: odbc=DSN или --dsn DSN")}).c_str(),
                   stderr);
        return kExitUsage;
    }
    if (!given.password) {
        const char* fromEnvironment = std::getenv("VESKARIN_PASSWORD");
        password = fromEnvironment ? fromEnvironment : "";
    }
    if (Has(p, "--lock-wait")) {
        const std::string wait = Value(p, "--lock-wait", "");
        char* end = nullptr;
        const long seconds = std::strtol(wait.c_str(), &end, 10);
        if (wait.empty() || *end != 0 || seconds < 1 || seconds > 3600) {
            std::fprintf(stderr, "%s\n",
                         Tr("--lock-wait принимает число секунд от 1 до 3600").c_str());
            return kExitUsage;
        }
        db.m_nLockWaitSeconds = static_cast<int>(seconds);
    }
    db.SetSettings(dsn, user, password);
    db.m_bNoSettingsFile = true;
    if (!ConnectShowingRefusal(db, boxes)) return kExitDatabase;
    return kExitOk;
}

namespace {

// The panel of block `index` as the load leaves it, with the SITECHAN row of a header-less
// block looked up on `db` (without `db` such a block gives no panel), the fields the options
// correct and its CALIB computed; false, with `failure` set when the block cannot be loaded
// or its response is rejected.
bool PanelOfBlock(const DbConnection* db, const ResponseFile& file, std::size_t index,
                  const StoreOptions& o, PanelValues& panel, StoreFileResult& failure) {
    auto fail = [&](std::string message) {
        failure.kind = StoreFileResult::Failed;
        failure.status = kExitBadInput;
        failure.message = std::move(message);
        return false;
    };
    LoadedResponse loaded;
    std::string error;
    if (LoadBlock(file, index, loaded, error) != kExitOk) return fail(error);
    const HeaderFields& f = loaded.fields;
    panel.network = f.network.value_or("");
    panel.station = f.station.value_or("");
    panel.channel = f.channel.value_or("");
    panel.location = f.location.value_or("");
    panel.time = f.time.value_or("");
    if (loaded.layout == LAYOUT_NONE) {
        if (!db) return false;
        if (const auto row = LookupSitechan(*db, FileNameOf(file.fileName))) {
            panel.station = row->station;
            panel.channel = row->channel;
            if (row->location) panel.location = *row->location;
            if (o.sitechanDate && row->loadDate && row->loadDate->year > 0)
                panel.time = FormatTimestamp(*row->loadDate);
        }
    }
    for (auto [field, value] : {std::pair{&panel.network, &o.network},
                                {&panel.station, &o.station},
                                {&panel.channel, &o.channel},
                                {&panel.location, &o.location},
                                {&panel.time, &o.time}})
        if (*value) *field = **value;

    const CalibResult calib =
        UpdateCalib(loaded.fileFormat, loaded.text, o.freq, o.calibUnits, o.freqUnits);
    if (calib.outcome == CALIB_REJECTED) return fail(Tr(kWrongFormatText));
    panel.calib = calib.outcome == CALIB_VALUE ? calib.text : std::string();
    panel.freq = o.freq;
    panel.calibUnits = o.calibUnits;
    panel.freqUnits = o.freqUnits;
    panel.text = loaded.text;
    panel.fileFormat = loaded.fileFormat;
    return true;
}

// The interval the dialog proposes over existing rows: the panel's start and end, unless
// options.interval gives one.
IntervalProposal ProposalOf(const StoreOptions& o) {
    return [&o](const ResponseRow&, const StoredInterval& interval) {
        if (o.interval) {
            const IntervalText typed = SplitIntervalText(*o.interval);
            return std::pair{typed.start, typed.end.value_or(std::string())};
        }
        return std::pair{FormatTimestamp(interval.start),
                         interval.end ? FormatTimestamp(*interval.end) : std::string()};
    };
}

// The result of a block's store, its failure told by the box it showed.
StoreFileResult ResultOfStore(const StoreOutcome& stored, const CliMessageBoxes& boxes) {
    StoreFileResult result;
    auto fail = [&](int status, std::string message) {
        result.kind = StoreFileResult::Failed;
        result.status = status;
        result.message = std::move(message);
        return result;
    };
    switch (stored.step) {
    case StoreStep::Refused:
        return fail(kExitBadInput,
                    Tr("Для занесения в базу необходимо заполнить поля Станция, Канал и Время!"));
    case StoreStep::Failed:
    case StoreStep::Cancelled:
        return fail(kExitDatabase, boxes.lastError.empty() ? Tr("нет подключения к базе данных")
                                                           : boxes.lastError);
    case StoreStep::Inserted: result.kind = StoreFileResult::Inserted; return result;
    case StoreStep::Written:
        if (!stored.written.ok) return fail(kExitDatabase, boxes.lastError);
        result.kind = stored.written.filled ? StoreFileResult::Filled : StoreFileResult::Replaced;
        result.deleted = stored.written.deleted;
        result.closed = stored.written.closed;
        return result;
    }
    return result;
}

// The panels of the blocks from `first` on that can be stored in one unit: consecutive, loaded
// whole, needing no SITECHAN row, at most `most` of them and, with `oneChannel`, of the first
// one's channel.
std::vector<PanelValues> PanelRun(const ResponseFile& file, std::size_t first,
                                  const StoreOptions& o, std::size_t most, bool oneChannel) {
    auto codes = [](const PanelValues& p) {
        return StoredCodes(p.network, p.station, p.channel, p.location);
    };
    std::vector<PanelValues> run;
    for (std::size_t i = first; i < file.blocks.size() && run.size() < most; ++i) {
        PanelValues panel;
        StoreFileResult ignored;
        if (!PanelOfBlock(nullptr, file, i, o, panel, ignored)) break;
        if (oneChannel && !run.empty() && codes(panel) != codes(run[0])) break;
        run.push_back(std::move(panel));
    }
    return run;
}

}  // namespace

std::vector<StoreFileResult> StoreResponseFile(DbConnection& db, CliMessageBoxes& boxes,
                                               const std::string& path, const StoreOptions& o,
                                               std::optional<std::size_t> block) {
    auto failed = [](std::string message) {
        StoreFileResult r;
        r.status = kExitBadInput;
        r.message = std::move(message);
        return std::vector<StoreFileResult>{r};
    };
    ResponseFile file;
    std::string error;
    if (ReadFileBlocks(path, o.format, file, error) != kExitOk) return failed(error);
    if (!block && file.blocks.size() > 1 && (o.time || o.interval))
        return failed(
            Tr("В файле блоков: ") + std::to_string(file.blocks.size()) +
            Tr("; каждый записывается со своим интервалом, --time и --interval — только с --block N"));
    if (block && *block >= file.blocks.size())
        return failed(NoSuchBlockText(std::to_string(*block + 1), file.blocks.size()));
    std::vector<StoreFileResult> results;
    auto add = [&](StoreFileResult r, std::size_t i) {
        if (file.blocks.size() > 1) r.block = i + 1;
        results.push_back(std::move(r));
    };
    // The blocks run the same few statements over and over: each is prepared once.
    StatementPool prepared(db);
    if (block) {
        add(StoreBlock(db, boxes, file, *block, o), *block);
        return results;
    }
    const IntervalProposal propose = ProposalOf(o);
    // Blocks are stored a few dozen at a time in one unit holding all their channels' locks;
    // where such a unit fails, those blocks go a channel at a time: the epochs of a channel
    // follow one another and are stored in one unit of their own.  Either way with the same
    // rows, boxes and lines as one block after another.
    constexpr std::size_t kBlocksAUnit = 64;
    std::size_t aChannelAtATime = 0;  // the blocks before this go a channel at a time
    for (std::size_t i = 0; i < file.blocks.size();) {
        if (i >= aChannelAtATime) {
            const std::vector<PanelValues> run = PanelRun(file, i, o, kBlocksAUnit, false);
            const std::vector<StoreOutcome> stored = StoreChannelsAtOnce(db, run, propose);
            for (std::size_t k = 0; k < stored.size(); ++k)
                add(ResultOfStore(stored[k], boxes), i + k);
            if (!stored.empty()) {
                i += stored.size();
                continue;
            }
            aChannelAtATime = i + std::max<std::size_t>(run.size(), 1);
        }
        const std::vector<PanelValues> run = PanelRun(file, i, o, aChannelAtATime - i, true);
        std::size_t settled = 0;
        if (run.size() > 1) {
            boxes.lastError.clear();
            for (const StoreOutcome& stored : StoreChannelAtOnce(db, run, propose))
                add(ResultOfStore(stored, boxes), i + settled++);
        }
        if (settled > 0) {
            i += settled;
            continue;
        }
        // One by one: this block, or the whole run when its unit failed part of the way.
        const std::size_t end = i + std::max<std::size_t>(run.size(), 1);
        for (; i < end; ++i) add(StoreBlock(db, boxes, file, i, o), i);
    }
    return results;
}

StoreFileResult StoreBlock(DbConnection& db, CliMessageBoxes& boxes, const ResponseFile& file,
                           std::size_t index, const StoreOptions& o) {
    PanelValues panel;
    StoreFileResult failure;
    if (!PanelOfBlock(&db, file, index, o, panel, failure)) return failure;
    boxes.lastError.clear();
    return ResultOfStore(StoreResponseAtOnce(db, panel, ProposalOf(o)), boxes);
}

std::string StoreResultLine(const std::string& file, const StoreFileResult& r) {
    const std::string path = r.block ? file + "#" + std::to_string(*r.block) : file;
    switch (r.kind) {
    case StoreFileResult::Inserted: return path + "\tinserted";
    case StoreFileResult::Filled: return path + "\tfilled";
    case StoreFileResult::Replaced:
        return path + "\treplaced deleted=" + std::to_string(r.deleted) +
               " closed=" + std::to_string(r.closed);
    case StoreFileResult::Failed: break;
    }
    std::string message = r.message;
    for (char& c : message)
        if (c == '\n' || c == '\t') c = ' ';
    return path + "\tfailed: " + message;
}

}  // namespace veskarin::cli
