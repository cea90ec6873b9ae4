#pragma once
// A message-box implementation that shows nothing: it answers every box from a script and
// keeps each one (text, caption, flags), so callers can be checked for their exact texts.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "boxes/message_box.h"

namespace veskarin {

struct RecordedBox {
    std::string text;
    std::string caption;
    unsigned flags = 0;

    unsigned icon() const { return flags & MB_ICONMASK; }
    unsigned buttons() const { return flags & MB_TYPEMASK; }
};

class RecordingMessageBoxes : public MessageBoxes {
public:
    // Answers given in order to questions (boxes with more than one button); when they run
    // out, `fallback` decides, and without one a question is answered Yes (or OK).
    std::deque<int> answers;
    std::function<int(const RecordedBox&)> fallback;
    std::vector<RecordedBox> boxes;

    void Clear() {
        boxes.clear();
        answers.clear();
    }

protected:
    int Show(std::string_view text, std::string_view caption, unsigned flags) override {
        boxes.push_back({std::string(text), std::string(caption), flags});
        const unsigned type = flags & MB_TYPEMASK;
        if (type == MB_OK) return IDOK;
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        if (fallback) return fallback(boxes.back());
        return type == MB_OKCANCEL ? IDOK : IDYES;
    }
};

}  // namespace veskarin
