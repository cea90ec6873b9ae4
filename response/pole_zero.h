#pragma once
// The pole-zero set read from SAC pole-zero text and its evaluation.

#include <span>
#include <string_view>
#include <vector>

#include "model/complex.h"
#include "response/response_types.h"

namespace veskarin {

struct PoleZeroSet {
    std::vector<Complex> zeros;  // in text order, then (0, 0) for each declared zero not listed
    std::vector<Complex> poles;  // in text order
    int declaredZeroCount = 0;   // the number on the "ZEROS" line (bounded, see below)
    int declaredPoleCount = 0;   // the number on the "POLES" line (bounded, see below)
    double constant = 0.0;       // the number after "CONSTANT"
};

// A declared zero or pole count above this is read as this count, and one below its
// negative as that.  A text of 131071 characters cannot hold more lines than this, and a
// larger count (2000000000, say) would only make the reader allocate gigabytes of origin
// zeros; a negative count lists nothing whatever its size, and the bound keeps the zero count
// taken from it (one or two less for velocity and acceleration) within int.
inline constexpr int kMaxDeclaredCount = 65536;

// Reads text (lines ending in CR LF) into set, replacing it whole.  Gives false when the text
// has no "ZEROS"; set is then empty with constant 0.  Never fails otherwise: a missing
// "POLES" gives no poles, a missing "CONSTANT" the constant 0, a line without numbers (0, 0),
// pole lines past the end of the text (0, 0); only the first 127 characters of a zero or pole
// line are read.  A negative count gives no entries.
bool ReadPoleZeroSet(std::string_view text, PoleZeroSet& set);

// The response at frequencyHz using the first zeroCount zeros (none when zeroCount <= 0, all
// zeros when it exceeds their number) and every pole: K = constant * N / D with
// s = (0, 2 pi f), N and D the products of (s - zero) and (s - pole); in FORM_NM_PER_COUNT 1 / K.
Complex EvaluateResponse(const PoleZeroSet& set, double frequencyHz, int zeroCount,
                         ResponseForm form);

// 1e9 * |EvaluateResponse(...)|, in both forms.
double ResponseAmplitude(const PoleZeroSet& set, double frequencyHz, int zeroCount,
                         ResponseForm form);

// ResponseAmplitude at every frequency, into amplitudes (same size).  The points are
// evaluated several at a time; each one's arithmetic is exactly that of ResponseAmplitude, so
// the results are bit-identical to it.
void ResponseAmplitudes(const PoleZeroSet& set, std::span<const double> frequenciesHz,
                        int zeroCount, ResponseForm form, std::span<double> amplitudes);

// What a motion kind evaluates: the set with, per order the kind removes, its last zero at
// exactly (0, 0) taken out, or, where no such zero is left, a pole at exactly (0, 0) added
// (the response divided by s).  Every zero of `set` takes part: zeroCount is their number.
// Where the origin zeros come last, the zeros are the first ones of the read set and the
// poles are its poles, so the evaluation is bit for bit the one of the first zeros.
struct MotionSet {
    PoleZeroSet set;
    int zeroCount = 0;
};
MotionSet SetForMotion(const PoleZeroSet& set, int zerosRemoved);
MotionSet SetForMotion(const PoleZeroSet& set, MotionKind kind);

}  // namespace veskarin
