// The response rules on a small chain of a sensor, a digitiser and a FIR filter that keeps
// every rule, and one fault per rule in a copy of it; then the companion's check over real
// files: its lines and exit status.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "formats/timestamp.h"
#include "response/full_response.h"
#include "response/response_rules.h"
#include "tests/core/test_files.h"

namespace veskarin {
namespace {

ResponseStage Sensor() {
    ResponseStage s;
    s.number = 1;
    s.kind = "PolesZeros";
    s.filter = StageFilter::PoleZero;
    s.domain = StageDomain::LaplaceRadians;
    s.inputUnits = "M/S";
    s.outputUnits = "V";
    s.zeros = {{0, 0}, {0, 0}};
    s.poles = {{-0.037, 0.037}, {-0.037, -0.037}};
    s.normalizationFrequency = 1.0;
    s.hasGain = true;
    s.gain = 1500.0;
    s.gainFrequency = 1.0;
    ResponseStage bare = s;
    bare.hasGain = false;
    const Complex h = StageResponse(bare, 1.0);
    s.normalization = 1.0 / std::hypot(h.re, h.im);
    return s;
}

// A sensor, a digitiser at 100 Hz and a FIR filter decimating by 2, at 50 Hz; the
// sensitivity is the complete response at 1 Hz.
ChannelEpoch GoodEpoch() {
    ResponseStage adc;
    adc.number = 2;
    adc.kind = "Coefficients";
    adc.filter = StageFilter::Coefficients;
    adc.inputUnits = "V";
    adc.outputUnits = "COUNTS";
    adc.decimation = Decimation{.inputRate = 100.0, .factor = 1};
    adc.hasGain = true;
    adc.gain = 4e5;
    adc.gainFrequency = 1.0;
    ResponseStage fir;
    fir.number = 3;
    fir.kind = "FIR";
    fir.filter = StageFilter::Fir;
    fir.inputUnits = fir.outputUnits = "COUNTS";
    fir.numerators = {0.25, 0.5, 0.25};
    fir.decimation = Decimation{.inputRate = 100.0, .factor = 2};
    fir.hasGain = true;
    fir.gain = 1.0;
    fir.gainFrequency = 0.0;
    PoleZeroResponse pz;
    pz.stages = {Sensor(), adc, fir};
    pz.sampleRate = 50.0;
    const Complex h = ChainResponse(pz.stages, 1.0);
    pz.sensitivity = ValueAtFrequency{std::hypot(h.re, h.im), 1.0};
    ChannelEpoch e;
    e.id = {"XX", "GOOD", "00", "HHZ"};
    e.interval.start = MakeTimestamp(2020, 1, 1);
    e.interval.end = MakeTimestamp(2021, 1, 1);
    e.response = pz;
    return e;
}

PoleZeroResponse& Pz(ChannelEpoch& e) { return std::get<PoleZeroResponse>(e.response); }

std::vector<std::string> Rules(const std::vector<ChannelEpoch>& epochs) {
    std::vector<std::string> out;
    for (const RuleFinding& f : CheckResponseRules(epochs))
        out.push_back(f.rule + (f.error ? "/error" : "/warning"));
    return out;
}

TEST(ResponseRules, AGoodChainKeepsEveryRule) {
    EXPECT_EQ(Rules({GoodEpoch()}), std::vector<std::string>{});
}

TEST(ResponseRules, EachFaultIsFoundByItsRule) {
    using Fault = std::function<void(PoleZeroResponse&)>;
    const struct {
        std::string rule;
        Fault fault;
    } cases[] = {
        {"401/error", [](PoleZeroResponse& p) { p.stages[2].number = 4; }},
        {"403/error", [](PoleZeroResponse& p) { p.stages[1].inputUnits = "A"; }},
        {"404/error", [](PoleZeroResponse& p) { p.stages[2].hasGain = false; }},
        {"405/error",
         [](PoleZeroResponse& p) {
             ResponseStage list;
             list.number = 1;
             list.kind = "ResponseList";
             list.filter = StageFilter::ResponseList;
             list.hasGain = true;
             list.gain = 1;
             p.stages = {list};
         }},
        {"406/error", [](PoleZeroResponse& p) { p.stages[2].outputUnits = "V"; }},
        {"410/error", [](PoleZeroResponse& p) { p.sensitivity->value = -1.0; }},
        {"411/warning", [](PoleZeroResponse& p) { p.sensitivity->frequency = 25.0; }},
        {"412/warning",
         [](PoleZeroResponse& p) {
             p.stages[2].gainFrequency = 1.0;
             p.sensitivity->value *= 1.5;
         }},
        {"413/error", [](PoleZeroResponse& p) { p.stages[0].gain = 0.0; }},
        {"414/error", [](PoleZeroResponse& p) { p.stages[0].gainFrequency = 0.0; }},
        {"421/error", [](PoleZeroResponse& p) { p.sampleRate = 40.0; }},
        {"422/warning", [](PoleZeroResponse& p) { p.stages[2].decimation->inputRate = 80.0; }},
        {"423/error",
         [](PoleZeroResponse& p) {
             ResponseStage gain;
             gain.number = 4;
             gain.kind = "Gain";
             gain.decimation = Decimation{.inputRate = 50.0, .factor = 1};
             gain.hasGain = true;
             gain.gain = 1.0;
             p.stages.push_back(gain);
         }},
        {"424/error", [](PoleZeroResponse& p) { p.stages[1].outputUnits = "V"; }},
        {"425/error",
         [](PoleZeroResponse& p) {
             p.stages[0].decimation = Decimation{.inputRate = 100.0, .factor = 1};
         }},
        {"A0/warning", [](PoleZeroResponse& p) { p.stages[0].normalization *= 1.01; }},
        {"SENS/warning", [](PoleZeroResponse& p) { p.sensitivity->value *= 1.02; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ChannelEpoch e = GoodEpoch();
        c.fault(Pz(e));
        const std::vector<std::string> found = Rules({e});
        EXPECT_NE(std::find(found.begin(), found.end(), c.rule), found.end())
            << testing::PrintToString(found);
    }
}

TEST(ResponseRules, EpochsOfAChannel) {
    ChannelEpoch reversed = GoodEpoch();
    reversed.interval.end = MakeTimestamp(2019, 1, 1);
    EXPECT_EQ(Rules({reversed}), std::vector<std::string>{"310/error"});

    ChannelEpoch first = GoodEpoch(), second = GoodEpoch(), other = GoodEpoch();
    second.interval.start = MakeTimestamp(2020, 6, 1);
    other.id.channel = "HHN";  // another channel's epochs may overlap these
    EXPECT_EQ(Rules({first, second, other}), std::vector<std::string>{"211/error"});
    first.interval.end = second.interval.start;  // one ends where the next begins
    EXPECT_EQ(Rules({first, second, other}), std::vector<std::string>{});
}

// The companion over real files: one line per finding, by TABs; 4 when one is an error.
TEST(ResponseRules, TheCompanionChecksFiles) {
    const std::string resp = std::string(VESKARIN_RESP) + "/";
    auto run = [](const std::string& args, std::string& out) {
        std::FILE* pipe =
            popen((std::string(VESKARIN_CLI) + " --lang en check " + args).c_str(), "r");
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        const int raw = pclose(pipe);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    std::string clean;
    EXPECT_EQ(run(resp + "RESP.ANMO.IU.00.BHZ " + resp + "RESP.NZ.CRLZ.10.HHZ " + resp +
                      "RESP.XX.NR008..HHZ.130.1.100 " + resp + "RESP.XX.NS007..BHZ.CMG3T.120.1500",
                  clean),
              0);
    EXPECT_EQ(clean, "");
    std::string pressure;
    EXPECT_EQ(run(resp + "RESP.SG.ST..LDO", pressure), 4);
    EXPECT_NE(pressure.find(resp + "RESP.SG.ST..LDO\tSG.ST..LDO\t1997.02.01 00:00:00\t404\terror\t"
                                   "stage 2 (Coefficients): "),
              std::string::npos)
        << pressure;
    std::string furt;
    EXPECT_EQ(run(resp + "RESP.BW.FURT..EHZ", furt), 0);
    EXPECT_NE(furt.find("\tA0\twarning\t"), std::string::npos) << furt;
}

}  // namespace
}  // namespace veskarin
