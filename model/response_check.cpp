#include "model/response_check.h"

#include <cmath>
#include <cstdlib>

#include "formats/timestamp.h"
#include "formats/translate.h"

namespace veskarin {

namespace {

bool Finite(const Complex& c) { return std::isfinite(c.re) && std::isfinite(c.im); }

void CheckCount(const char* field, int count, std::vector<std::string>& faults) {
    if (count < 0) faults.push_back(std::string(field) + ": " + Tr("отрицательное число"));
}

void CheckRoots(const char* field, const std::vector<Complex>& roots,
                std::vector<std::string>& faults) {
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (!Finite(roots[i])) {
            faults.push_back(std::string(field) + Tr(", строка ") + std::to_string(i + 1) + ": " +
                             Tr("не конечное число"));
            return;
        }
}

void CheckPoleZero(const PoleZeroResponse& pz, std::vector<std::string>& faults) {
    if (pz.zeros.empty() && pz.poles.empty() && pz.declaredZeroCount == 0 &&
        pz.declaredPoleCount == 0 && pz.constant == 0.0) {
        faults.push_back(Tr("нет полюсов и нулей"));
        return;
    }
    CheckCount("ZEROS", pz.declaredZeroCount, faults);
    CheckRoots("ZEROS", pz.zeros, faults);
    CheckCount("POLES", pz.declaredPoleCount, faults);
    CheckRoots("POLES", pz.poles, faults);
    if (!std::isfinite(pz.constant))
        faults.push_back(std::string("CONSTANT: ") + Tr("не конечное число"));
    else if (pz.constant == 0.0)
        faults.push_back(std::string("CONSTANT: ") + Tr("ноль"));
}

void CheckTable(const FapTable& table, std::vector<std::string>& faults) {
    if (table.triplets.empty()) {
        faults.push_back(Tr("таблица FAP: нет строк"));
        return;
    }
    for (std::size_t i = 0; i < table.triplets.size(); ++i) {
        const FapTriplet& t = table.triplets[i];
        const std::string row = Tr("таблица FAP, строка ") + std::to_string(i + 1) + ": ";
        if (!std::isfinite(t.frequency) || !std::isfinite(t.amplitude) ||
            !std::isfinite(t.phase)) {
            faults.push_back(row + Tr("не конечное число"));
            return;
        }
        if (t.frequency <= 0.0) {
            faults.push_back(row + Tr("частота не положительна"));
            return;
        }
        if (i > 0 && t.frequency <= table.triplets[i - 1].frequency) {
            faults.push_back(row + Tr("частоты не возрастают строго"));
            return;
        }
    }
}

}  // namespace

std::vector<std::string> CheckResponse(const Response& response) {
    std::vector<std::string> faults;
    if (const auto* pz = std::get_if<PoleZeroResponse>(&response))
        CheckPoleZero(*pz, faults);
    else
        CheckTable(std::get<FapTable>(response), faults);
    return faults;
}

std::vector<std::string> CheckSacListing(std::string_view text) {
    const std::size_t poles = text.find("POLES");
    if (poles == std::string_view::npos) return {};
    std::string_view rest = text.substr(poles + 5);
    std::size_t end = rest.find('\n');
    const long declared = std::strtol(std::string(rest.substr(0, end)).c_str(), nullptr, 10);
    long listed = 0;
    while (end != std::string_view::npos && listed < declared) {
        rest.remove_prefix(end + 1);
        end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (line.find("CONSTANT") != std::string_view::npos) break;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos && end == std::string_view::npos)
            break;  // the text's last line end
        ++listed;
    }
    if (listed >= declared) return {};
    return {"POLES: " + Tr("перечислено ") + std::to_string(listed) + Tr(" из ") +
            std::to_string(declared)};
}

std::vector<std::string> CheckResponseWithText(const Response& response, std::string_view text) {
    std::vector<std::string> faults =
        IsPoleZero(response) ? CheckSacListing(text) : std::vector<std::string>{};
    for (std::string& f : CheckResponse(response)) faults.push_back(std::move(f));
    return faults;
}

std::string CheckSens(double sens) {
    if (std::isfinite(sens) && sens != 0.0) return {};
    return std::string("SENS: ") + Tr("не конечное число или ноль (проверьте CALIB)");
}

std::string ResponseFaultsText(std::string_view fileName, std::size_t block,
                               const std::vector<std::string>& faults) {
    std::string out = Tr("Отклик не может быть верным");
    if (!fileName.empty() || block > 0) {
        out += " (";
        out += fileName;
        if (block > 0) out += (fileName.empty() ? Tr("блок ") : Tr(", блок ")) + std::to_string(block);
        out += ")";
    }
    out += ": ";
    for (std::size_t i = 0; i < faults.size(); ++i) out += (i ? "; " : "") + faults[i];
    return out;
}

std::string EpochFault(const ChannelEpoch& epoch, double sens) {
    const Interval& t = epoch.interval;
    if (!IsRealTimestamp(t.start)) return UnreadableTimeText("STARTDATE", FormatTimestamp(t.start));
    if (t.end && !IsRealTimestamp(*t.end))
        return UnreadableTimeText("ENDDATE", FormatTimestamp(*t.end));
    std::vector<std::string> faults = CheckResponseWithText(epoch.response, epoch.text);
    if (std::string s = CheckSens(sens); !s.empty()) faults.push_back(std::move(s));
    return faults.empty() ? std::string() : ResponseFaultsText({}, 0, faults);
}

}  // namespace veskarin
