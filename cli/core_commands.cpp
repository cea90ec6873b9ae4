/*
 * Implements the command line's file commands: listing a file's blocks, printing a loaded
 * response, its calibration value or its curve, and writing the curve as a FAP file. Each command
 * parses its options, answers a help request, checks usage, loads the file and only then prints or
 * writes, returning an exit code. All but the block listing load through LoadForCommand, and the
 * two curve commands also share an option table and CurveFromOptions. RunFileCheck stands apart:
 * it takes several files and applies the response rules to each.
 */
#include "cli/core_commands.h"

#include "cli/options.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "formats/file_header.h"
#include "formats/file_writer.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "import/file_loader.h"
#include "import/response_blocks.h"
#include "response/calib_value.h"
#include "response/compared_curve.h"
#include "response/curve.h"
#include "response/curve_file.h"
#include "response/full_response.h"
#include "response/response_rules.h"

namespace veskarin::cli {

namespace {

// ---- the load shared by every command -------------------------------------------------------

std::string FormatHelp() {
    // Shared by the help of the four commands that load a single block; blocks prints its own line
    // because it has no --block option.
    return TrText(
        {TrNoop(
             "  --format sac|fap-kvq|fap-gse2   формат файла без заголовка (без него такой файл — ошибка)"),
         TrNoop(
             "  --block N                       блок файла из нескольких (номер по команде blocks)")});
}

// The grid and form options common to curve and write-fap, kept in one place so that both help
// texts agree.
std::string CurveHelp() {
    return TrText(
        {TrNoop("  --low 0.001          нижняя частота, Гц (НЧ)"),
         TrNoop("  --high 20            верхняя частота, Гц (ВЧ)"),
         TrNoop("  --points 300         число точек на декаду, или число точек с --linear"),
         TrNoop("  --linear             линейная сетка частот (иначе по декадам)"),
         TrNoop("  --motion f|f1|f2     смещение, скорость (по умолчанию) или ускорение"),
         TrNoop("  --form counts|nm     counts на единицу (по умолчанию) или единиц на count"),
         TrNoop("  --convert-motion     пересчёт амплитуд FAP по виду движения")});
}

// The response is meant to be used only while status is kExitOk; callers return any other status
// as their own exit code.
struct Loaded {
    int status = kExitOk;
    LoadedResponse response;
};

// Loads FILE as the window does; on failure the message is on stderr and status is set.
Loaded LoadForCommand(const ParsedArgs& p, std::string_view commandName) {
    Loaded l;
    if (p.positional.size() != 1) {
        // The translated text is itself the printf format, so a translation must keep the same
        // specifiers in the same order. The name is printed with an explicit length because a
        // string_view need not end in a null byte.
        std::fprintf(stderr,
                     TrText({TrNoop("Команде %.*s нужен ровно один файл (см. --help)")}).c_str(),
                     static_cast<int>(commandName.size()), commandName.data());
        l.status = kExitUsage;
        return l;
    }
    // Left as an optional so that a missing --format can be told apart from a chosen one.
    std::optional<FileFormat> format;
    if (!ParseFormat(p, format)) {
        l.status = kExitUsage;
        return l;
    }
    std::string error;
    // The loader's status is passed on unchanged, so the exit code tells why the load failed.
    l.status = LoadOneFile(p, p.positional[0], format, l.response, error);
    if (l.status != kExitOk) std::fprintf(stderr, "%s\n", error.c_str());
    return l;
}

// ---- commands ---------------------------------------------------------------------------------

int RunLoad(const std::vector<std::string>& args) {
    ParsedArgs p;
    const OptionDef options[] = {{"--format", true}, {"--block", true}};
    if (!Parse(args, options, p)) return kExitUsage;
    // Help is answered before the file argument is checked, so it works with no FILE given.
    if (p.help) {
        std::printf(
            TrText(
                {TrNoop(
                     "Использование: veskarin-cli load FILE [--format sac|fap-kvq|fap-gse2] [--block N]"),
                 TrNoop(
                     "Загружает FILE, как кнопка «ЗАГРУЗИТЬ ИЗ ФАЙЛА», и печатает поля правой панели"),
                 TrNoop(
                     "(network=, station=, channel=, location=, time=, family=SAC|FAP), затем text: и текст.")},
                "%s")
                .c_str(),
            FormatHelp().c_str());
        return kExitOk;
    }
    Loaded l = LoadForCommand(p, "load");
    if (l.status != kExitOk) return l.status;
    const LoadedResponse& r = l.response;
    // Writes the value by its length, so a null byte inside would not cut it short. A missing
    // value and an empty one print alike, as the name and "=" with nothing after it, which keeps
    // the number of lines fixed.
    auto field = [](const char* name, const std::optional<std::string>& v) {
        std::printf("%s=", name);
        if (v) std::fwrite(v->data(), 1, v->size(), stdout);
        std::printf("\n");
    };
    field("network", r.fields.network);
    field("station", r.fields.station);
    field("channel", r.fields.channel);
    field("location", r.fields.location);
    field("time", r.fields.time);
    // Both FAP layouts print as FAP; only the family is reported, not the layout.
    std::printf("family=%s\ntext:\n", r.fileFormat == FileFormat::Sac ? "SAC" : "FAP");
    PrintWithLf(r.text);
    return kExitOk;
}

int RunCalib(const std::vector<std::string>& args) {
    ParsedArgs p;
    const OptionDef options[] = {{"--format", true},
                                 {"--block", true},
                                 {"--freq", true},
                                 {"--calib-units", true},
                                 {"--freq-units", true}};
    if (!Parse(args, options, p)) return kExitUsage;
    if (p.help) {
        // This text is a printf format: the doubled percent sign prints as one, and the %s before
        // the --freq line is where the shared format help goes in.
        std::printf(
            TrText(
                {TrNoop(
                     "Использование: veskarin-cli calib FILE [--format ...] [--freq 1.0] [--calib-units nm/counts*sec] [--freq-units Hz]"),
                 TrNoop(
                     "Печатает значение CALIB («%%lg») правой панели после загрузки FILE; ничего, когда"),
                 TrNoop("таблица FAP не даёт значения на этой частоте."),
                 TrNoop("%s  --freq 1.0                      FREQ (CALPER)"),
                 TrNoop(
                     "  --calib-units nm/counts*sec     CALIB_UNITS: nm/counts, nm/counts*sec, nm/counts*sec**2"),
                 TrNoop("  --freq-units Hz                 FREQ_UNITS: Hz или rad/sec")})
                .c_str(),
            FormatHelp().c_str());
        return kExitOk;
    }
    Loaded l = LoadForCommand(p, "calib");
    if (l.status != kExitOk) return l.status;
    // The defaults apply to options not given, so "calib FILE" alone computes at 1.0 Hz in
    // nm/counts*sec.
    CalibResult c =
        UpdateCalib(l.response.fileFormat, l.response.text, Value(p, "--freq", "1.0"),
                    Value(p, "--calib-units", "nm/counts*sec"), Value(p, "--freq-units", "Hz"));
    // Only a rejected text is a failure. An outcome that is neither rejected nor a value prints
    // nothing and still exits with kExitOk, so a script must check for empty output as well as the
    // code.
    if (c.outcome == CALIB_REJECTED) {
        std::fprintf(stderr, "%s\n", Tr(kWrongFormatText).c_str());
        return kExitBadInput;
    }
    if (c.outcome == CALIB_VALUE) std::printf("%s\n", c.text.c_str());
    return kExitOk;
}

// One table serves curve and write-fap, so the parser accepts the options of both. Each command
// then rejects those that belong only to the other; a new option needs the same check if just one
// of them supports it.
const OptionDef kCurveOptions[] = {
    {"--format", true},          {"--low", true},     {"--high", true},     {"--points", true},
    {"--linear", false},         {"--motion", true},  {"--form", true},     {"--layout", true},
    {"--station", true},         {"--channel", true}, {"--time", true},     {"-o", true},
    {"--convert-motion", false}, {"--block", true},   {"--precise", false}, {"--full", false},
};

// The complete response of the loaded block, every stage of its chain, on the grid of the
// options; false (the message printed) when the block has no chain the program evaluates.
bool PrintFullCurve(const ParsedArgs& p, const LoadedResponse& r) {
    // An empty string means that the chain can be evaluated; anything else is the message for the
    // operator. It is tested before the points are computed.
    const std::string fault = CompleteFault(r.response);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        return false;
    }
    CurveRequest request;
    if (!ParseCurveRequest(p, request)) return false;
    request.logX = !Has(p, "--linear");
    const std::vector<FullPoint> points = CompletePoints(r.response, request);
    // Seventeen significant digits are enough to read back exactly the same double; the ordinary
    // listing is formatted for people.
    if (Has(p, "--precise")) {
        for (const FullPoint& point : points)
            std::printf("%.17g %.17g %.17g\n", point.frequency, point.amplitude, point.phase);
    } else {
        PrintWithLf(FullResponseListing(points, request.logX));
    }
    return true;
}

// The curve of the loaded file with "Из файла" selected; false on bad usage.
bool CurveFromOptions(const ParsedArgs& p, const LoadedResponse& r, ResponseForm& form,
                      CurveResult& curve) {
    CurveRequest q;
    if (!ParseCurveRequest(p, q)) return false;
    // The option names the linear grid while the request holds the logarithmic one, so the flag is
    // inverted: without --linear the points are spread by decades.
    q.logX = !Has(p, "--linear");
    q.fapMotionConvert = Has(p, "--convert-motion");
    // Handed back separately because BuildCurveFile takes the form beside the listing.
    form = q.form;
    curve = ComputeCurve(r.response, q);
    return true;
}

int RunCurve(const std::vector<std::string>& args) {
    ParsedArgs p;
    if (!Parse(args, kCurveOptions, p)) return kExitUsage;
    if (p.help) {
        // The two %s at the start of one line take the format help and then the curve help, so the
        // arguments must stay in that order.
        std::printf(
            TrText(
                {TrNoop(
                     "Использование: veskarin-cli curve FILE [--format ...] [--low 0.001] [--high 20] [--points 300]"),
                 TrNoop(
                     "       [--linear] [--motion f|f1|f2] [--form counts|nm] [--convert-motion] [--precise]"),
                 TrNoop("Печатает листинг окна АЧХ для FILE с выбранным «Из файла»."),
                 TrNoop(
                     "%s%s  --precise            те же точки строками «частота амплитуда» в %%.17g"),
                 TrNoop(
                     "  --full               полная характеристика всех звеньев (RESP, StationXML), фаза в третьем столбце")})
                .c_str(),
            FormatHelp().c_str(), CurveHelp().c_str());
        return kExitOk;
    }
    // Refused before the file is loaded, and only the first one found in this order is named: with
    // both -o and --time given, the message is about --time.
    for (const char* writeOnly : {"--layout", "--station", "--channel", "--time", "-o"})
        if (Has(p, writeOnly)) {
            std::fprintf(stderr,
                         TrText({TrNoop("Параметр %s относится к команде write-fap")}).c_str(),
                         writeOnly);
            return kExitUsage;
        }
    Loaded l = LoadForCommand(p, "curve");
    if (l.status != kExitOk) return l.status;
    ResponseForm form;
    CurveResult curve;
    // Runs for --full too, so a bad grid option ends here with the usage code. PrintFullCurve
    // parses the same options again, which leaves a chain that cannot be evaluated as its reason
    // to fail, hence kExitBadInput for it.
    if (!CurveFromOptions(p, l.response, form, curve)) return kExitUsage;
    if (Has(p, "--full")) return PrintFullCurve(p, l.response) ? kExitOk : kExitBadInput;
    if (Has(p, "--precise")) {
        for (const ResponsePoint& point : curve.points)
            std::printf("%.17g %.17g\n", point.frequency, point.amplitude);
    } else {
        PrintWithLf(curve.listing);
    }
    return kExitOk;
}

int RunWriteFap(const std::vector<std::string>& args) {
    ParsedArgs p;
    if (!Parse(args, kCurveOptions, p)) return kExitUsage;
    if (p.help) {
        std::printf(
            TrText(
                {TrNoop(
                     "Использование: veskarin-cli write-fap FILE [--format ...] [параметры curve]"),
                 TrNoop("       --layout kvq|gse2|none --station S --channel C --time T -o OUT"),
                 TrNoop(
                     "Записывает рассчитанную АЧХ в OUT, как кнопка «ЗАПИСЬ В ФАЙЛ» (строки кончаются CR LF)."),
                 TrNoop(
                     "%s%s  --layout kvq|gse2|none   формат FAP; none — отменённый выбор (пустая метка)"),
                 TrNoop(
                     "  --station S --channel C --time T   станция, канал и время заголовка CAL2"),
                 TrNoop("  -o OUT                   файл, который будет записан")})
                .c_str(),
            FormatHelp().c_str(), CurveHelp().c_str());
        return kExitOk;
    }
    // These two belong to curve but pass the shared table, so they are refused here instead of
    // being silently ignored.
    if (Has(p, "--precise")) {
        std::fputs(TrText({TrNoop("Параметр --precise относится к команде curve")}).c_str(),
                   stderr);
        return kExitUsage;
    }
    if (Has(p, "--full")) {
        std::fputs(TrText({TrNoop("Параметр --full относится к команде curve")}).c_str(), stderr);
        return kExitUsage;
    }
    // Neither has a default: the layout must be chosen, even as "none", and the output file must
    // be named.
    if (!Has(p, "--layout") || !Has(p, "-o")) {
        std::fputs(TrText({TrNoop("Команде write-fap нужны --layout и -o (см. --help)")}).c_str(),
                   stderr);
        return kExitUsage;
    }
    // Stays empty for "none", which is how BuildCurveFile learns that no layout was chosen. Any
    // other word, an empty one included, is a usage error, so an empty layout never comes from a
    // typing mistake.
    std::optional<FileFormat> layout;
    const std::string layoutText = Value(p, "--layout", "");
    if (layoutText == "kvq")
        layout = FileFormat::FapKvq;
    else if (layoutText == "gse2")
        layout = FileFormat::FapGse2;
    else if (layoutText != "none") {
        std::fprintf(stderr,
                     TrText({TrNoop("Неизвестный формат FAP: %s (kvq, gse2 или none)")}).c_str(),
                     layoutText.c_str());
        return kExitUsage;
    }
    Loaded l = LoadForCommand(p, "write-fap");
    if (l.status != kExitOk) return l.status;
    ResponseForm form;
    CurveResult curve;
    if (!CurveFromOptions(p, l.response, form, curve)) return kExitUsage;
    // The whole content is built in memory first, so a failed load or a bad option ends the
    // command before the output file is touched. Station, channel and time are optional and passed
    // as empty strings when not given.
    const std::string bytes = BuildCurveFile(curve.listing, form, layout, Value(p, "--station", ""),
                                             Value(p, "--channel", ""), Value(p, "--time", ""));
    const std::string out = Value(p, "-o", "");
    int error = 0;
    // A write failure shares the exit code of unreadable input; the reason for it is only in the
    // message on stderr.
    if (!WriteWholeFile(out, bytes, error)) {
        std::fprintf(stderr, "%s%s: %s\n", Tr("Не удалось записать файл ").c_str(), out.c_str(),
                     FileErrorReason(error).c_str());
        return kExitBadInput;
    }
    return kExitOk;
}

int RunBlocks(const std::vector<std::string>& args) {
    ParsedArgs p;
    const OptionDef options[] = {{"--format", true}};
    if (!Parse(args, options, p)) return kExitUsage;
    if (p.help) {
        // Printed with fputs, not printf, because the text holds a literal %.17g that must reach
        // the operator as it stands.
        std::fputs(
            TrText(
                {TrNoop("Использование: veskarin-cli blocks FILE [--format sac|fap-kvq|fap-gse2]"),
                 TrNoop(
                     "Одна строка на блок файла (эпоху канала), через табуляцию: номер (с 1), сеть,"),
                 TrNoop(
                     "станция, расположение, канал, начало, конец (пусто, если его нет или эпоха"),
                 TrNoop(
                     "открыта), семейство (SAC или FAP), объявленное число нулей, число полюсов,"),
                 TrNoop("константа (%.17g; пусто для FAP). Время в виде ГГГГ.ММ.ДД чч:мм:сс."),
                 TrNoop("Блок, который не записывается в базу (вход не движение грунта, нет звена"),
                 TrNoop(
                     "PolesZeros, ...), имеет семейство «-», пустые три поля и причину после них."),
                 TrNoop("  --format sac|fap-kvq|fap-gse2   формат файла без заголовка")})
                .c_str(),
            stdout);
        return kExitOk;
    }
    // Checked here and not through LoadForCommand, since this command reads every block of the
    // file instead of loading one.
    if (p.positional.size() != 1) {
        std::fputs(TrText({TrNoop("Команде blocks нужен ровно один файл (см. --help)")}).c_str(),
                   stderr);
        return kExitUsage;
    }
    std::optional<FileFormat> format;
    if (!ParseFormat(p, format)) return kExitUsage;
    ResponseFile file;
    std::string error;
    if (const int st = ReadFileBlocks(p.positional[0], format, file, error); st != kExitOk) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return st;
    }
    // Numbers start at 1 and are the ones --block expects: the block at index 0 is listed as 1 and
    // loaded with "--block 1".
    for (std::size_t i = 0; i < file.blocks.size(); ++i)
        std::printf("%s\n", BlockListingLine(file.blocks[i], i + 1).c_str());
    return kExitOk;
}

// A command becomes reachable through FindCoreCommand by being listed here; the name must match
// what the user types exactly, letter case included.
const Command kCommands[] = {
    {"blocks", RunBlocks}, {"load", RunLoad},          {"calib", RunCalib},
    {"curve", RunCurve},   {"write-fap", RunWriteFap},
};

}  // namespace

// Goes through all the files even after one fails, and returns the highest exit code met, so a
// later file without findings cannot hide an earlier failure. An empty list of files gives
// kExitOk.
int RunFileCheck(const std::vector<std::string>& files) {
    int status = kExitOk;
    for (const std::string& path : files) {
        // No format is passed, so the reader has only the file itself to go by.
        const ResponseFile file = ReadResponseFile(path, {});
        if (file.status != LOAD_OK) {
            std::fprintf(stderr, "%s\n", ReadFailureText(path, file).c_str());
            status = std::max(status, kExitBadInput);
            continue;
        }
        // The epochs of one file are checked together, and a finding refers to its epoch by index
        // in this vector, so the order of the blocks must be kept. Epochs of different files are
        // not compared with each other.
        std::vector<ChannelEpoch> epochs;
        epochs.reserve(file.blocks.size());
        for (const ResponseBlock& b : file.blocks) epochs.push_back(b.epoch);
        for (const RuleFinding& f : CheckResponseRules(epochs)) {
            const ChannelEpoch& e = epochs[f.epoch];
            const ChannelId& id = e.id;
            std::printf("%s\t%s.%s.%s.%s\t%s\t%s\t%s\t%s\n", path.c_str(), id.network.c_str(),
                        id.station.c_str(), id.location.c_str(), id.channel.c_str(),
                        FormatTimestamp(e.interval.start).c_str(), f.rule.c_str(),
                        f.error ? "error" : "warning", f.message.c_str());
            // Warnings are printed but leave the exit code alone; only errors raise it.
            if (f.error) status = std::max(status, kExitFindings);
        }
    }
    return status;
}

// Returns a pointer into the caller's table, valid as long as that table lives, or null when no
// name matches. If a name stood there twice, the first entry would win.
const Command* FindCommandIn(std::span<const Command> table, std::string_view name) {
    for (const Command& c : table)
        if (c.name == name) return &c;
    return nullptr;
}

const Command* FindCoreCommand(std::string_view name) { return FindCommandIn(kCommands, name); }

}  // namespace veskarin::cli
