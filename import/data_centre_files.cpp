/*
 * Turns SAC pole-zero files with upper-case data-centre headers and GSE2 calibration files into
 * response blocks. Each reader gathers header texts in an Epoch and numbers in PoleZeroLists, then
 * passes both to MakeBlock, which parses the times, converts the input unit to metres and composes
 * the panel text. The response is then read back from that text, so the two come from one source.
 * A problem with an epoch is kept as its refusal and does not stop the rest of the file. The two
 * InputFormat constants at the end pair a recognising test with its reader.
 */
#include "import/data_centre_files.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "formats/number_reading.h"
#include "formats/sac_text.h"
#include "formats/timestamp.h"
#include "formats/translate.h"
#include "import/format_registry.h"
#include "model/sac_serial.h"

namespace veskarin {

namespace {

// Returns a view into the caller's text, so that text must outlive it. The casts matter because
// isspace is undefined for a negative char.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The words are views into the line and last only as long as its storage; a blank line gives an
// empty list.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Shortest text that reads back to the same double.
std::string ShortestNumber(double v) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room. Large round values come out in exponent form, 1e9 as "1e+09".
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// ---- times ------------------------------------------------------------------------------------

int MonthLength(int year, int month) {
    const int lengths[12] = {31, IsLeapYear(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30,
                             31};
    // The month must already be known to lie in 1 to 12, because it indexes the array directly.
    return lengths[month - 1];
}

// A time as data centres write it: 2002-11-19T21:07:00, 2012-03-12T20:28:00.000000Z,
// 2003-03-12 00:00:00.0, 2000/ 6/19  0: 0 (year, month, day, then the clock), or
// 2005,032,10:20:30.0000 (year, day of year, clock).  The fraction of a second is dropped.
// None for an empty text or one that names no real time.
std::optional<SQL_TIMESTAMP_STRUCT> ParseDataCentreTime(std::string_view text) {
    text = Trim(text);
    std::vector<int> numbers;
    // The character right after the year tells the two layouts apart: a comma means that the
    // second number is a day of the year.
    char afterYear = 0;
    std::size_t i = 0;
    while (i < text.size() && numbers.size() < 6) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            // A dot ends the scan only after five numbers, the full count of the day-of-year
            // layout; before that it is a separator like any other. In 2005,032,10:20:30.0000 the
            // scan stops with 2005, 32, 10, 20, 30.
            if (text[i] == '.' && numbers.size() >= 5) break;  // the fraction of the seconds
            ++i;
            continue;
        }
        int v = 0;
        std::size_t digits = 0;
        // Nine digits at most keep the value within an int. A longer run is split into several
        // numbers, so 20021119210700 begins with 200211192 and fails the year check.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 9) {
            v = v * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        numbers.push_back(v);
        if (numbers.size() == 1 && i < text.size()) afterYear = text[i];
    }
    if (numbers.size() < 2 || numbers[0] < 1000 || numbers[0] > 9999) return std::nullopt;
    int year = numbers[0], month, day;
    std::size_t clock;
    if (afterYear == ',') {
        // For 2005,032 this looks up day 32 of 2005, which is 1 February; the clock then starts at
        // the third number instead of the fourth.
        const std::optional<MonthDay> md = DayOfYearToDate(year, numbers[1]);
        if (!md) return std::nullopt;
        month = md->month;
        day = md->day;
        clock = 2;
    } else {
        if (numbers.size() < 3) return std::nullopt;
        month = numbers[1];
        day = numbers[2];
        clock = 3;
    }
    // Clock parts that the text leaves out stay zero, so a bare date means midnight.
    int hms[3] = {0, 0, 0};
    for (std::size_t k = 0; k < 3 && clock + k < numbers.size(); ++k) hms[k] = numbers[clock + k];
    // The month test must come before MonthLength, which would otherwise read outside its array.
    // Second 60 is let through for leap seconds and stored as 59 below.
    if (month < 1 || month > 12 || day < 1 || day > MonthLength(year, month) || hms[0] > 23 ||
        hms[1] > 59 || hms[2] > 60)
        return std::nullopt;
    return MakeTimestamp(year, month, day, hms[0], hms[1], std::min(hms[2], 59));
}

// ---- the response of one block, as read ----------------------------------------------------

struct PoleZeroLists {
    // Roots stay as text so that the panel shows the file's own digits instead of a reformatted
    // double.
    std::vector<std::pair<std::string, std::string>> zeros, poles;  // the numbers as written
    int declaredZeros = 0;
    int declaredPoles = 0;
    std::string constant = "1";  // SAC's own default when a file has no CONSTANT
    // Exactly 1.0 tells PanelText to copy the constant as written; another value makes it write
    // the computed product.
    double constantFactor = 1.0;
};

// An absent optional means that no header line named the field, while an empty string means that a
// line named it without a value. ApplyNscl fills only the absent ones.
struct Epoch {
    std::optional<std::string> network, station, location, channel;
    std::optional<std::string> startText, endText;  // as the header writes them
    std::optional<std::string> inputUnit;
    std::vector<std::string> notes;  // the conversion, said in the header
    // The first problem found is kept, later ones do not replace it, and it becomes the epoch's
    // refusal.
    std::string notStorable;
};

}  // namespace

// Only the first word of the unit counts, in either case, so "nm/s - velocity" is read as NM/S and
// gives factor 1e9 and one origin zero. The factor is the number of units in a metre: a constant
// in counts per nanometre times 1e9 is in counts per metre.
std::optional<UnitConversion> InputUnitConversion(std::string_view unit) {
    const std::vector<std::string_view> words = Tokens(unit);
    const std::string u = Upper(words.empty() ? std::string_view() : words.front());
    struct Length {
        const char* name;
        double factor;
    } const lengths[] = {{"M", 1.0},    {"METER", 1.0},     {"METERS", 1.0},
                         {"CM", 100.0}, {"MM", 1000.0},     {"UM", 1e6},
                         {"NM", 1e9},   {"NANOMETER", 1e9}, {"NANOMETERS", 1e9}};
    struct Rate {
        const char* suffix;
        // The number of time derivatives from displacement. Each one multiplies the response by s,
        // which is one more zero at the origin.
        int order;
    } const rates[] = {{"", 0},     {"/S", 1},   {"/SEC", 1},    {"/S**2", 2},   {"/S2", 2},
                       {"/S^2", 2}, {"/S/S", 2}, {"/SEC**2", 2}, {"/SEC/SEC", 2}};
    // The word must equal a length name plus a rate suffix in full, so M/S**3 is unknown rather
    // than taken for a velocity.
    for (const Length& l : lengths)
        for (const Rate& r : rates)
            if (u == std::string(l.name) + r.suffix) return UnitConversion{l.factor, r.order};
    return std::nullopt;
}

namespace {

// The block's panel text: the program's own asterisk header, then the body in the order
// ZEROS, POLES, CONSTANT, the numbers as the file writes them.
std::string PanelText(const Epoch& e, const std::optional<SQL_TIMESTAMP_STRUCT>& start,
                      const std::optional<SQL_TIMESTAMP_STRUCT>& end, const PoleZeroLists& pz) {
    std::string t =
        OwnAsteriskHeader(e.network, e.station, e.channel, e.location, start, end, e.notes);
    // The count line gives the declared number even when fewer zeros are listed, and the reader
    // takes the rest to be at the origin. MakeBlock relies on this: two listed zeros and an M/S
    // unit give "ZEROS 3" followed by two lines.
    const std::size_t zeros = std::min<std::size_t>(
        pz.zeros.size(), static_cast<std::size_t>(std::max(pz.declaredZeros, 0)));
    t += "ZEROS " + std::to_string(std::max(pz.declaredZeros, 0)) + "\r\n";
    for (std::size_t i = 0; i < zeros; ++i)
        t += pz.zeros[i].first + " " + pz.zeros[i].second + "\r\n";
    const int poles = std::max(pz.declaredPoles, 0);
    t += "POLES " + std::to_string(poles) + "\r\n";
    for (int i = 0; i < poles; ++i) {
        // a pole the file leaves out is at the origin, as SAC reads it
        if (static_cast<std::size_t>(i) < pz.poles.size())
            t += pz.poles[i].first + " " + pz.poles[i].second + "\r\n";
        else
            t += "0 0\r\n";
    }
    // With a factor, "2.5" in counts per nanometre becomes "2.5e+09"; without one the text is not
    // parsed at all, so its digits survive.
    t += "CONSTANT " +
         (pz.constantFactor == 1.0 ? pz.constant
                                   : ShortestNumber(LenientAtof(pz.constant) * pz.constantFactor)) +
         "\r\n";
    return t;
}

// The block of one epoch: the times read, the input unit applied, the panel text made.
ResponseBlock MakeBlock(Epoch e, PoleZeroLists pz) {
    // A missing or blank time is no fault and leaves the optional empty; only a text that cannot
    // be read as a time sets the refusal.
    std::optional<SQL_TIMESTAMP_STRUCT> start, end;
    if (e.startText && !Trim(*e.startText).empty()) {
        start = ParseDataCentreTime(*e.startText);
        if (!start && e.notStorable.empty())
            e.notStorable = Tr("Неправильное время начала в заголовке: ") + *e.startText;
    }
    if (e.endText && !Trim(*e.endText).empty()) {
        end = ParseDataCentreTime(*e.endText);
        if (!end && e.notStorable.empty())
            e.notStorable = Tr("Неправильное время конца в заголовке: ") + *e.endText;
        // An end date that stands for "still running" is dropped, so the block is shown without an
        // end.
        if (end && IsOpenEnded(*end)) end.reset();
    }
    // This must come before PanelText, because it changes the factor, the zero count and the notes
    // that the text is made from. A file that names no unit is left as it is.
    if (e.inputUnit && !Trim(*e.inputUnit).empty()) {
        const std::string unit(Trim(*e.inputUnit));
        if (const std::optional<UnitConversion> c = InputUnitConversion(unit)) {
            std::string note;
            if (c->factor != 1.0) {
                pz.constantFactor = c->factor;
                note = "constant * " + ShortestNumber(c->factor);
            }
            if (c->originZeros > 0) {
                // Raising the count is enough to add the origin zeros, since the reader supplies
                // those that are not listed. A negative declared count is taken as zero first.
                pz.declaredZeros = std::max(pz.declaredZeros, 0) + c->originZeros;
                note += std::string(note.empty() ? "" : ", ") + "+" +
                        std::to_string(c->originZeros) + " zero(s) at 0 0";
            }
            // The unit note goes ahead of the reader's own notes. NM/S gives "constant * 1e+09, +1
            // zero(s) at 0 0", while plain metres change nothing and leave no note.
            if (!note.empty())
                e.notes.insert(e.notes.begin(), "input unit " + unit + " to m: " + note);
        } else if (e.notStorable.empty()) {
            e.notStorable = Tr("Неизвестная входная единица: ") + unit;
        }
    }
    HeaderFields fields;
    fields.network = e.network;
    fields.station = e.station;
    fields.channel = e.channel;
    fields.location = e.location;
    // The time field needs a start: an end on its own is passed to the panel header but not to
    // this field.
    if (start)
        fields.time =
            FormatTimestamp(*start) + (end ? " / " + FormatTimestamp(*end) : std::string());
    std::string text = PanelText(e, start, end, pz);
    PoleZeroResponse response;
    // The response is parsed from the text just composed, so its numbers already include the unit
    // conversion. The unit recorded after it is still the one the file named.
    ReadSacText(text, response);
    if (e.inputUnit) response.inputUnits = std::string(Trim(*e.inputUnit));
    response.conversions = e.notes;
    ResponseBlock b = BlockOfFields(fields, std::move(response), std::move(text));
    // Set once the block exists; the text and response are built even when the epoch has a
    // problem.
    b.epoch.refusal = e.notStorable;
    return b;
}

// ---- SAC files with data-centre headers ------------------------------------------------------

enum class Key { None, Network, Station, Location, Channel, Nscl, Start, End, InputUnit };

// The field a header line names, and its value: "* KEY [(SAC NAME)] [:] value".
Key HeaderKey(std::string_view line, std::string& value) {
    if (!line.starts_with("*")) return Key::None;
    std::string_view rest = line.substr(1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // Tested before the table, where CHANNEL followed by a parenthesis would match as a plain
    // channel name. The value is left untrimmed because ApplyNscl cuts it by position.
    if (rest.starts_with("CHANNEL(NSCL)")) {
        value = std::string(rest.substr(13));
        return Key::Nscl;
    }
    // Names are matched in upper case only, which keeps this header apart from one with "*
    // Network" or "* Station".
    struct Name {
        const char* text;
        Key key;
    } const names[] = {{"NETWORK", Key::Network},   {"STATION", Key::Station},
                       {"LOCATION", Key::Location}, {"CHANNEL", Key::Channel},
                       {"COMPONENT", Key::Channel}, {"START", Key::Start},
                       {"EFFECTIVE", Key::Start},   {"ENDDATE", Key::End},
                       {"END", Key::End},           {"INPUT UNIT", Key::InputUnit}};
    for (const Name& n : names) {
        const std::string_view name = n.text;
        if (!rest.starts_with(name)) continue;
        std::string_view v = rest.substr(name.size());
        // A name must end at a blank, a parenthesis, a colon or the end of the line, so "STARTED"
        // is not START and ENDDATE is not cut short to END.
        if (!v.empty() && v.front() != ' ' && v.front() != '(' && v.front() != ':' &&
            v.front() != '\t')
            continue;
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
        // A SAC name in parentheses is skipped: "* STATION (KSTNM): ANMO" gives "ANMO". If the
        // parenthesis is never closed, the value is empty.
        if (v.starts_with("(")) {
            const std::size_t close = v.find(')');
            v = close == std::string_view::npos ? std::string_view() : v.substr(close + 1);
            while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
        }
        // Only the first colon is removed, so the colons inside a clock time stay in the value.
        if (v.starts_with(":")) v.remove_prefix(1);
        value = std::string(Trim(v));
        return n.key;
    }
    return Key::None;
}

// The comparison is case-sensitive, and one such line makes IsDataCentreSacFile decline the file.
bool HasOwnKey(std::string_view line) {
    for (const char* own : {"* Network", "* Station", "* Component", "* Location", "* Start"})
        if (line.starts_with(own)) return true;
    return false;
}

// The values also index the seen array in ReadDataCentreSacBlocks, so a new section needs a larger
// array there.
enum class Section { None, Zeros, Poles, Constant };

// "ZEROS", "POLES" or "CONSTANT" at the start of a body line, with the rest of the line.
Section BodyKeyword(std::string_view line, std::string_view& rest) {
    // Leading blanks are allowed but the keyword must be in upper case. The rest is a view into
    // the line, and is left untouched when no keyword matches.
    const std::string_view t = Trim(line);
    for (auto [word, section] : {std::pair{std::string_view("ZEROS"), Section::Zeros},
                                 {std::string_view("POLES"), Section::Poles},
                                 {std::string_view("CONSTANT"), Section::Constant}})
        if (t.starts_with(word)) {
            rest = t.substr(word.size());
            return section;
        }
    return Section::None;
}

// A repeated key overwrites the earlier value. The NSCL text is only stored here, because lines
// that take precedence over it may still follow.
void ApplyKey(Key key, const std::string& value, Epoch& e, std::optional<std::string>& nscl) {
    switch (key) {
    case Key::Network: e.network = value; break;
    case Key::Station: e.station = value; break;
    case Key::Location: e.location = value; break;
    case Key::Channel: e.channel = value; break;
    case Key::Nscl: nscl = value; break;
    case Key::Start: e.startText = value; break;
    case Key::End: e.endText = value; break;
    case Key::InputUnit: e.inputUnit = value; break;
    case Key::None: break;
    }
}

// The "NSCL" line's fixed fields, network (2), station (5), channel (3), location (2), for
// what the other header lines leave out.
void ApplyNscl(std::string_view v, Epoch& e) {
    // Offsets count from 0: "IUANMO BHZ00" gives IU, ANMO, BHZ and 00. The length test is needed
    // because substr throws when the start lies beyond the end; a short text gives empty fields.
    auto part = [&](std::size_t at, std::size_t n) {
        return at >= v.size() ? std::string() : std::string(Trim(v.substr(at, n)));
    };
    if (!e.network) e.network = part(0, 2);
    if (!e.station) e.station = part(2, 5);
    if (!e.channel) e.channel = part(7, 3);
    if (!e.location) e.location = part(10, 2);
}

}  // namespace

// Holds for 31 December of the limit year and for any date in a later year.
bool IsOpenEnded(const SQL_TIMESTAMP_STRUCT& end) {
    return end.year > kOpenEndedYear ||
           (end.year == kOpenEndedYear && end.month == 12 && end.day == 31);
}

bool IsDataCentreSacFile(std::span<const std::string> lines) {
    if (lines.empty() || !lines[0].starts_with("*")) return false;
    bool upper = false;
    // Only the lines before the first body keyword are judged, so later headers in a file of
    // several epochs have no say. A single mixed-case key rejects the file even after upper-case
    // keys were seen.
    for (const std::string& line : lines) {
        std::string_view rest;
        if (BodyKeyword(line, rest) != Section::None) break;
        if (HasOwnKey(line)) return false;
        std::string value;
        if (HeaderKey(line, value) != Key::None) upper = true;
    }
    return upper;
}

std::vector<ResponseBlock> ReadDataCentreSacBlocks(std::span<const std::string> lines) {
    std::vector<ResponseBlock> blocks;
    Epoch epoch;
    std::optional<std::string> nscl;
    PoleZeroLists pz;
    bool inBody = false;
    // Marks which keywords the current body has had, so that a repeated one can be recognised as
    // the start of another body.
    bool seen[4] = {false, false, false, false};
    Section section = Section::None;
    // Emits a block only if a body was begun, so a header with nothing after it leaves none.
    // Everything is reset in either case, which also gives the moved-from epoch and lists a fresh
    // value.
    auto finish = [&] {
        if (inBody) {
            // Applied only now, when the whole header has been read, so the separate key lines win
            // wherever they stood.
            if (nscl) ApplyNscl(*nscl, epoch);
            blocks.push_back(MakeBlock(std::move(epoch), std::move(pz)));
        }
        epoch = Epoch{};
        nscl.reset();
        pz = PoleZeroLists{};
        inBody = false;
        for (bool& s : seen) s = false;
        section = Section::None;
    };
    for (const std::string& line : lines) {
        if (line.starts_with("*")) {
            std::string value;
            const Key key = HeaderKey(line, value);
            // a header after a body begins the next block
            if (inBody && (key != Key::None || IsAsteriskRule(line))) finish();
            // After finish() the flag is false, so the line that closed the old block is also the
            // first line of the new header. A comment without a key inside a body is skipped and
            // does not split it.
            if (!inBody) ApplyKey(key, value, epoch, nscl);
            continue;
        }
        if (Trim(line).empty()) continue;
        std::string_view rest;
        const Section keyword = BodyKeyword(line, rest);
        if (keyword != Section::None) {
            // The new block starts with an empty epoch: it does not inherit the station or times
            // of the body before it.
            if (seen[static_cast<int>(keyword)]) finish();  // a second body without a header
            seen[static_cast<int>(keyword)] = true;
            inBody = true;
            section = keyword;
            // The clamp here and for the poles limits how many roots are kept and how many "0 0"
            // lines PanelText may write for a large declared count.
            if (keyword == Section::Zeros)
                pz.declaredZeros = std::clamp(LenientAtoi(rest), -65536, 65536);
            if (keyword == Section::Poles)
                pz.declaredPoles = std::clamp(LenientAtoi(rest), -65536, 65536);
            if (keyword == Section::Constant) {
                const std::vector<std::string_view> t = Tokens(rest);
                // A CONSTANT line without a number means "0", unlike a body without that line,
                // which keeps the default "1".
                pz.constant = t.empty() ? "0" : std::string(t.front());
            }
            continue;
        }
        const std::vector<std::string_view> t = Tokens(line);
        // The first word exists because blank lines were skipped above. A missing second number is
        // an imaginary part of 0.
        const std::pair<std::string, std::string> value{std::string(t[0]),
                                                        t.size() > 1 ? std::string(t[1]) : "0"};
        // Lines beyond the declared count are ignored, as are number lines after CONSTANT or
        // before the first keyword.
        if (section == Section::Zeros &&
            pz.zeros.size() < static_cast<std::size_t>(std::max(pz.declaredZeros, 0)))
            pz.zeros.push_back(value);
        else if (section == Section::Poles &&
                 pz.poles.size() < static_cast<std::size_t>(std::max(pz.declaredPoles, 0)))
            pz.poles.push_back(value);
    }
    // The last block has no following header to close it.
    finish();
    return blocks;
}

// ---- GSE2 calibration files -------------------------------------------------------------------

namespace {

std::string Columns(std::string_view line, std::size_t from,
                    std::size_t to) {  // 1-based, inclusive
    // Columns past the end of a short line give an empty or shortened text instead of an
    // exception. The first column must be at least 1; columns 6 to 10 become offset 5, length 5.
    if (from > line.size()) return std::string();
    return std::string(line.substr(from - 1, to - from + 1));
}

// CAL2 is in the list so that a run of data lines also stops at the next calibration block.
bool IsStageLine(std::string_view line) {
    for (const char* id : {"CAL2", "PAZ2", "FAP2", "GEN2", "DIG2", "FIR2"})
        if (line.starts_with(id)) return true;
    return false;
}

}  // namespace

// At least one PAZ2 stage is required, so a calibration file made up only of other stages is not
// claimed by this format.
bool IsGse2PazFile(std::span<const std::string> lines) {
    if (lines.empty() || !lines[0].starts_with("CAL2")) return false;
    for (const std::string& line : lines)
        if (line.starts_with("PAZ2")) return true;
    return false;
}

std::vector<ResponseBlock> ReadGse2PazBlocks(std::span<const std::string> lines) {
    std::vector<ResponseBlock> blocks;
    std::size_t i = 0;
    while (i < lines.size()) {
        // Lines ahead of the first CAL2 belong to no block and are passed over.
        if (!lines[i].starts_with("CAL2")) {
            ++i;
            continue;
        }
        // CAL2: station 6-10, channel 12-14, on date and time 58-67 and 69-73, off 75-84 and 86-90
        const std::string& cal2 = lines[i];
        Epoch e;
        e.station = std::string(Trim(Columns(cal2, 6, 10)));
        e.channel = std::string(Trim(Columns(cal2, 12, 14)));
        e.startText = Columns(cal2, 58, 67) + " " + Columns(cal2, 69, 73);
        e.endText = Columns(cal2, 75, 84) + " " + Columns(cal2, 86, 90);
        // Without an off date the text would be blanks or a lone clock time, so the epoch is
        // treated as having no end.
        if (Trim(Columns(cal2, 75, 84)).empty()) e.endText.reset();
        PoleZeroLists pz;
        pz.declaredZeros = 0;
        // A gain in counts per nanometre times 1e9 is in counts per metre. The scales and
        // sensitivities of the stages are multiplied in: a PAZ2 scale of 2 and a DIG2 sensitivity
        // of 0.5 give 1e9 again.
        double factor = 1e9;  // the stages work on nanometres of displacement
        // Collects the factors as the file writes them, so the header note shows how the constant
        // came about.
        std::string scales;
        ++i;
        while (i < lines.size() && !lines[i].starts_with("CAL2")) {
            // The index moves past the stage line here, so the loops below begin on its data
            // lines.
            const std::string& stage = lines[i++];
            if (stage.starts_with("PAZ2")) {
                // PAZ2: scale factor 11-25, poles 41-43, zeros 45-47; then the poles, then the zeros
                const std::string sfactor(Trim(Columns(stage, 11, 25)));
                factor *= LenientAtof(sfactor);
                scales += " * " + sfactor;
                const int nPoles = std::clamp(LenientAtoi(Columns(stage, 41, 43)), 0, 65536);
                const int nZeros = std::clamp(LenientAtoi(Columns(stage, 45, 47)), 0, 65536);
                // The list ends early at another stage line or at the end of the file. With 2
                // poles and 1 zero, k = 0 and 1 go to the poles and k = 2 to the zeros.
                for (int k = 0; k < nPoles + nZeros && i < lines.size() && !IsStageLine(lines[i]);
                     ++k, ++i) {
                    // A blank line inside the list still counts as a root, at 0 0, so the roots
                    // after it keep their places.
                    const std::vector<std::string_view> t = Tokens(lines[i]);
                    std::pair<std::string, std::string> v{t.empty() ? "0" : std::string(t[0]),
                                                          t.size() > 1 ? std::string(t[1]) : "0"};
                    (k < nPoles ? pz.poles : pz.zeros).push_back(std::move(v));
                }
            } else if (stage.starts_with("DIG2")) {
                // DIG2: sensitivity 9-23, counts per input unit
                const std::string sensitivity(Trim(Columns(stage, 9, 23)));
                factor *= LenientAtof(sensitivity);
                scales += " * " + sensitivity;
            } else if (stage.starts_with("FIR2")) {
                // digital filters do not belong to the analogue response: their lines are skipped
                while (i < lines.size() && !IsStageLine(lines[i])) ++i;
            } else if (IsStageLine(stage) && e.notStorable.empty()) {
                // FAP2 and GEN2 end up here, since the other stages are handled above and CAL2
                // ends the loop. The epoch is refused, but its remaining stages are still read.
                e.notStorable =
                    Tr("Ступень ") + stage.substr(0, 4) + Tr(" не переводится в полюсы и нули");
            }
        }
        // The counts are those of the roots actually read, so a list cut short is not padded with
        // roots at the origin.
        pz.declaredZeros = static_cast<int>(pz.zeros.size());
        pz.declaredPoles = static_cast<int>(pz.poles.size());
        pz.constant = ShortestNumber(factor);
        // No input unit is set for these epochs, so MakeBlock does not scale the constant a second
        // time.
        e.notes.push_back("GSE2 stages: constant = 1e9" + scales + " counts/m");
        blocks.push_back(MakeBlock(std::move(e), std::move(pz)));
    }
    return blocks;
}

namespace {

// The blocks of a file of several epochs, or the one block that says it has no body; a text
// too long for the panel refuses the file.
ResponseFile EpochFile(std::vector<ResponseBlock> blocks, FileHeaderLayout layout,
                       std::string_view fileName) {
    ResponseFile file;
    file.fileName = std::string(fileName);
    file.layout = layout;
    file.blocks = std::move(blocks);
    // The refusal needs a block to carry it, so a file without a body still yields one.
    if (file.blocks.empty()) {
        ResponseBlock none;
        none.epoch.refusal = Tr(kNoPoleZeroBodyText);
        file.blocks.push_back(std::move(none));
    }
    file.status = LOAD_OK;
    for (const ResponseBlock& b : file.blocks)
        if (b.epoch.text.size() > kMaxResponseText) file.status = LOAD_TOO_LONG;
    // One oversized text rejects the whole file, so a caller never gets only some of its epochs.
    if (file.status != LOAD_OK) file.blocks.clear();
    return file;
}

ResponseFile ReadDataCentreSac(const LineSource& source) {
    return EpochFile(ReadDataCentreSacBlocks(source.lines), LAYOUT_ASTERISK, source.fileName);
}

ResponseFile ReadGse2Paz(const LineSource& source) {
    return EpochFile(ReadGse2PazBlocks(source.lines), LAYOUT_CAL2, source.fileName);
}

}  // namespace

// The extern is needed because a const at namespace scope is otherwise local to its source file
// and could not be referred to from elsewhere.
extern const InputFormat kDataCentreSacFormat{.name = "SAC PZ, data-centre headers",
                                              .filter = kSacPzFilter,
                                              .sniffLines = IsDataCentreSacFile,
                                              .readLines = ReadDataCentreSac};

extern const InputFormat kGse2PazFormat{.name = "GSE2 calibration, PAZ2 stages",
                                        .filter = "GSE2 (*.gse *.GSE *_GSE)|*.gse;*.GSE;*_GSE",
                                        .sniffLines = IsGse2PazFile,
                                        .readLines = ReadGse2Paz};

}  // namespace veskarin
