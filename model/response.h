#pragma once
// A channel's response as the program holds it: either a pole-zero response or a table of
// frequency, amplitude and phase.  The SAC pole-zero text and the FAP text are serialisations
// of these values (model/sac_serial.h, model/fap_serial.h) and appear only where a response
// enters or leaves the program: a file, the database, an edit the operator types into.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/complex.h"

namespace veskarin {

// One stage of a response chain after the first analogue pole-zero stage (a digitiser's
// gain, a FIR filter, a decimation).  Kept for the complete response of a channel; the SAC
// text carries none of them.
struct ResponseStage {
    int number = 0;     // the stage's sequence number in its source
    std::string kind;   // what the source calls it ("Coefficients", "FIR", "Gain", ...)
    double gain = 0.0;  // the stage's gain at gainFrequency
    double gainFrequency = 0.0;
    std::string inputUnits, outputUnits;
};

// A value at a frequency in hertz: the normalisation A0 of a pole-zero stage, or the overall
// sensitivity of a channel.
struct ValueAtFrequency {
    double value = 0.0;
    double frequency = 0.0;
};

// A Laplace pole-zero response in radians per second, counts per metre of displacement once
// the input's time derivatives are zeros at the origin (as the SAC pole-zero convention has
// it).  The curve multiplies by `constant`; where the source keeps A0, the sensitivity and
// the input units apart, they are kept here too, together with what the reader did to the
// source's numbers to reach the convention.
struct PoleZeroResponse {
    // In source order, then (0, 0) for each declared zero the source does not list.
    std::vector<Complex> zeros;
    std::vector<Complex> poles;
    int declaredZeroCount = 0;  // the count the source declares (bounded, see sac_serial.h)
    int declaredPoleCount = 0;
    double constant = 0.0;  // SAC's CONSTANT: A0 times the sensitivity and any unit factor

    std::optional<ValueAtFrequency> a0;           // the stage's normalisation
    std::optional<ValueAtFrequency> sensitivity;  // the channel's overall sensitivity
    std::string inputUnits;                       // as the source names them ("M/S"); may be empty
    std::vector<std::string> conversions;         // e.g. "+1 zero(s) at 0 0", one line each
    std::vector<ResponseStage> stages;            // further stages, where the source has them
};

// How a table's amplitudes are to be read.  Inside the program amplitudes are KVQ
// amplitudes; a GSE2 amplitude is 1e18 divided by the KVQ one.
enum class FapConvention { Kvq, Gse2 };

struct FapTriplet {
    double frequency = 0.0;  // hertz
    double amplitude = 0.0;
    double phase = 0.0;  // degrees
};

struct FapTable {
    std::vector<FapTriplet> triplets;
    FapConvention convention = FapConvention::Kvq;
};

using Response = std::variant<PoleZeroResponse, FapTable>;

inline bool IsPoleZero(const Response& r) { return std::holds_alternative<PoleZeroResponse>(r); }

}  // namespace veskarin
