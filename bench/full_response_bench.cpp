// The complete response of RESP.XX.NR008..HHZ.130.1.100 (eleven stages, FIRs of up to a few
// hundred taps) at 1234 frequencies (target: at least 5 times faster than the same stages
// through scipy, bench/peer_scipy_full.py); and the response check over a generated network
// of 9,000 StationXML epochs against what `blocks` does on it (target: under 2 times).
//
//     veskarin_full_response_bench [benchmark options]
//     veskarin_full_response_bench --dump-full DIR   the stages and our curve for the peer

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/stationxml_network.h"
#include "import/response_blocks.h"
#include "response/full_response.h"
#include "response/response_rules.h"

namespace veskarin {
namespace {

const std::string kNr008 = std::string(VESKARIN_RESP) + "/RESP.XX.NR008..HHZ.130.1.100";
constexpr int kFrequencies = 1234;

PoleZeroResponse Nr008() {
    const ResponseFile file = ReadResponseFile(kNr008, nullptr);
    return std::get<PoleZeroResponse>(file.blocks.at(0).epoch.response);
}

std::vector<double> Grid() {
    std::vector<double> f(kFrequencies);
    for (int i = 0; i < kFrequencies; ++i)
        f[i] = 0.001 * std::pow(40.0 / 0.001, static_cast<double>(i) / (kFrequencies - 1));
    return f;
}

void BM_FullResponseNr008(benchmark::State& state) {
    const PoleZeroResponse pz = Nr008();
    const std::vector<double> grid = Grid();
    for (auto _ : state) {
        std::vector<FullPoint> points =
            FullResponsePoints(pz, grid, MOTION_VELOCITY, FORM_COUNTS_PER_NM);
        benchmark::DoNotOptimize(points);
    }
    state.counters["stages"] = static_cast<double>(pz.stages.size());
}
BENCHMARK(BM_FullResponseNr008)->Unit(benchmark::kMicrosecond);

// A network of 1,000 stations x 3 channels x 3 epochs written once.
std::string NetworkFile() {
    static const std::string path = [] {
        const std::filesystem::path p =
            std::filesystem::temp_directory_path() /
            ("veskarin-bench-check-" + std::to_string(::getpid()) + ".xml");
        const std::string network = bench::StationXmlNetwork(1000);
        std::FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(network.data(), 1, network.size(), f);
        std::fclose(f);
        return p.string();
    }();
    return path;
}

void BM_NetworkBlocks(benchmark::State& state) {
    for (auto _ : state) {
        ResponseFile file = ReadResponseFile(NetworkFile(), nullptr);
        benchmark::DoNotOptimize(file);
    }
}
BENCHMARK(BM_NetworkBlocks)->Unit(benchmark::kMillisecond);

void BM_NetworkCheck(benchmark::State& state) {
    std::size_t findings = 0;
    for (auto _ : state) {
        ResponseFile file = ReadResponseFile(NetworkFile(), nullptr);
        std::vector<ChannelEpoch> epochs;
        epochs.reserve(file.blocks.size());
        for (ResponseBlock& b : file.blocks) epochs.push_back(std::move(b.epoch));
        findings = CheckResponseRules(epochs).size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_NetworkCheck)->Unit(benchmark::kMillisecond);

// The stages as the peer reads them, one line each; then the grid with our amplitude (in
// counts per metre per second) and phase.
int DumpFull(const std::string& dir) {
    const PoleZeroResponse pz = Nr008();
    std::FILE* out = std::fopen((dir + "/nr008.stages").c_str(), "w");
    if (!out) return 1;
    for (const ResponseStage& s : pz.stages) {
        std::fprintf(out, "stage %d %d %d %.17g %.17g %d %.17g %.17g %.17g %d\n", s.number,
                     static_cast<int>(s.filter), static_cast<int>(s.domain), s.normalization,
                     s.normalizationFrequency, s.hasGain ? 1 : 0, s.gain, s.gainFrequency,
                     s.decimation ? s.decimation->inputRate : 0.0, static_cast<int>(s.symmetry));
        for (const Complex& z : s.zeros) std::fprintf(out, "zero %.17g %.17g\n", z.re, z.im);
        for (const Complex& p : s.poles) std::fprintf(out, "pole %.17g %.17g\n", p.re, p.im);
        for (double c : s.numerators) std::fprintf(out, "num %.17g\n", c);
        for (double c : s.denominators) std::fprintf(out, "den %.17g\n", c);
    }
    std::fclose(out);
    out = std::fopen((dir + "/nr008.curve").c_str(), "w");
    for (const FullPoint& p : FullResponsePoints(pz, Grid(), MOTION_VELOCITY, FORM_COUNTS_PER_NM))
        std::fprintf(out, "%.17g %.17g %.17g\n", p.frequency, p.amplitude / 1e9, p.phase);
    std::fclose(out);
    return 0;
}

}  // namespace
}  // namespace veskarin

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--dump-full") == 0) return veskarin::DumpFull(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
