#pragma once
// The responses an amplitude-frequency window draws from, as values: the window that opens
// it hands over what it shows, and the curve window asks again each time it computes, so a
// curve always follows what that window shows at that moment.  No control of the handing
// window is seen here.

#include <string>

#include "model/channel_epoch.h"

namespace veskarin {

// One response with the epoch it belongs to.
struct CurveSource {
    ChannelEpoch epoch;
    // The epoch's interval as the handing window writes it ("2010.01.05 00:00:00 / ..."):
    // the page title and the written file name show it as the operator sees it.
    std::string timeText;
    // Set when the handing window shows a row that has no response of the family asked for:
    // what the curve window says instead of drawing one ("Нет отклика SAC в записи ...").
    std::string absence;
};

// What the handing window shows in both its places.  A window without such a partner
// computes from empty texts: a pole-zero response for the stored row, a table for the file.
struct CurveSources {
    CurveSources() { loaded.epoch.response = FapTable{}; }

    CurveSource stored;  // the stored row ("Из базы"); its response family is the view's
    CurveSource loaded;  // the loaded file ("Из файла"); its family is the file's
};

// The window that opens amplitude-frequency windows and hands them its responses.
class CurveSourceProvider {
public:
    // What the window shows now.
    virtual CurveSources CurrentCurveSources() = 0;

protected:
    ~CurveSourceProvider() = default;
};

}  // namespace veskarin
