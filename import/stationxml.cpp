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
#include "formats/text_encoding.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "import/data_centre_files.h"
#include "import/file_loader.h"
#include "import/format_registry.h"
#include "model/sac_serial.h"

namespace veskarin {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// pugixml writes string ends into the buffer and keeps text inside elements as their value
// (no node of its own), which halves the node tree of a response file.  Its DOCTYPE becomes a
// node so that it can be refused; entities are never expanded by pugixml in any case.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_embed_pcdata | pugi::parse_doctype;

std::string_view Trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    std::size_t from = s.find_first_not_of(blanks);
    if (from == std::string_view::npos) return {};
    return s.substr(from, s.find_last_not_of(blanks) - from + 1);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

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

    bool Is(pugi::xml_node node, std::string_view local) const {
        std::string_view name = node.name();
        return name.size() == m_prefix.size() + local.size() && name.starts_with(m_prefix) &&
               name.substr(m_prefix.size()) == local;
    }

    pugi::xml_node Child(pugi::xml_node node, std::string_view local) const {
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (Is(c, local)) return c;
        }
        return {};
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

// What a non-ground-motion input is, for the reason; the units data centres put on
// pressure, electrical, state-of-health and other channels.
struct OtherUnit {
    std::string_view name;
    std::string_view what;
};
constexpr std::array kOtherUnits = {
    OtherUnit{"PA", TrNoop("давление")},
    OtherUnit{"HPA", TrNoop("давление")},
    OtherUnit{"KPA", TrNoop("давление")},
    OtherUnit{"MBAR", TrNoop("давление")},
    OtherUnit{"BAR", TrNoop("давление")},
    OtherUnit{"V", TrNoop("напряжение")},
    OtherUnit{"VOLTS", TrNoop("напряжение")},
    OtherUnit{"MV", TrNoop("напряжение")},
    OtherUnit{"A", TrNoop("ток")},
    OtherUnit{"MA", TrNoop("ток")},
    OtherUnit{"COUNTS", TrNoop("отсчёты")},
    OtherUnit{"COUNT", TrNoop("отсчёты")},
    OtherUnit{"C", TrNoop("температура")},
    OtherUnit{"DEGC", TrNoop("температура")},
    OtherUnit{"K", TrNoop("температура")},
    OtherUnit{"RAD", TrNoop("наклон")},
    OtherUnit{"RAD/S", TrNoop("вращение")},
    OtherUnit{"RAD/S**2", TrNoop("вращение")},
    OtherUnit{"M/M", TrNoop("деформация")},
    OtherUnit{"%", TrNoop("относительная величина")},
    OtherUnit{"PERCENT", TrNoop("относительная величина")},
    OtherUnit{"T", TrNoop("магнитное поле")},
    OtherUnit{"NT", TrNoop("магнитное поле")},
    OtherUnit{"M/S/S/S", TrNoop("рывок")},
    OtherUnit{"W/M**2", TrNoop("поток энергии")},
};

std::string UnitReason(std::string_view unit) {
    std::string upper = UpperTrimmed(unit);
    for (const OtherUnit& other : kOtherUnits) {
        if (upper == other.name) {
            return Tr("вход «") + std::string(Trim(unit)) + Tr("» (") + Tr(other.what) +
                   Tr(") — не смещение, скорость или ускорение грунта");
        }
    }
    return Tr("неизвестная единица входа «") + std::string(Trim(unit)) + Tr("»");
}

// Numbers in the conversion notes, with the fifteen significant digits of the body
// (WriteSacBody): they keep every value of the file (which gives at most seven or eight) and
// the 2 pi products to far better than 1e-12.
std::string Number(double value) { return FormatNumber("%.15g", value); }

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

// Whether a word the reader of the SAC body looks for stands in the text's header too (in a
// code, or in the name of the input unit after its first word): the body, written last, holds
// each word once and numbers only after it.
bool HeaderHoldsBodyWord(std::string_view text) {
    for (std::string_view word : {"ZEROS", "POLES", "CONSTANT"})
        if (text.find(word) != text.rfind(word)) return true;
    return false;
}

// The pole-zero response of an epoch in the convention of the IRIS SACPZ service and its SAC
// text, or the refusal that says why it has none.  Every number is held as its text gives it
// back, so that the epoch read here and the row stored from its text have the same curve.
void ConvertResponse(const Names& names, pugi::xml_node response, ChannelEpoch& epoch) {
    pugi::xml_node sensitivity = names.Child(response, "InstrumentSensitivity");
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
    std::optional<double> a0 = !names.Child(paz, "NormalizationFactor")
                                   ? std::optional<double>(1.0)
                                   : ReadDouble(a0Text);
    if (!a0 || *a0 == 0.0) {
        epoch.refusal =
            Tr("неправильное число «") + std::string(a0Text) + Tr("» в NormalizationFactor");
        return;
    }
    Roots zeros, poles;
    epoch.refusal = ReadRoots(names, paz, "Zero", zeros);
    if (epoch.refusal.empty()) epoch.refusal = ReadRoots(names, paz, "Pole", poles);
    if (!epoch.refusal.empty()) return;

    double scale = 1.0, a0Value = *a0;
    if (hertz) {
        // s = 2 pi s_Hz: every root scales by 2 pi, and A0 by 2 pi per pole less one per zero
        scale = kTwoPi;
        a0Value *=
            std::pow(kTwoPi, static_cast<double>(poles.size()) - static_cast<double>(zeros.size()));
    }
    PoleZeroResponse pz;
    pz.inputUnits = std::string(unit);
    pz.a0 = ValueAtFrequency{
        a0Value, ReadDouble(names.Text(paz, "NormalizationFrequency")).value_or(0.0)};
    pz.sensitivity = ValueAtFrequency{
        *sensitivityValue, ReadDouble(names.Text(sensitivity, "Frequency")).value_or(0.0)};
    // counts per unit of input, brought to counts per metre of displacement: the input's
    // time derivatives become zeros at the origin, a prefixed unit a factor
    pz.constant = AsWrittenInSacText(a0Value * *sensitivityValue * motion->factor);

    // what was done to the file's numbers, said where the operator sees the text
    std::string input = "StationXML, input " + std::string(unit);
    if (motion->originZeros > 0)
        input += ": +" + std::to_string(motion->originZeros) + " zero(s) at 0 0";
    if (motion->factor != 1.0) input += ", constant * " + Number(motion->factor);
    pz.conversions = {input};
    if (hertz) {
        pz.conversions.push_back(
            "LAPLACE (HERTZ): poles and zeros * 2 pi, A0 * (2 pi)^" +
            std::to_string(static_cast<long>(poles.size()) - static_cast<long>(zeros.size())));
    }
    pz.conversions.push_back("CONSTANT = A0 " + std::string(a0Text.empty() ? "1" : a0Text) +
                             " * sensitivity " + std::string(sensitivityText));
    auto root = [scale](std::pair<double, double> z) {
        return Complex{AsWrittenInSacText(z.first * scale), AsWrittenInSacText(z.second * scale)};
    };
    pz.zeros.assign(static_cast<std::size_t>(motion->originZeros), Complex{});
    for (const auto& z : zeros) pz.zeros.push_back(root(z));
    for (const auto& p : poles) pz.poles.push_back(root(p));
    pz.declaredZeroCount = static_cast<int>(std::min<std::size_t>(pz.zeros.size(), kMaxDeclaredCount));
    pz.declaredPoleCount = static_cast<int>(std::min<std::size_t>(pz.poles.size(), kMaxDeclaredCount));
    epoch.text = WriteSacText(epoch.id, epoch.interval, pz);
    if (HeaderHoldsBodyWord(epoch.text)) {
        // The text's numbers are read from the first "ZEROS", "POLES" and "CONSTANT" on: a
        // header line that holds one (a station named ZEROS) makes the text read otherwise,
        // and every reader of the stored row reads it so.  The epoch holds what they read.
        PoleZeroResponse read;
        ReadSacText(epoch.text, read);
        pz.zeros = std::move(read.zeros);
        pz.poles = std::move(read.poles);
        pz.declaredZeroCount = read.declaredZeroCount;
        pz.declaredPoleCount = read.declaredPoleCount;
        pz.constant = read.constant;
    }
    epoch.response = std::move(pz);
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
    ConvertResponse(names, response, epoch);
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
    StationXmlRead r;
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
                pugi::xml_node response = names.Child(channel, "Response");
                if (response)
                    r.epochs.push_back(
                        ReadEpoch(names, networkCode, stationCode, channel, response));
            }
        }
    }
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
    StationXmlRead read = ReadStationXmlFile(path);
    ResponseFile file;
    file.fileName = FileNameOf(path);
    file.layout = LAYOUT_ASTERISK;
    if (read.status != STATIONXML_OK) {
        file.status = read.message == kCannotReadFileText ? LOAD_CANNOT_READ : LOAD_INVALID;
        file.message = std::move(read.message);
        return file;
    }
    file.status = LOAD_OK;
    for (ChannelEpoch& e : read.epochs) {
        if (e.text.size() > kMaxResponseText) {
            e.text.clear();
            e.response = PoleZeroResponse{};
            e.refusal = Tr("текст отклика длиннее 131071 символа");
        }
        std::string reason = e.refusal;
        if (!e.refusal.empty())
            e.refusal = Tr("Эпоха канала не записывается в базу: ") + e.refusal;
        file.blocks.push_back(BlockOfEpoch(std::move(e)));
        file.blocks.back().reason = std::move(reason);
    }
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
        return Failure(STATIONXML_CANNOT_READ, Tr("Файл StationXML слишком велик: больше 1 ГБ"));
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
