#pragma once
// FAP text as a serialisation of a table of triplets: the one reader of the text's numbers.
// (The CAL2/FAP2 header and the reformatting of a file's lines: formats/fap_text.h.)

#include <string_view>

#include "model/response.h"

namespace veskarin {

// The triplets of text: tokens separated by blank, TAB, CR and LF, read three at a time as
// frequency, amplitude and phase (as atof reads them).  A last frequency without its
// amplitude is left out; a last pair without its phase counts, with the phase 0.
FapTable ReadFapText(std::string_view text);

}  // namespace veskarin
