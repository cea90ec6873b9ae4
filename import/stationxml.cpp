#include "import/stationxml.h"

#include <pugixml.hpp>

#include <sys/stat.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <numbers>

#include "formats/c_format.h"
#include "formats/parallel_for.h"
#include "formats/text_encoding.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "import/data_centre_files.h"
#include "import/file_loader.h"
#include "import/format_registry.h"
#include "import/sacpz_convention.h"
#include "model/sac_serial.h"

namespace veskarin {

namespace {

// pugixml writes string ends into the buffer and keeps text inside elements as their value
// (no node of its own), which halves the node tree of a response file.  Its DOCTYPE becomes a
// node so that it can be refused; entities are never expanded by pugixml in any case.
// Epochs are handed to the reading threads this many at a time.
constexpr std::size_t kEpochsAPiece = 32;

constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_embed_pcdata | pugi::parse_doctype;

std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    std::size_t from = s.find_first_not_of(blanks);
    if (from == std::string_view::npos) return {};
    return s.substr(from, s.find_last_not_of(blanks) - from + 1);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether text in capitals is upper (which is in capitals already).
bool SameUpper(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Upper(text[i]) != upper[i]) return false;
    return true;
}

std::string UpperTrimmed(std::string_view s) {
    std::string out(Trim(s));
    for (char& c : out) c = Upper(c);
    return out;
}

// A number as StationXML writes it (xs:double): blanks around it, an optional sign, decimal
// or exponent form.  None for anything else, and for infinities and undefined values.
std::optional<double> ReadDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Element names of the document carry the root's namespace prefix ("" with a default
// namespace, "random:" in a file that binds the StationXML namespace to a prefix).
class Names {
public:
    explicit Names(std::string_view prefix) : m_prefix(prefix) {}

    // Compared character by character, without measuring the name first: most names are
    // told apart by their first characters.
    bool Is(pugi::xml_node node, std::string_view local) const {
        return IsName(node.name(), local);
    }

    bool IsName(const char* name, std::string_view local) const {
        for (char c : m_prefix)
            if (*name++ != c) return false;
        for (char c : local)
            if (*name++ != c) return false;
        return *name == '\0';
    }

    pugi::xml_node Child(pugi::xml_node node, std::string_view local) const {
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (Is(c, local)) return c;
        }
        return {};
    }

    // The first child of node of each of locals (none where no child has the name), found in
    // one pass over the children.
    template <std::size_t N>
    std::array<pugi::xml_node, N> Children(pugi::xml_node node,
                                           const std::array<std::string_view, N>& locals) const {
        std::array<pugi::xml_node, N> found{};
        std::size_t left = N;
        for (pugi::xml_node c = node.first_child(); c && left > 0; c = c.next_sibling()) {
            const char* name = c.name();
            for (std::size_t i = 0; i < N; ++i) {
                if (!found[i] && IsName(name, locals[i])) {
                    found[i] = c;
                    --left;
                    break;
                }
            }
        }
        return found;
    }

    // The trimmed text of node's child local, empty when there is none.
    std::string_view Text(pugi::xml_node node, std::string_view local) const {
        return Trim(Child(node, local).child_value());
    }

private:
    std::string_view m_prefix;
};

using Roots = std::vector<std::pair<double, double>>;  // real, imaginary parts

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

// Reads the pairs of the Zero or Pole children of a PolesZeros stage; an empty reason on
// success.
std::string ReadRoots(const Names& names, pugi::xml_node paz, std::string_view local, Roots& out) {
    for (pugi::xml_node c = paz.first_child(); c; c = c.next_sibling()) {
        if (!names.Is(c, local)) continue;
        std::string_view re = names.Text(c, "Real"), im = names.Text(c, "Imaginary");
        std::optional<double> r = ReadDouble(re), i = ReadDouble(im);
        if (!r || !i) {
            return Tr("неправильное число «") + std::string(r ? im : re) + Tr("» в ") +
                   std::string(local);
        }
        out.emplace_back(*r, *i);
    }
    return {};
}

// Every Stage of a Response in order, as the complete response and the check take them.
std::vector<ResponseStage> ReadStages(const Names& names, pugi::xml_node response) {
    std::vector<ResponseStage> stages;
    auto number = [](std::string_view text) { return ReadDouble(text).value_or(0.0); };
    // a count or number beyond any real one is no number at all
    auto integer = [&](std::string_view text) {
        const double v = number(text);
        return v >= -1e9 && v <= 1e9 ? static_cast<int>(v) : 0;
    };
    auto units = [&](pugi::xml_node input, pugi::xml_node output, ResponseStage& s) {
        s.inputUnits = std::string(names.Text(input, "Name"));
        s.outputUnits = std::string(names.Text(output, "Name"));
    };
    auto text = [](pugi::xml_node node) { return Trim(node.child_value()); };
    // the children named local, counted so that their values are kept without regrowing
    auto count = [&](pugi::xml_node parent, std::string_view local) {
        std::size_t n = 0;
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
            n += names.Is(c, local) ? 1 : 0;
        return n;
    };
    auto values = [&](pugi::xml_node filter, std::string_view local) {
        std::vector<double> out;
        out.reserve(count(filter, local));
        for (pugi::xml_node c = filter.first_child(); c; c = c.next_sibling())
            if (names.Is(c, local)) out.push_back(number(c.child_value()));
        return out;
    };
    auto roots = [&](pugi::xml_node filter, std::string_view local) {
        std::vector<Complex> out;
        out.reserve(count(filter, local));
        for (pugi::xml_node c = filter.first_child(); c; c = c.next_sibling())
            if (names.Is(c, local))
                out.push_back({number(names.Text(c, "Real")), number(names.Text(c, "Imaginary"))});
        return out;
    };
    // "LAPLACE (HERTZ)", "ANALOG (RADIANS/SECOND)", ...; anything else is digital
    auto domain = [](std::string_view type, std::string_view analogue) {
        const std::string_view t = Trim(type);
        auto is = [&](std::string_view unit) {
            return t.size() == analogue.size() + unit.size() &&
                   SameUpper(t.substr(0, analogue.size()), analogue) &&
                   SameUpper(t.substr(analogue.size()), unit);
        };
        if (is(" (HERTZ)")) return StageDomain::LaplaceHertz;
        if (is(" (RADIANS/SECOND)")) return StageDomain::LaplaceRadians;
        return StageDomain::Digital;
    };
    stages.reserve(count(response, "Stage"));
    for (pugi::xml_node node = response.first_child(); node; node = node.next_sibling()) {
        if (!names.Is(node, "Stage")) continue;
        ResponseStage s;
        // the filter's units and its one or three fields of its own, in one pass
        auto open = [&](pugi::xml_node filter, const char* kind, StageFilter type,
                        const std::array<std::string_view, 3>& own) {
            s.kind = kind;
            s.filter = type;
            const auto f =
                names.Children(filter, std::array<std::string_view, 5>{"InputUnits", "OutputUnits",
                                                                       own[0], own[1], own[2]});
            units(f[0], f[1], s);
            return std::array<pugi::xml_node, 3>{f[2], f[3], f[4]};
        };
        s.number = integer(node.attribute("number").value());
        s.kind = "Gain";
        const auto parts = names.Children(
            node,
            std::array<std::string_view, 7>{"PolesZeros", "Coefficients", "FIR", "ResponseList",
                                            "Polynomial", "Decimation", "StageGain"});
        if (pugi::xml_node paz = parts[0]) {
            const auto own =
                open(paz, "PolesZeros", StageFilter::PoleZero,
                     {"PzTransferFunctionType", "NormalizationFactor", "NormalizationFrequency"});
            s.domain = domain(text(own[0]), "LAPLACE");
            s.normalization = own[1] ? number(text(own[1])) : 1.0;
            s.normalizationFrequency = number(text(own[2]));
            s.zeros = roots(paz, "Zero");
            s.poles = roots(paz, "Pole");
        } else if (pugi::xml_node cf = parts[1]) {
            const auto own = open(cf, "Coefficients", StageFilter::Coefficients,
                                  {"CfTransferFunctionType", "", ""});
            s.domain = domain(text(own[0]), "ANALOG");
            s.numerators = values(cf, "Numerator");
            s.denominators = values(cf, "Denominator");
        } else if (pugi::xml_node fir = parts[2]) {
            const auto own = open(fir, "FIR", StageFilter::Fir, {"Symmetry", "", ""});
            const std::string symmetry = UpperTrimmed(text(own[0]));
            s.symmetry = symmetry == "ODD"    ? FirSymmetry::Odd
                         : symmetry == "EVEN" ? FirSymmetry::Even
                                              : FirSymmetry::None;
            s.numerators = values(fir, "NumeratorCoefficient");
        } else if (pugi::xml_node list = parts[3]) {
            open(list, "ResponseList", StageFilter::ResponseList, {"", "", ""});
        } else if (pugi::xml_node poly = parts[4]) {
            open(poly, "Polynomial", StageFilter::Polynomial, {"", "", ""});
        }
        if (pugi::xml_node d = parts[5]) {
            const auto f =
                names.Children(d, std::array<std::string_view, 5>{"InputSampleRate", "Factor",
                                                                  "Offset", "Delay", "Correction"});
            s.decimation = Decimation{.inputRate = number(text(f[0])),
                                      .factor = integer(text(f[1])),
                                      .offset = integer(text(f[2])),
                                      .delay = number(text(f[3])),
                                      .correction = number(text(f[4]))};
        }
        if (pugi::xml_node g = parts[6]) {
            const auto f = names.Children(g, std::array<std::string_view, 2>{"Value", "Frequency"});
            s.hasGain = true;
            s.gain = number(text(f[0]));
            s.gainFrequency = number(text(f[1]));
        }
        stages.push_back(std::move(s));
    }
    return stages;
}

// The pole-zero response of an epoch in the convention of the IRIS SACPZ service and its SAC
// text, or the refusal that says why it has none.  Every number is held as its text gives it
// back, so that the epoch read here and the row stored from its text have the same curve.
void ConvertResponse(const Names& names, pugi::xml_node channel, pugi::xml_node response,
                     ChannelEpoch& epoch) {
    pugi::xml_node sensitivity = names.Child(response, "InstrumentSensitivity");
    // the chain, kept also where the epoch is not stored, with what the check asks of the
    // channel
    PoleZeroResponse chain;
    chain.stages = ReadStages(names, response);
    chain.sampleRate = ReadDouble(names.Text(channel, "SampleRate")).value_or(0.0);
    for (pugi::xml_node c = channel.first_child(); c; c = c.next_sibling())
        if (names.Is(c, "Type")) chain.channelTypes.push_back(UpperTrimmed(c.child_value()));
    chain.instrumentPolynomial = static_cast<bool>(names.Child(response, "InstrumentPolynomial"));
    if (std::optional<double> value = ReadDouble(names.Text(sensitivity, "Value")))
        chain.sensitivity = ValueAtFrequency{
            *value, ReadDouble(names.Text(sensitivity, "Frequency")).value_or(0.0)};
    chain.inputUnits = std::string(names.Text(names.Child(sensitivity, "InputUnits"), "Name"));
    epoch.response = std::move(chain);
    pugi::xml_node paz;
    for (pugi::xml_node stage = response.first_child(); stage && !paz;
         stage = stage.next_sibling()) {
        if (names.Is(stage, "Stage")) paz = names.Child(stage, "PolesZeros");
    }

    std::string_view unit = names.Text(names.Child(sensitivity, "InputUnits"), "Name");
    if (unit.empty()) unit = names.Text(names.Child(paz, "InputUnits"), "Name");
    std::optional<UnitConversion> motion = InputUnitConversion(unit);
    if (!unit.empty() && !motion) {
        epoch.refusal = UnitReason(unit);
        return;
    }
    if (!paz) {
        epoch.refusal = Tr("нет звена PolesZeros");
        return;
    }
    if (!motion) {
        epoch.refusal = Tr("не указана единица входа");
        return;
    }
    std::string type = UpperTrimmed(names.Text(paz, "PzTransferFunctionType"));
    bool hertz = type == "LAPLACE (HERTZ)";
    if (!hertz && type != "LAPLACE (RADIANS/SECOND)") {
        epoch.refusal = Tr("звено PolesZeros типа «") +
                        std::string(names.Text(paz, "PzTransferFunctionType")) +
                        Tr("», а не LAPLACE");
        return;
    }
    std::string_view sensitivityText = names.Text(sensitivity, "Value");
    std::optional<double> sensitivityValue = ReadDouble(sensitivityText);
    if (!sensitivity || sensitivityText.empty()) {
        epoch.refusal = Tr("нет общей чувствительности (InstrumentSensitivity)");
        return;
    }
    if (!sensitivityValue || *sensitivityValue == 0.0) {
        epoch.refusal =
            Tr("неправильная чувствительность «") + std::string(sensitivityText) + Tr("»");
        return;
    }
    // NormalizationFactor may be left out; the schema's default is 1.  One that is given is
    // a number, and a zero factor would make a curve of zeros.
    std::string_view a0Text = names.Text(paz, "NormalizationFactor");
    std::optional<double> a0 =
        !names.Child(paz, "NormalizationFactor") ? std::optional<double>(1.0) : ReadDouble(a0Text);
    if (!a0 || *a0 == 0.0) {
        epoch.refusal =
            Tr("неправильное число «") + std::string(a0Text) + Tr("» в NormalizationFactor");
        return;
    }
    Roots zeros, poles;
    epoch.refusal = ReadRoots(names, paz, "Zero", zeros);
    if (epoch.refusal.empty()) epoch.refusal = ReadRoots(names, paz, "Pole", poles);
    if (!epoch.refusal.empty()) return;

    auto complexes = [](const Roots& roots) {
        std::vector<Complex> out;
        out.reserve(roots.size());
        for (const auto& [re, im] : roots) out.push_back(Complex{re, im});
        return out;
    };
    const std::vector<Complex> zeroValues = complexes(zeros), poleValues = complexes(poles);
    ConvertSacStage(
        SacStageSource{
            .format = "StationXML",
            .unit = unit,
            .motion = *motion,
            .hertz = hertz,
            .a0 = *a0,
            .a0Text = a0Text,
            .a0Frequency = ReadDouble(names.Text(paz, "NormalizationFrequency")).value_or(0.0),
            .sensitivity = *sensitivityValue,
            .sensitivityText = sensitivityText,
            .sensitivityFrequency = ReadDouble(names.Text(sensitivity, "Frequency")).value_or(0.0),
            .zeros = zeroValues,
            .poles = poleValues},
        epoch);
}

// The codes and interval of one channel epoch, then its response.
ChannelEpoch ReadEpoch(const Names& names, std::string_view network, std::string_view station,
                       pugi::xml_node channel, pugi::xml_node response) {
    ChannelEpoch epoch;
    epoch.id.network = network;
    epoch.id.station = station;
    epoch.id.channel = Trim(channel.attribute("code").value());
    epoch.id.location = Trim(channel.attribute("locationCode").value());
    std::string_view startText = Trim(channel.attribute("startDate").value());
    std::string_view endText = Trim(channel.attribute("endDate").value());
    std::optional<SQL_TIMESTAMP_STRUCT> start = ParseStationXmlTime(startText);
    std::optional<SQL_TIMESTAMP_STRUCT> end;
    if (!endText.empty()) end = ParseStationXmlTime(endText);
    if (!start) {
        epoch.refusal = startText.empty()
                            ? Tr("нет даты начала (startDate)")
                            : Tr("неправильная дата начала «") + std::string(startText) + Tr("»");
        return epoch;
    }
    epoch.interval.start = *start;
    if (!endText.empty() && !end) {
        epoch.refusal = Tr("неправильная дата конца «") + std::string(endText) + Tr("»");
        return epoch;
    }
    if (end && !IsOpenEnded(*end)) epoch.interval.end = end;
    ConvertResponse(names, channel, response, epoch);
    return epoch;
}

std::string_view ParseStatusText(pugi::xml_parse_status status) {
    switch (status) {
    case pugi::status_out_of_memory: return TrNoop("недостаточно памяти");
    case pugi::status_unrecognized_tag: return TrNoop("неизвестная конструкция разметки");
    case pugi::status_bad_pi: return TrNoop("неправильная инструкция обработки");
    case pugi::status_bad_comment: return TrNoop("неправильный комментарий");
    case pugi::status_bad_cdata: return TrNoop("неправильный раздел CDATA");
    case pugi::status_bad_doctype: return TrNoop("неправильное объявление DOCTYPE");
    case pugi::status_bad_pcdata: return TrNoop("неправильный текст");
    case pugi::status_bad_start_element: return TrNoop("неправильный открывающий тег");
    case pugi::status_bad_attribute: return TrNoop("неправильный атрибут");
    case pugi::status_bad_end_element: return TrNoop("неправильный закрывающий тег");
    case pugi::status_end_element_mismatch:
        return TrNoop("теги не закрыты или не совпадают (файл обрезан?)");
    case pugi::status_no_document_element: return TrNoop("нет корневого элемента");
    default: return TrNoop("ошибка разбора XML");
    }
}

StationXmlRead Failure(StationXmlStatus status, std::string message) {
    StationXmlRead r;
    r.status = status;
    r.message = std::move(message);
    return r;
}

StationXmlRead ReadDocument(const pugi::xml_document& doc) {
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_doctype) {
            return Failure(
                STATIONXML_DOCTYPE,
                Tr("Файл содержит объявление DOCTYPE, которого в StationXML не бывает: файл не читается"));
        }
    }
    pugi::xml_node root = doc.document_element();
    std::string_view rootName = root.name();
    std::size_t colon = rootName.find(':');
    std::string_view prefix =
        colon == std::string_view::npos ? std::string_view{} : rootName.substr(0, colon + 1);
    if (rootName.substr(prefix.size()) != "FDSNStationXML") {
        return Failure(STATIONXML_NOT_STATIONXML,
                       Tr("Файл не является документом FDSN StationXML: корневой элемент «") +
                           std::string(rootName) + Tr("»"));
    }
    Names names(prefix);
    // The epochs in the document's order, then each read on its own (on several threads: the
    // tree is only read, and an epoch's reading touches nothing of another's).
    struct EpochNodes {
        std::string_view network, station;
        pugi::xml_node channel, response;
    };
    std::vector<EpochNodes> found;
    for (pugi::xml_node network = root.first_child(); network; network = network.next_sibling()) {
        if (!names.Is(network, "Network")) continue;
        std::string_view networkCode = Trim(network.attribute("code").value());
        for (pugi::xml_node station = network.first_child(); station;
             station = station.next_sibling()) {
            if (!names.Is(station, "Station")) continue;
            std::string_view stationCode = Trim(station.attribute("code").value());
            for (pugi::xml_node channel = station.first_child(); channel;
                 channel = channel.next_sibling()) {
                if (!names.Is(channel, "Channel")) continue;
                if (pugi::xml_node response = names.Child(channel, "Response"))
                    found.push_back({networkCode, stationCode, channel, response});
            }
        }
    }
    StationXmlRead r;
    r.epochs.resize(found.size());
    ParallelFor(found.size(), kEpochsAPiece, [&](std::size_t i) {
        const EpochNodes& e = found[i];
        r.epochs[i] = ReadEpoch(names, e.network, e.station, e.channel, e.response);
    });
    if (r.epochs.empty()) {
        return Failure(
            STATIONXML_NO_RESPONSES,
            Tr("В файле StationXML нет ни одного отклика (Response): нужен файл уровня response"));
    }
    r.status = STATIONXML_OK;
    return r;
}

}  // namespace

std::optional<SQL_TIMESTAMP_STRUCT> ParseStationXmlTime(std::string_view text) {
    text = Trim(text);
    std::size_t pos = 0;
    auto digits = [&](std::size_t count, int& value) {
        if (pos + count > text.size()) return false;
        value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            char c = text[pos + i];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        pos += count;
        return true;
    };
    auto expect = [&](char c) {
        if (pos >= text.size() || text[pos] != c) return false;
        ++pos;
        return true;
    };
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!digits(4, year) || !expect('-') || !digits(2, month) || !expect('-') || !digits(2, day))
        return std::nullopt;
    if (pos < text.size() && text[pos] == 'T') {
        ++pos;
        if (!digits(2, hour) || !expect(':') || !digits(2, minute)) return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!digits(2, second)) return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                std::size_t from = pos;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
                if (pos == from) return std::nullopt;
            }
        }
    }
    // the zone is dropped: the program keeps wall-clock times as the file states them
    if (pos < text.size()) {
        int zoneHour, zoneMinute;
        if (text[pos] == 'Z') {
            ++pos;
        } else if (text[pos] == '+' || text[pos] == '-') {
            ++pos;
            if (!digits(2, zoneHour) || !expect(':') || !digits(2, zoneMinute)) return std::nullopt;
        }
    }
    if (pos != text.size()) return std::nullopt;
    if (year < 1 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    return MakeTimestamp(year, month, day, hour, minute, second);
}

bool LooksLikeStationXml(std::string_view head) {
    head = head.substr(0, 4096);
    // A UTF-16 document is looked at as the UTF-8 it is read as.
    std::string converted;
    if (const Utf16Order order = Utf16OrderOf(head); order != Utf16Order::None) {
        converted = Utf16ToUtf8(head, order);
        head = converted;
    }
    if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
    head = Trim(head);
    return head.starts_with("<") && (head.find("<FDSNStationXML") != std::string_view::npos ||
                                     head.find(":FDSNStationXML") != std::string_view::npos);
}

StationXmlRead ReadStationXmlBuffer(char* bytes, std::size_t size) {
    // A UTF-16 document (its byte order mark or declaration says so) is read as UTF-8.
    if (const Utf16Order order = Utf16OrderOf(std::string_view(bytes, size));
        order != Utf16Order::None) {
        std::string utf8 = Utf16ToUtf8(std::string_view(bytes, size), order);
        return ReadStationXmlBuffer(utf8.data(), utf8.size());
    }
    pugi::xml_document doc;
    // StationXML is UTF-8; the bytes are taken as they are, without a converted copy
    pugi::xml_parse_result parsed =
        doc.load_buffer_inplace(bytes, size, kParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        if (parsed.status == pugi::status_out_of_memory) {
            return Failure(STATIONXML_CANNOT_READ,
                           Tr("Недостаточно памяти для чтения файла StationXML"));
        }
        return Failure(STATIONXML_MALFORMED, Tr("Файл StationXML повреждён или обрезан: ") +
                                                 Tr(ParseStatusText(parsed.status)) +
                                                 Tr(" (байт ") + std::to_string(parsed.offset) +
                                                 ")");
    }
    return ReadDocument(doc);
}

StationXmlRead ReadStationXmlText(std::string_view text) {
    std::string copy(text);
    return ReadStationXmlBuffer(copy.data(), copy.size());
}

ResponseFile StationXmlResponseFile(const std::string& path) {
    return StationXmlResponseOfRead(ReadStationXmlFile(path), FileNameOf(path));
}

ResponseFile StationXmlResponseOfRead(StationXmlRead read, std::string name) {
    ResponseFile file;
    file.fileName = std::move(name);
    file.layout = LAYOUT_ASTERISK;
    if (read.status != STATIONXML_OK) {
        file.status = read.message == kCannotReadFileText ? LOAD_CANNOT_READ : LOAD_INVALID;
        file.message = std::move(read.message);
        return file;
    }
    file.status = LOAD_OK;
    AppendEpochBlocks(read.epochs, file);
    return file;
}

StationXmlRead ReadStationXmlFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    struct stat info {};
    if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
        return Failure(STATIONXML_CANNOT_READ, std::string(kCannotReadFileText));
    }
    auto size = static_cast<std::size_t>(info.st_size);
    if (size > kMaxStationXmlBytes) {
        return Failure(STATIONXML_CANNOT_READ, Tr(kStationXmlTooLargeText));
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 1]);
    if (!buffer)
        return Failure(STATIONXML_CANNOT_READ,
                       Tr("Недостаточно памяти для чтения файла StationXML"));
    if (std::fread(buffer.get(), 1, size, file.get()) != size) {
        return Failure(STATIONXML_CANNOT_READ, std::string(kCannotReadFileText));
    }
    return ReadStationXmlBuffer(buffer.get(), size);
}

namespace {

ResponseFile ReadStationXmlPath(const std::string& path) { return StationXmlResponseFile(path); }

}  // namespace

extern const InputFormat kStationXmlFormat{.name = "FDSN StationXML",
                                           .filter = "StationXML (*.xml)|*.xml",
                                           .sniffHead = LooksLikeStationXml,
                                           .readPath = ReadStationXmlPath};

}  // namespace veskarin
