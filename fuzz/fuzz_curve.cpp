// Any bytes as the amplitude-frequency window's inputs: a control byte, the grid edits and
// the response text (SAC or FAP by the control byte), separated by '|'.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/number_reading.h"
#include "response/curve.h"
#include "response/grids.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace veskarin;
    if (size < 1) return 0;
    const uint8_t control = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view fields[3] = {"0.001", "20", "300"};
    for (auto& field : fields) {
        std::size_t bar = rest.find('|');
        if (bar == std::string_view::npos) break;
        field = rest.substr(0, bar);
        rest.remove_prefix(bar + 1);
    }
    CurveRequest q;
    const bool fromFile = control & 1;
    const bool mainViewIsFap = control & 2;
    const bool fileIsSac = control & 128;
    const bool sac = fromFile ? fileIsSac : !mainViewIsFap;
    q.logX = control & 4;
    q.motion = static_cast<MotionKind>((control >> 3) % 3);
    q.form = control & 32 ? FORM_NM_PER_COUNT : FORM_COUNTS_PER_NM;
    q.fapMotionConvert = control & 64;
    q.lowText = fields[0];
    q.highText = fields[1];
    q.pointsText = fields[2];
    // keep one run short: the cost is the grid size times the zeros and poles
    if (sac) {
        const double low = LenientAtof(q.lowText), high = LenientAtof(q.highText);
        const int points = LenientAtoi(q.pointsText);
        const std::size_t grid = q.logX ? MakeDecadeGrid(low, high, points).size()
                                        : MakeLinearGrid(low, high, points).size();
        PoleZeroSet set;
        ReadSacText(rest, set);
        if (grid > 20000 || grid * (set.zeros.size() + set.poles.size() + 1) > 400000) return 0;
    }
    const CurveResult r = ComputeCurve(ReadCurveResponse(rest, sac), q);
    std::size_t lines = 0;
    for (std::size_t i = 0; i + 1 < r.listing.size(); ++i)
        if (r.listing[i] == '\r' && r.listing[i + 1] == '\n') ++lines;
    if (lines != r.points.size()) __builtin_trap();
    if (r.gridEdits && r.points.empty()) __builtin_trap();
    return 0;
}
