#pragma once
// Message boxes as a program without a window prints them: each box that is not a success is
// one line "caption: text" (the text alone under the program's name), lines ending in LF; a
// question is answered at once.

#include <cstdio>
#include <string>
#include <string_view>

#include "boxes/message_box.h"

namespace veskarin {

class PrintedMessageBoxes : public MessageBoxes {
public:
    int answer = IDYES;       // the answer to every question
    std::FILE* out = stderr;  // where the lines go
    bool quietSuccess = true;  // successes (information boxes and questions) print nothing
    // The text of the last error or warning box (for the line of a failed file).
    std::string lastError;

protected:
    int Show(std::string_view text, std::string_view caption, unsigned flags) override;
};

}  // namespace veskarin
