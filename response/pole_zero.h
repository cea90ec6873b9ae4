#pragma once
// The pole-zero set read from SAC pole-zero text and its evaluation.

#include <span>
#include <string_view>
#include <vector>

#include "model/sac_serial.h"
#include "response/response_types.h"

namespace veskarin {

// The values the evaluation takes: the model's pole-zero response.
using PoleZeroSet = PoleZeroResponse;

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
