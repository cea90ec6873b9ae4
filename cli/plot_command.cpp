#include "cli/plot_command.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "browse/stored_rows.h"
#include "cli/core_commands.h"
#include "cli/db_commands.h"
#include "cli/options.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "response/compared_curve.h"
#include "response/response_plot_file.h"

namespace veskarin::cli {

namespace {

// One file of the command line with the block chosen after it (all blocks without one).
struct PlotFile {
    std::string path;
    std::optional<std::string> block;
    bool full = false;  // its blocks drawn as their complete response
};

bool IsConnectionArgument(const std::string& a) {
    return a.rfind("odbc=", 0) == 0 || a.rfind("user=", 0) == 0 ||
           a.rfind("password=", 0) == 0;
}

int Usage() {
    std::fputs(
        TrText({TrNoop("Использование: veskarin-cli plot [FILE [--block N] [--full]]... [--row NET.STA.LOC.CHA@START]... [ПОДКЛЮЧЕНИЕ]"),
                TrNoop("       [--motion f|f1|f2] [--form counts|nm] [--low 0.001] [--high 20] [--points 300]"),
                TrNoop("       [--reference K] [--width 1600] [--height 1000] -o OUT.png|OUT.svg|OUT.pdf"),
                TrNoop("Рисует АЧХ и ФЧХ блоков файлов и хранимых записей, как окно «Сравнение откликов»."),
                TrNoop("Без --block рисуется каждый блок файла; --reference K (от 1) добавляет отношения к кривой K в дБ."),
                TrNoop("--full после файла рисует полную характеристику всех звеньев его блоков (RESP, StationXML)."),
                TrNoop("Формат рисунка выбирается расширением OUT.")})
            .c_str(),
        stdout);
    return kExitOk;
}

bool ReadCount(const ParsedArgs& p, const char* name, int fallback, int& value) {
    const std::string text = Value(p, name, "");
    if (text.empty()) {
        value = fallback;
        return !Has(p, name);
    }
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != 0) return false;
    value = static_cast<int>(v);
    return true;
}

// "NET.STA.LOC.CHA@START" into codes and start; false when it is not of that form.
bool ReadRowKey(const std::string& key, ChannelId& id, std::string& start) {
    const auto at = key.find('@');
    if (at == std::string::npos) return false;
    std::vector<std::string> codes(1);
    for (char c : key.substr(0, at)) {
        if (c == '.')
            codes.emplace_back();
        else
            codes.back() += c;
    }
    if (codes.size() != 4) return false;
    id = ChannelId{.network = codes[0], .station = codes[1], .location = codes[2], .channel = codes[3]};
    start = key.substr(at + 1);
    return ReadTimestamp(start).has_value();
}

}  // namespace

int RunPlot(const std::vector<std::string>& args) {
    std::vector<PlotFile> files;
    std::vector<std::string> rows;
    std::vector<std::string> rest;
    ParsedArgs p;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--full") {
            if (files.empty() || files.back().full) {
                std::fputs(TrText({TrNoop("--full относится к файлу перед ним (см. --help)")}).c_str(), stderr);
                return kExitUsage;
            }
            files.back().full = true;
        } else if (a == "--block" || a == "--row") {
            if (i + 1 == args.size()) {
                std::fprintf(stderr, TrText({TrNoop("Параметру %s нужно значение")}).c_str(), a.c_str());
                return kExitUsage;
            }
            if (a == "--row") {
                rows.push_back(args[++i]);
            } else if (files.empty() || files.back().block) {
                std::fputs(TrText({TrNoop("--block относится к файлу перед ним (см. --help)")}).c_str(), stderr);
                return kExitUsage;
            } else {
                files.back().block = args[++i];
            }
        } else if (a.rfind("--", 0) == 0 || a == "-o") {
            rest.push_back(a);
            if (a.find('=') == std::string::npos && a != "--help" && i + 1 < args.size())
                rest.push_back(args[++i]);
        } else if (IsConnectionArgument(a)) {
            p.positional.push_back(a);
        } else {
            files.push_back({a, std::nullopt});
        }
    }
    const OptionDef options[] = {{"--motion", true}, {"--form", true},     {"--low", true},
                                 {"--high", true},   {"--points", true},   {"--reference", true},
                                 {"--width", true},  {"--height", true},   {"-o", true},
                                 {"--dsn", true},    {"--user", true},     {"--password-file", true},
                                 {"--lock-wait", true}};
    ParsedArgs own;
    if (!Parse(rest, options, own)) return kExitUsage;
    if (own.help) return Usage();
    own.positional = p.positional;

    CurveRequest request;
    if (!ParseCurveRequest(own, request)) return kExitUsage;
    int width = 0, height = 0, reference = 0;
    if (!ReadCount(own, "--width", 1600, width) || !ReadCount(own, "--height", 1000, height) ||
        !ReadCount(own, "--reference", 0, reference)) {
        std::fputs(TrText({TrNoop("--width, --height и --reference принимают целое число")}).c_str(), stderr);
        return kExitUsage;
    }
    const std::string out = Value(own, "-o", "");
    if (out.empty() || (files.empty() && rows.empty())) {
        std::fputs(TrText({TrNoop("Нужны файлы или --row и -o OUT (см. --help)")}).c_str(), stderr);
        return kExitUsage;
    }
    if (!PictureKindOfPath(out)) {
        std::fputs(TrText({TrNoop("Расширение файла рисунка должно быть .png, .svg или .pdf")}).c_str(), stderr);
        return kExitUsage;
    }

    std::vector<ComparedCurve> curves;
    for (const PlotFile& f : files) {
        ResponseFile file;
        std::string error;
        if (const int st = ReadFileBlocks(f.path, std::nullopt, file, error); st != kExitOk) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return st;
        }
        std::vector<std::size_t> chosen;
        if (f.block) {
            ParsedArgs b;
            b.values["--block"] = *f.block;
            std::optional<std::size_t> index;
            if (const int st = BlockFromOption(b, file, index, error); st != kExitOk) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return st;
            }
            chosen.push_back(*index);
        } else {
            for (std::size_t k = 0; k < file.blocks.size(); ++k) chosen.push_back(k);
        }
        for (std::size_t k : chosen) {
            const ResponseBlock& block = file.blocks[k];
            if (block.rejected) continue;
            if (!f.full) {
                curves.push_back(CompareEpoch(block.epoch, request));
                continue;
            }
            if (const std::string fault = CompleteFault(block.epoch.response); !fault.empty()) {
                std::fprintf(stderr, "%s\n", fault.c_str());
                return kExitBadInput;
            }
            curves.push_back(CompareComplete(block.epoch, request));
        }
    }
    if (!rows.empty()) {
        PrintedMessageBoxes boxes;
        DbConnection db;
        if (const int st = ConnectFromArgs(own, db, boxes); st != kExitOk) return st;
        for (const std::string& key : rows) {
            ChannelId id;
            std::string start;
            if (!ReadRowKey(key, id, start)) {
                std::fprintf(stderr, TrText({TrNoop("--row ждёт NET.STA.LOC.CHA@НАЧАЛО: %s")}).c_str(), key.c_str());
                return kExitUsage;
            }
            const StoredEpochList stored = ReadChannelEpochs(db, id);
            if (!stored.failure.empty()) {
                boxes.MessageBox(stored.failure, {}, MB_ICONEXCLAMATION);
                return kExitDatabase;
            }
            const std::string startText = FormatTimestamp(*ReadTimestamp(start));
            const ChannelEpoch* epoch = nullptr;
            for (const ChannelEpoch& e : stored.epochs)
                if (FormatTimestamp(e.interval.start) == startText) epoch = &e;
            if (!epoch) {
                std::fprintf(stderr, "%s: %s\n", Tr("Нет такой записи в таблице CALIBRATION").c_str(), key.c_str());
                return kExitBadInput;
            }
            curves.push_back(CompareEpoch(*epoch, request));
        }
    }
    ComparisonView view = FullView(curves);
    view.amplitudeLabel = AmplitudeAxisLabel(request.motion, request.form);
    if (reference != 0) {
        if (reference < 1 || reference > static_cast<int>(curves.size())) {
            std::fprintf(stderr, TrText({TrNoop("Нет кривой %d: кривых %d")}).c_str(), reference,
                         static_cast<int>(curves.size()));
            return kExitUsage;
        }
        view.reference = reference - 1;
    }
    const std::string failure = WriteComparisonPicture(out, curves, view, width, height);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace veskarin::cli
