#include "cli/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/core_commands.h"
#include "formats/arguments.h"
#include "formats/file_header.h"
#include "formats/translate.h"
#include "response/calib_value.h"

namespace veskarin::cli {

bool Parse(const std::vector<std::string>& args, std::span<const OptionDef> defs, ParsedArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out.help = true;
            continue;
        }
        if (a.size() < 2 || a[0] != '-') {
            out.positional.push_back(a);
            continue;
        }
        std::string name = a;
        std::optional<std::string> inlineValue;
        if (std::size_t eq = a.find('='); eq != std::string::npos && a.starts_with("--")) {
            name = a.substr(0, eq);
            inlineValue = a.substr(eq + 1);
        }
        const OptionDef* def = nullptr;
        for (const OptionDef& s : defs)
            if (s.name == name) def = &s;
        if (!def) {
            std::fprintf(stderr, TrText({TrNoop("Неизвестный параметр: %s")}).c_str(), a.c_str());
            return false;
        }
        if (!def->takesValue) {
            if (inlineValue) {
                std::fprintf(stderr, TrText({TrNoop("Параметр %s не принимает значения")}).c_str(),
                             name.c_str());
                return false;
            }
            out.values[name] = "";
            continue;
        }
        if (inlineValue) {
            out.values[name] = *inlineValue;
        } else if (i + 1 < args.size()) {
            out.values[name] = args[++i];
        } else {
            std::fprintf(stderr, TrText({TrNoop("Параметру %s нужно значение")}).c_str(),
                         name.c_str());
            return false;
        }
    }
    return true;
}

std::string Value(const ParsedArgs& p, std::string_view name, std::string_view fallback) {
    auto it = p.values.find(name);
    return it == p.values.end() ? std::string(fallback) : it->second;
}

bool Has(const ParsedArgs& p, std::string_view name) {
    return p.values.find(name) != p.values.end();
}

void PrintWithLf(std::string_view text) {
    const std::string out = WithLf(text);
    std::fwrite(out.data(), 1, out.size(), stdout);
}

bool ParseFormat(const ParsedArgs& p, std::optional<FileFormat>& format) {
    if (!Has(p, "--format")) return true;
    const std::string f = Value(p, "--format", "");
    format = FileFormatNamed(f);
    if (!format) {
        std::fprintf(stderr,
                     TrText({TrNoop("Неизвестный формат: %s (sac, fap-kvq или fap-gse2)")}).c_str(),
                     f.c_str());
        return false;
    }
    return true;
}

int ReadPasswordFile(const std::string& path, std::string& password, std::string& error) {
    // The mode is the opened file's, so the file read is the file checked.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Tr("Не удалось открыть файл пароля") + " " + path + ": " + std::strerror(errno);
        return kExitBadInput;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = Tr("Файл пароля не является обычным файлом:") + " " + path;
        return kExitBadInput;
    }
    if (st.st_mode & (S_IRGRP | S_IROTH)) {
        close(fd);
        error = Tr("Файл пароля могут читать другие пользователи; оставьте его только владельцу (chmod 600):") +
                " " + path;
        return kExitBadInput;
    }
    // Read into a buffer that never grows, so no copy of the password is left behind on the heap.
    constexpr std::size_t kMost = 4096;
    std::string content(kMost, '\0');
    std::size_t size = 0;
    ssize_t n = 0;
    while (size < kMost && (n = read(fd, content.data() + size, kMost - size)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            const int reason = errno;
            close(fd);
            WipeSecret(content);
            error = Tr("Не удалось прочитать файл пароля") + " " + path + ": " +
                    std::strerror(reason);
            return kExitBadInput;
        }
        size += static_cast<std::size_t>(n);
    }
    close(fd);
    std::size_t end = std::string_view(content.data(), size).find('\n');
    if (end == std::string_view::npos) end = size;
    if (end > 0 && content[end - 1] == '\r') --end;
    WipeSecret(password);
    password.assign(content.data(), end);
    WipeSecret(content);
    return kExitOk;
}

int ReadFileBlocks(const std::string& path, std::optional<FileFormat> format, ResponseFile& file,
                   std::string& error) {
    file = ReadResponseFile(path, [&] { return format; });
    if (file.status == LOAD_OK) return kExitOk;
    error = ReadFailureText(path, file);
    return kExitBadInput;
}

bool ParseBlockOption(const ParsedArgs& p, std::optional<std::size_t>& index) {
    index.reset();
    if (!Has(p, "--block")) return true;
    const std::string text = Value(p, "--block", "");
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || n < 1) return false;
    index = static_cast<std::size_t>(n - 1);
    return true;
}

std::string NoSuchBlockText(const std::string& number, std::size_t count) {
    return Tr("Нет блока ") + number + Tr(": в файле блоков ") + std::to_string(count);
}

int BlockFromOption(const ParsedArgs& p, const ResponseFile& file,
                    std::optional<std::size_t>& index, std::string& error) {
    if (!ParseBlockOption(p, index) || (index && *index >= file.blocks.size())) {
        error = NoSuchBlockText(Value(p, "--block", ""), file.blocks.size());
        return kExitBadInput;
    }
    return kExitOk;
}

int LoadBlock(const ResponseFile& file, std::size_t index, LoadedResponse& response,
              std::string& error) {
    const ResponseBlock& block = file.blocks[index];
    if (!block.epoch.refusal.empty()) {
        error = block.epoch.refusal;
        return kExitBadInput;
    }
    response = LoadedFromBlock(file, index);
    if (response.rejected) {
        error = Tr(kWrongFormatText);
        return kExitBadInput;
    }
    return kExitOk;
}

int LoadOneFile(const ParsedArgs& p, const std::string& path, std::optional<FileFormat> format,
                LoadedResponse& response, std::string& error) {
    ResponseFile file;
    if (const int st = ReadFileBlocks(path, format, file, error); st != kExitOk) return st;
    std::optional<std::size_t> index;
    if (const int st = BlockFromOption(p, file, index, error); st != kExitOk) return st;
    if (!index && file.blocks.size() > 1) {
        error = Tr("В файле ") + path + Tr(" блоков: ") + std::to_string(file.blocks.size()) +
                Tr("; выберите один параметром --block N (список: команда blocks)");
        return kExitBadInput;
    }
    return LoadBlock(file, index.value_or(0), response, error);
}

bool ParseCurveRequest(const ParsedArgs& p, CurveRequest& q) {
    auto view = [&p](std::string_view name, std::string_view fallback) {
        const auto it = p.values.find(name);
        return it == p.values.end() ? fallback : std::string_view(it->second);
    };
    q.lowText = view("--low", "0.001");
    q.highText = view("--high", "20");
    q.pointsText = view("--points", "300");
    MotionKind& motion = q.motion;
    ResponseForm& form = q.form;
    const std::string kind = Value(p, "--motion", "f1");
    if (kind == "f")
        motion = MOTION_DISPLACEMENT;
    else if (kind == "f1")
        motion = MOTION_VELOCITY;
    else if (kind == "f2")
        motion = MOTION_ACCELERATION;
    else {
        std::fprintf(stderr,
                     TrText({TrNoop("Неизвестный вид движения: %s (f, f1 или f2)")}).c_str(),
                     kind.c_str());
        return false;
    }
    const std::string f = Value(p, "--form", "counts");
    if (f == "counts")
        form = FORM_COUNTS_PER_NM;
    else if (f == "nm")
        form = FORM_NM_PER_COUNT;
    else {
        std::fprintf(stderr, TrText({TrNoop("Неизвестная форма: %s (counts или nm)")}).c_str(),
                     f.c_str());
        return false;
    }
    return true;
}

}  // namespace veskarin::cli
