/*
 * Builds the document in order from fixed markup and values computed from the station index, and
 * hands it on as text pieces; joined in call order, the pieces are the document. One function
 * generates, and the other is the same generation with a sink that appends to a string. Neither
 * clock nor random numbers enter the text, so a given station count gives the same bytes on each
 * run.
 */
#pragma once
// A generated StationXML of a whole network as fdsnws-station answers level=response:
// stations x 3 channels x 3 epochs, each epoch with its sensitivity, a PolesZeros stage, the
// digitiser's gain stage and a 39-tap FIR stage (about 5 kB per epoch, as the data centres'
// files are).  Written piece by piece to a sink, so a file of hundreds of megabytes is never
// held whole.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace veskarin::bench {

// `sink` is called synchronously and must not be empty, since an empty std::function throws when
// called. Each view is valid only during its call: a sink that needs the text later has to copy
// it. A station costs 11 calls (its opening, nine epochs, its closing), so 1,000 stations make
// 11,002 with the header and footer. Zero or a negative count gives just those two, a network with
// no stations.
inline void WriteStationXmlNetwork(int stations,
                                   const std::function<void(std::string_view)>& sink) {
    sink(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<FDSNStationXML xmlns=\"http://www.fdsn.org/xml/station/1\" schemaVersion=\"1.1\">\n"
        " <Source>bench</Source>\n <Created>2024-01-01T00:00:00</Created>\n"
        " <Network code=\"XX\" startDate=\"2000-01-01T00:00:00\">\n");
    // These codes repeat in every station; the station code is what keeps the channels of
    // different stations apart.
    const char* const channels[] = {"BHZ", "BHN", "BHE"};
    // Start and end of each epoch: every end is the next one's start, so the epochs meet without
    // gap or overlap. The inner loop's bound of 3 must match the number of rows.
    const char* const epochs[][2] = {{"2000-01-01T00:00:00", "2005-01-01T00:00:00"},
                                     {"2005-01-01T00:00:00", "2010-01-01T00:00:00"},
                                     {"2010-01-01T00:00:00", "2599-12-31T23:59:59"}};
    // The taps are the same in every response, so they are formatted once here rather than nine
    // times a station.
    std::string fir;
    for (int i = 0; i < 39; ++i) {
        char tap[96];
        // The two remainders repeat together every 21 taps, so tap 21 equals tap 0. Taps 0 to 3
        // come out as 0, -0.0007, -0.0014 and 0.0009; nine digits hide the binary rounding of the
        // products.
        std::snprintf(tap, sizeof tap, "       <Numerator>%.9g</Numerator>\n",
                      0.0003 * (i % 7) - 0.001 * (i % 3));
        fir += tap;
    }
    std::string chunk;
    for (int s = 0; s < stations; ++s) {
        // Codes are S0, S1 and so on, unpadded, so they are unique within a file.
        chunk =
            "  <Station code=\"S" + std::to_string(s) +
            "\" startDate=\"2000-01-01T00:00:00\">\n"
            "   <Latitude>34.9</Latitude>\n   <Longitude>-106.4</Longitude>\n   <Elevation>1820.0</Elevation>\n"
            "   <Site>\n    <Name>Generated station</Name>\n   </Site>\n";
        sink(chunk);
        for (const char* channel : channels) {
            for (int e = 0; e < 3; ++e) {
                char sensitivity[32], a0[32];
                // Six digits are enough to keep the 1e5 step between epochs: station 1, epoch 2
                // gives 3301200000, printed as 3.3012e+09.
                std::snprintf(sensitivity, sizeof sensitivity, "%.6g",
                              3.3e9 + 1e6 * (s % 97) + 1e5 * e);
                // Runs from 83000 to 83880. As 97 and 89 are coprime, a station's pair of
                // sensitivity and factor recurs only after 8,633 stations.
                std::snprintf(a0, sizeof a0, "%.6g", 8.3e4 + 10.0 * (s % 89));
                // Each epoch is a Channel element of its own, with the same code and location as
                // its siblings and told apart by its dates. The leading std::string makes the
                // chain a string concatenation; two bare character pointers cannot be added.
                chunk =
                    std::string("   <Channel code=\"") + channel +
                    "\" locationCode=\"00\" startDate=\"" + epochs[e][0] + "\" endDate=\"" +
                    epochs[e][1] +
                    "\">\n    <Latitude>34.9</Latitude>\n    <Longitude>-106.4</Longitude>\n"
                    "    <Elevation>1671.0</Elevation>\n    <Depth>145.0</Depth>\n    <Azimuth>0.0</Azimuth>\n"
                    "    <Dip>-90.0</Dip>\n    <SampleRate>20.0</SampleRate>\n"
                    "    <Sensor>\n     <Type>Generated broadband seismometer</Type>\n    </Sensor>\n"
                    "    <Response>\n     <InstrumentSensitivity>\n      <Value>" +
                    sensitivity +
                    "</Value>\n      <Frequency>0.02</Frequency>\n"
                    "      <InputUnits>\n       <Name>M/S</Name>\n      </InputUnits>\n"
                    "      <OutputUnits>\n       <Name>COUNTS</Name>\n      </OutputUnits>\n"
                    "     </InstrumentSensitivity>\n     <Stage number=\"1\">\n      <PolesZeros>\n"
                    "       <InputUnits>\n        <Name>M/S</Name>\n       </InputUnits>\n"
                    "       <OutputUnits>\n        <Name>V</Name>\n       </OutputUnits>\n"
                    "       <PzTransferFunctionType>LAPLACE (RADIANS/SECOND)</PzTransferFunctionType>\n"
                    "       <NormalizationFactor>" +
                    a0 +
                    "</NormalizationFactor>\n       <NormalizationFrequency>0.02</NormalizationFrequency>\n"
                    "       <Zero number=\"0\">\n        <Real>0</Real>\n        <Imaginary>0</Imaginary>\n       </Zero>\n"
                    "       <Zero number=\"1\">\n        <Real>0</Real>\n        <Imaginary>0</Imaginary>\n       </Zero>\n"
                    "       <Pole number=\"2\">\n        <Real>-53.3317</Real>\n        <Imaginary>0</Imaginary>\n       </Pole>\n"
                    "       <Pole number=\"3\">\n        <Real>-24.9001</Real>\n        <Imaginary>27.1065</Imaginary>\n       </Pole>\n"
                    "       <Pole number=\"4\">\n        <Real>-24.9001</Real>\n        <Imaginary>-27.1065</Imaginary>\n       </Pole>\n"
                    "       <Pole number=\"5\">\n        <Real>-.0048004</Real>\n        <Imaginary>0</Imaginary>\n       </Pole>\n"
                    "       <Pole number=\"6\">\n        <Real>-.0737098</Real>\n        <Imaginary>0</Imaginary>\n       </Pole>\n"
                    "      </PolesZeros>\n      <StageGain>\n       <Value>1952.1</Value>\n"
                    "       <Frequency>0.02</Frequency>\n      </StageGain>\n     </Stage>\n"
                    "     <Stage number=\"2\">\n      <Coefficients>\n"
                    "       <InputUnits>\n        <Name>V</Name>\n       </InputUnits>\n"
                    "       <OutputUnits>\n        <Name>COUNTS</Name>\n       </OutputUnits>\n"
                    "       <CfTransferFunctionType>DIGITAL</CfTransferFunctionType>\n      </Coefficients>\n"
                    "      <StageGain>\n       <Value>1677720.0</Value>\n       <Frequency>0.0</Frequency>\n"
                    "      </StageGain>\n     </Stage>\n"
                    "     <Stage number=\"3\">\n      <Coefficients>\n"
                    "       <InputUnits>\n        <Name>COUNTS</Name>\n       </InputUnits>\n"
                    "       <OutputUnits>\n        <Name>COUNTS</Name>\n       </OutputUnits>\n"
                    "       <CfTransferFunctionType>DIGITAL</CfTransferFunctionType>\n" +
                    fir +
                    "      </Coefficients>\n      <Decimation>\n       <InputSampleRate>20.0</InputSampleRate>\n"
                    "       <Factor>1</Factor>\n       <Offset>0</Offset>\n       <Delay>1.6305</Delay>\n"
                    "       <Correction>1.6305</Correction>\n      </Decimation>\n"
                    "      <StageGain>\n       <Value>1.0</Value>\n       <Frequency>0.0</Frequency>\n"
                    "      </StageGain>\n     </Stage>\n    </Response>\n   </Channel>\n";
                // The largest piece is one response, so the memory used here does not grow with
                // the station count.
                sink(chunk);
            }
        }
        sink("  </Station>\n");
    }
    // The document is well-formed only after this piece; an exception from the sink before it
    // leaves the text cut short.
    sink(" </Network>\n</FDSNStationXML>\n");
}

inline std::string StationXmlNetwork(int stations) {
    std::string text;
    // Capturing `text` by reference is sound because no call to the sink outlives this statement.
    WriteStationXmlNetwork(stations, [&](std::string_view piece) { text += piece; });
    return text;
}

}  // namespace veskarin::bench
