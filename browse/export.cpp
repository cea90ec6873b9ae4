/*
 * Turns the row shown in the browser into a text file and proposes its name and dialog filters.
 * ExportInputsOf copies what is shown into plain values, so building the contents needs neither
 * the browser nor the database. The text is first assembled with LF line breaks and converted to
 * CR LF in one last pass. WriteExportFile opens the file, asks for the FAP layout if needed, then
 * writes and commits, in that order.
 */
#include "browse/export.h"

#include "browse/record_browser.h"

#include "formats/fap_text.h"
#include "formats/file_writer.h"
#include "formats/translate.h"

namespace veskarin {

namespace {

// Works left to right and does not search the inserted text again, so replacing "\n" by "\r\n"
// ends. `from` must not be empty: the search would then match at the same position forever.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(from, at)) != std::string_view::npos;
         at = next + from.size()) {
        out.append(text.substr(at, next - at));
        out.append(to);
    }
    out.append(text.substr(at));
    return out;
}

// Characters [from, from + n) of text, 1-based as the name rule counts them; what the text
// lacks is left out.
std::string_view Chars(std::string_view text, std::size_t from, std::size_t n) {
    // Without this check substr would throw for a start beyond the end. A text of 7 characters
    // asked for position 9 gives an empty piece, so a short interval text only shortens the file
    // name.
    if (text.size() < from) return {};
    return text.substr(from - 1, n);
}

const char* MonthName(std::string_view two) {
    static const char* const kNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "okt", "nov", "dec"};
    static const char* const kTexts[] = {"01", "02", "03", "04", "05", "06",
                                         "07", "08", "09", "10", "11", "12"};
    for (int i = 0; i < 12; ++i)
        if (two == kTexts[i]) return kNames[i];
    return "";
}

}  // namespace

// Station "ABC", channel "BHZ" and interval "2015-03-07 00:00:00" give "ABC_BHZ_2015mar07". No
// extension is added here.
std::string ExportDefaultFileName(std::string_view station, std::string_view channel,
                                  std::string_view intervalText) {
    std::string name(station);
    name += '_';
    name += channel;
    name += '_';
    name += Chars(intervalText, 1, 4);
    name += MonthName(Chars(intervalText, 6, 2));
    name += Chars(intervalText, 9, 2);
    return name;
}

// The pairs of caption and pattern start with the view's own type, and the closing "||" ends the
// list.
std::string ExportFileFilter(bool viewSac) {
    return viewSac ? "SAC (*.sac)|*.sac|All Files (*.*)|*.*|FAP (*.fap)|*.fap||"
                   : "FAP (*.fap)|*.fap|All Files (*.*)|*.*|SAC (*.sac)|*.sac||";
}

namespace {

// The contents with LF line breaks, before the text-mode writing; the line count comes from
// the panel text's CR LF pairs.
std::string ContentsWithLf(const ExportInputs& in, FapLayout layout) {
    // Counted on the original text, before bars become line breaks: "a\r\nb|c\r\n" counts 2,
    // though three lines are written.
    int lineCount = 0;
    for (std::size_t at = 0; (at = in.text.find("\r\n", at)) != std::string::npos; at += 2)
        ++lineCount;
    // Pairs are reduced to LF first so that the final conversion finds one kind of break; each "|"
    // then starts a new line as well.
    std::string text = ReplaceAll(ReplaceAll(in.text, "\r\n", "\n"), "|", "\n");

    std::string out;
    if (in.viewSac) {
        out += "# Station " + in.channel.station + "\n";
        out += "# Channel " + in.channel.channel + "\n";
        out += "# Location " + in.channel.location + "\n";
        out += "# Network " + in.channel.network + "\n";
        out += "# Time " + in.intervalText + "\n";
    } else {
        const char* label = "";
        if (layout == FapLayout::Kvq) label = "KVQ";
        // Only this layout changes the lines themselves. Kvq and Unchosen keep the text and differ
        // just in the header's label.
        if (layout == FapLayout::Gse2) {
            label = "GSE2";
            text = ReformatFapLines(text, FAP_RECIPROCAL_1E18);
        }
        std::string header;
        BuildFapHeader(header, in.channel.station, in.channel.channel, in.intervalText, lineCount,
                       label);
        out += header;
    }
    // Any CR LF pair present after the reformatting is reduced again, because the final conversion
    // would turn it into CR CR LF.
    out += ReplaceAll(text, "\r\n", "\n");
    return out;
}

}  // namespace

std::string ExportFileContents(const ExportInputs& in, FapLayout layout) {
    // Written as text: every line break becomes CR LF.
    return ReplaceAll(ContentsWithLf(in, layout), "\n", "\r\n");
}

ExportInputs ExportInputsOf(const BrowserView& view, bool viewSac) {
    ExportInputs in;
    in.channel = ChannelId{view.network.Selected(), view.station.Selected(),
                           view.location.Selected(), view.channel.Selected()};
    in.intervalText = view.interval.Selected();
    in.text = view.row.text;
    in.viewSac = viewSac;
    return in;
}

ExportResult WriteExportFile(const std::string& path, const ExportInputs& in,
                             const std::function<FapLayout()>& askFapLayout) {
    auto failed = [](std::string error) {
        return ExportResult{
            false,
            {Notice{std::move(error), std::string(kExportFailedCaption), NoticeKind::Warning}}};
    };
    // The new file is made beside the old one and replaces it only when it is whole.
    FileWriter file(path);
    if (!file.ok())
        return failed(Tr("Не удалось создать файл ") + path + ":\r\n" +
                      FileErrorReason(file.error()));
    // Stays Unchosen in SAC view, where the layout is not used, and when no question function was
    // passed.
    FapLayout layout = FapLayout::Unchosen;
    if (!in.viewSac && askFapLayout) layout = askFapLayout();
    // Commit is reached only after the whole contents were written; either failure is reported
    // with the writer's own error.
    if (!file.Write(ExportFileContents(in, layout)) || !file.Commit())
        return failed(Tr("Не удалось записать файл ") + path + ":\r\n" +
                      FileErrorReason(file.error()));
    return ExportResult{true, {Notice{kWriteDoneText, {}, NoticeKind::Plain}}};
}

}  // namespace veskarin
