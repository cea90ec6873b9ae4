#pragma once
// The CALIB value of the main window's right panel: the loaded response's value at the
// reference frequency FREQ, in nm/counts of the motion named by the CALIB_UNITS text.

#include <string>
#include <string_view>

#include "formats/file_format.h"
#include "formats/translate.h"
#include "response/pole_zero.h"

namespace veskarin {

// The message and caption with which a text of the wrong family is rejected (the panel is
// then emptied).
inline constexpr std::string_view kWrongFormatText = TrNoop("Неправильный формат данных");
inline constexpr std::string_view kLoadErrorCaption = TrNoop("Ошибка при загрузке файла");

enum CalibOutcome {
    CALIB_NOTHING,   // the panel text is empty: nothing is done
    CALIB_REJECTED,  // wrong family: empty the panel and show kWrongFormatText
    CALIB_NO_VALUE,  // a FAP table gives no value at FREQ: CALIB keeps its text
    CALIB_VALUE,     // write text into CALIB
};

struct CalibResult {
    CalibOutcome outcome = CALIB_NOTHING;
    double value = 0.0;
    std::string text;  // value in "%lg", for CALIB_VALUE
};

// Pole-zero text: ReadSacText (into poleZero when given), the declared zero count less
// the zeros of calibUnits, at FREQ hertz, or at FREQ / 2 pi hertz when freqUnits is
// "rad/sec"; the value is 1e9 / |K|.  Rejected without "ZEROS".
CalibResult RecalcCalibFromSac(std::string_view panelText, std::string_view freqText,
                               std::string_view calibUnits, std::string_view freqUnits,
                               PoleZeroSet* poleZero = nullptr);

// FAP text: FapCalibrationAt at FREQ; rejected when the text contains "ZEROS".  The unit
// texts play no part.
CalibResult RecalcCalibFromFap(std::string_view panelText, std::string_view freqText);

// The one the panel's family calls for: FAP for any family but FileFormat::Sac.
CalibResult UpdateCalib(FileFormat fileFormat, std::string_view panelText, std::string_view freqText,
                        std::string_view calibUnits, std::string_view freqUnits,
                        PoleZeroSet* poleZero = nullptr);

// Whether an edit of FREQ recomputes CALIB: the text is not empty, does not begin with "."
// and reads as a number other than 0.
bool FreqTextStartsRecalc(std::string_view freqText);

}  // namespace veskarin
