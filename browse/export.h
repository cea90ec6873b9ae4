#pragma once
// Writing the row the record browser shows to a text file: the default file name, the save
// dialog's filters, and the file itself.  In SAC view the file begins with five "# " lines
// naming the record (the header the file loading recognises); in FAP view with the CAL2/FAP2
// header, the lines converted to the GSE2 layout when that layout is chosen.  Every line of
// the file ends in CR LF.

#include <functional>
#include <string>
#include <string_view>

#include "formats/notice.h"
#include "formats/translate.h"
#include "model/channel_id.h"

namespace veskarin {

struct BrowserView;

// What the export writes: the shown row's codes, its interval's text and its stored text.
struct ExportInputs {
    ChannelId channel;
    std::string intervalText;  // as the interval selector shows it
    std::string text;          // CR LF line ends
    bool viewSac = true;
};

// The inputs as the browser shows its row.
ExportInputs ExportInputsOf(const BrowserView& view, bool viewSac);

// The FAP layout the operator picks for the file; Unchosen when the format question was
// cancelled (the file is written all the same, with an empty label).
enum class FapLayout { Unchosen, Kvq, Gse2 };

// station + "_" + channel + "_" + year (characters 1-4), month name by characters 6-7
// ("jan" ... "dec", October "okt"; nothing for other characters), day (characters 9-10).
std::string ExportDefaultFileName(std::string_view station, std::string_view channel,
                                  std::string_view intervalText);

// The filters of the save dialog for the view, in the program's filter notation.
std::string ExportFileFilter(bool viewSac);

// The bytes of the file; in FAP view with the chosen layout.
std::string ExportFileContents(const ExportInputs& in, FapLayout layout);

inline constexpr std::string_view kExportFailedCaption = TrNoop("Запись в файл");

struct ExportResult {
    bool written = false;
    // One notice: the success, or the Russian message of why the file could not be created
    // or written.
    Notices notices;
};

// Creates the new file beside the one at path, asks for the FAP layout in FAP view (after the
// file is created, so a cancelled question still writes the file), writes the contents and
// puts the new file in the old one's place; a failure leaves an old file as it was.
ExportResult WriteExportFile(const std::string& path, const ExportInputs& in,
                             const std::function<FapLayout()>& askFapLayout);

}  // namespace veskarin
