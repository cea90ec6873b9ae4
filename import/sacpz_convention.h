#pragma once
// The first analogue pole-zero stage of a channel's chain in the convention of the IRIS SACPZ
// service, as every reader of a staged format (StationXML, RESP) writes it: roots in radians
// per second (a stage in hertz is scaled by 2 pi, its A0 by 2 pi per pole less one per zero),
// the input's time derivatives as zeros at the origin, a prefixed unit as a factor, CONSTANT =
// A0 times the sensitivity; and the reason an input that is no ground motion is not stored.

#include <span>
#include <string>
#include <string_view>

#include "import/data_centre_files.h"
#include "model/channel_epoch.h"

namespace veskarin {

// What a staged format states of the stage and the channel.
struct SacStageSource {
    std::string_view format;  // "StationXML", "RESP": named in the conversion notes
    std::string_view unit;    // the input unit as the file names it
    UnitConversion motion;
    bool hertz = false;  // the stage's roots are in hertz
    double a0 = 1.0;
    std::string_view a0Text;  // as the file writes it; empty when it gives none
    double a0Frequency = 0.0;
    double sensitivity = 0.0;
    std::string_view sensitivityText;
    double sensitivityFrequency = 0.0;
    std::span<const Complex> zeros, poles;  // as the file writes them
};

// Sets the epoch's response to the stage in the convention (keeping the stages and sample
// rate it holds) and its text to that response as WriteSacText writes it.
void ConvertSacStage(const SacStageSource& source, ChannelEpoch& epoch);

// Why an input unit is not stored: what it measures, when it is a unit data centres put on
// pressure, electrical, state-of-health and other channels, or that the unit is unknown.
std::string UnitReason(std::string_view unit);

}  // namespace veskarin
