#pragma once
// The fuzzers' comparison of two responses: the same to the bit.

#include <cstring>
#include <variant>
#include <vector>

#include "formats/file_header.h"
#include "model/channel_epoch.h"
#include "model/response.h"
#include "model/sac_serial.h"

namespace veskarin::fuzz {

inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool SameRoots(const std::vector<Complex>& a, const std::vector<Complex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameBits(a[i].re, b[i].re) || !SameBits(a[i].im, b[i].im)) return false;
    return true;
}

// Roots, declared counts and constant of two pole-zero responses, or every triplet of two
// tables; a pole-zero response is never a table.
inline bool SameResponse(const Response& a, const Response& b) {
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<PoleZeroResponse>(&a)) {
        const auto& y = std::get<PoleZeroResponse>(b);
        return SameRoots(x->zeros, y.zeros) && SameRoots(x->poles, y.poles) &&
               x->declaredZeroCount == y.declaredZeroCount &&
               x->declaredPoleCount == y.declaredPoleCount && SameBits(x->constant, y.constant);
    }
    const auto& x = std::get<FapTable>(a).triplets;
    const auto& y = std::get<FapTable>(b).triplets;
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!SameBits(x[i].frequency, y[i].frequency) ||
            !SameBits(x[i].amplitude, y[i].amplitude) || !SameBits(x[i].phase, y[i].phase))
            return false;
    return true;
}

// Every epoch of a staged format has either its text or its refusal, and a text reads back as
// pole-zero text with the program's own header, to the very numbers of the epoch's response.
inline bool EpochTextsReadBack(const std::vector<ChannelEpoch>& epochs) {
    for (const ChannelEpoch& e : epochs) {
        if (e.text.empty() == e.refusal.empty()) return false;  // exactly one of them
        if (e.text.empty()) continue;
        PoleZeroResponse set;
        if (!ReadSacText(e.text, set) || !SameResponse(e.response, set)) return false;
        if (ReadFileHeader(SplitFileLines(e.text)).layout != LAYOUT_ASTERISK) return false;
    }
    return true;
}

}  // namespace veskarin::fuzz
