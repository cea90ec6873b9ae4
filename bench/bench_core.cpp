// Speed of the core: the amplitude-frequency curve of the window's defaults, its listing, the
// FAP lookup and reformatting on a maximal table, and the pole-zero reading.
//
//   veskarin_bench [benchmark options]
//   veskarin_bench --dump-curve DIR   writes DIR/<set>.pz (poles, zeros, constant) and
//                                     DIR/<set>.curve (frequency, amplitude) for the peer check

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/c_format.h"
#include "formats/decimal_writer.h"
#include "formats/fap_text.h"
#include "response/curve.h"
#include "response/fap_lookup.h"
#include "response/grids.h"
#include "response/pole_zero.h"
#include "response/vector_path.h"

namespace veskarin {
namespace {

// A broadband seismometer with its digitiser: three zeros (two at the origin), eleven poles.
const char* const kBroadband =
    "ZEROS 3\r\n0.0 0.0\r\n0.0 0.0\r\n-15.15 0.0\r\n"
    "POLES 11\r\n-0.037 0.037\r\n-0.037 -0.037\r\n-15.64 0.0\r\n-97.34 400.7\r\n-97.34 -400.7\r\n"
    "-255.1 0.0\r\n-374.8 0.0\r\n-520.3 0.0\r\n-10530 10050\r\n-10530 -10050\r\n-13300 0.0\r\n"
    "CONSTANT 5.0e+22\r\n";

// Scherbaum's example: two origin zeros, poles -4.44 +- 4.44j, gain 0.4.
const char* const kScherbaum =
    "ZEROS 2\r\nPOLES 2\r\n-4.44 4.44\r\n-4.44 -4.44\r\nCONSTANT 0.4\r\n";

// A FAP table in the fixed line format as long as a stored text may be (131071 characters).
std::string MaximalFapText() {
    // Frequencies rise by 0.001 a line and end below 5, so a lookup at 1e9 lies beyond the last
    // line.
    std::string text;
    std::string line;
    for (int i = 0;; ++i) {
        line.clear();
        AppendNumber(line, ParseNumberFormat("%10.7lf  "), 0.001 * (1 + i));
        AppendNumber(line, ParseNumberFormat("%10.7le  "), 1000.0 + i * 0.37);
        line += "0.0\r\n";
        // The length is tested before the line is added, so the text never passes the limit and
        // the subtraction below cannot wrap round. Spaces fill the rest, which makes the length
        // exactly 131071.
        if (text.size() + line.size() > 131071) break;
        text += line;
    }
    text.append(131071 - text.size(), ' ');
    return text;
}

PoleZeroSet Set(const char* text) {
    PoleZeroSet set;
    ReadSacText(text, set);
    return set;
}

// The grid is built on the first call and kept for the whole run, so the reference stays valid.
// Callers fetch it before their timed loop, which keeps its construction out of the figures.
const std::vector<double>& DefaultGrid() {
    static const std::vector<double> grid = MakeDecadeGrid(0.001, 20, 300);
    return grid;
}

// The baseline for BM_CurveEvaluation: one call for each frequency instead of one for the whole
// grid. Reading the set and allocating the output come before the loop and are not timed.
void BM_CurvePlainPerPoint(benchmark::State& state) {
    const PoleZeroSet set = Set(kBroadband);
    const auto& grid = DefaultGrid();
    std::vector<double> amplitudes(grid.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < grid.size(); ++i)
            amplitudes[i] = ResponseAmplitude(set, grid[i], 2, FORM_COUNTS_PER_NM);
        // Hands the buffer to the library as if it were read, so the compiler cannot drop the
        // computation as unused.
        benchmark::DoNotOptimize(amplitudes.data());
    }
    // One item is one grid point, so the items per second in the report are points per second and
    // can be compared between the curve benchmarks.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}
BENCHMARK(BM_CurvePlainPerPoint);

// Evaluates the whole grid in one call into a buffer already sized to it. The label names the
// vector path in use, without which figures from two machines could not be compared.
void BM_CurveEvaluation(benchmark::State& state) {
    const PoleZeroSet set = Set(kBroadband);
    const auto& grid = DefaultGrid();
    std::vector<double> amplitudes(grid.size());
    for (auto _ : state) {
        ResponseAmplitudes(set, grid, 2, FORM_COUNTS_PER_NM, amplitudes);
        benchmark::DoNotOptimize(amplitudes.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
    state.SetLabel(VectorPathName(ActiveVectorPath()));
}
BENCHMARK(BM_CurveEvaluation);

// The same on each compiled copy of the vector evaluation that this machine can run.
void BM_CurveEvaluationOnPath(benchmark::State& state) {
    const VectorPath path = kAllVectorPaths[state.range(0)];
    // The active path is shared by the whole program, so it is remembered here and put back after
    // the run; otherwise the benchmarks that follow would be measured on the path chosen last.
    const VectorPath before = ActiveVectorPath();
    // A path that is refused is reported as an error for this run alone, and the function returns
    // before the timed loop begins.
    if (!UseVectorPath(path)) {
        state.SkipWithError("this processor or build cannot run it");
        return;
    }
    BM_CurveEvaluation(state);
    UseVectorPath(before);
}
// Registers three runs, with the arguments 0, 1 and 2 as indexes into kAllVectorPaths. The range
// has to stay within that array, and a path added to it is measured only when the range grows too.
BENCHMARK(BM_CurveEvaluationOnPath)->DenseRange(0, 2);

// The vector is made and freed in each pass, so the cost of its memory is part of the result.
void BM_DecadeGrid(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> grid = MakeDecadeGrid(0.001, 20, 300);
        benchmark::DoNotOptimize(grid.data());
    }
}
BENCHMARK(BM_DecadeGrid);

// The window's defaults without the listing: grid, reading and evaluation.
void BM_CurveWithoutListing(benchmark::State& state) {
    // The set, the grid and the output are made anew in each pass, so reading and allocation are
    // timed along with the evaluation. The zero count comes from the set converted to velocity,
    // not from the text.
    for (auto _ : state) {
        PoleZeroSet set;
        ReadSacText(kBroadband, set);
        const std::vector<double> grid = MakeDecadeGrid(0.001, 20, 300);
        std::vector<double> amplitudes(grid.size());
        const MotionSet velocity = SetForMotion(set, MOTION_VELOCITY);
        ResponseAmplitudes(velocity.set, grid, velocity.zeroCount, FORM_COUNTS_PER_NM, amplitudes);
        benchmark::DoNotOptimize(amplitudes.data());
    }
}
BENCHMARK(BM_CurveWithoutListing);

// The whole of the window's computation: grid, evaluation, points and listing.
void BM_CurveWithListing(benchmark::State& state) {
    // The request keeps its default values and is made once. The text is read again in each pass,
    // so reading is part of the time here as well.
    CurveRequest request;
    for (auto _ : state) {
        CurveResult r = ComputeCurve(ReadCurveResponse(kBroadband, true), request);
        benchmark::DoNotOptimize(r.listing.data());
    }
}
BENCHMARK(BM_CurveWithListing);

void BM_ListingOnly(benchmark::State& state) {
    const PoleZeroSet set = Set(kBroadband);
    const auto& grid = DefaultGrid();
    std::vector<double> amplitudes(grid.size());
    // The amplitudes are computed once before the loop, so only the writing of numbers and the
    // joining of lines are timed.
    ResponseAmplitudes(set, grid, 2, FORM_COUNTS_PER_NM, amplitudes);
    std::string listing;
    // Room for two number fields and the fixed text between and after them: 3 + 8 = 11 characters,
    // within the 16 spare ones.
    char line[2 * kNumberFieldCapacity + 16];
    for (auto _ : state) {
        // Clearing normally keeps the string's memory, so passes after the first do not pay for
        // growing it again.
        listing.clear();
        for (std::size_t i = 0; i < grid.size(); ++i) {
            // as the curve writes each line
            std::size_t n = WriteNumber(line, Format10_7lf(), grid[i]);
            std::memcpy(line + n, "   ", 3);
            n += 3;
            n += WriteNumber(line + n, Format10_7le(), amplitudes[i]);
            // Eight characters are three spaces, "0.0" and the line end. The terminator is not
            // copied, since append is given the length n + 8.
            std::memcpy(line + n, "   0.0\r\n", 8);
            listing.append(line, n + 8);
        }
        benchmark::DoNotOptimize(listing.data());
    }
}
BENCHMARK(BM_ListingOnly);

// The yardstick: two plain snprintf calls a line (without the widening of the exponents).
void BM_ListingPlainSnprintf(benchmark::State& state) {
    const PoleZeroSet set = Set(kBroadband);
    const auto& grid = DefaultGrid();
    std::vector<double> amplitudes(grid.size());
    ResponseAmplitudes(set, grid, 2, FORM_COUNTS_PER_NM, amplitudes);
    std::string listing;
    char line[128];
    for (auto _ : state) {
        listing.clear();
        for (std::size_t i = 0; i < grid.size(); ++i) {
            int n = std::snprintf(line, sizeof line, "%10.7lf   ", grid[i]);
            // snprintf returns the length without the terminator, so the second call starts on the
            // first one's terminator and gets only the space that is left.
            n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n),
                               "%10.7le   0.0\r\n", amplitudes[i]);
            listing.append(line, static_cast<std::size_t>(n));
        }
        benchmark::DoNotOptimize(listing.data());
    }
}
BENCHMARK(BM_ListingPlainSnprintf);

// For comparison: the same listing through snprintf and the exponent widening.
void BM_ListingSnprintf(benchmark::State& state) {
    // Each number comes back as a string of its own and is then appended, so the cost of these
    // temporary strings is included.
    const PoleZeroSet set = Set(kBroadband);
    const auto& grid = DefaultGrid();
    std::vector<double> amplitudes(grid.size());
    ResponseAmplitudes(set, grid, 2, FORM_COUNTS_PER_NM, amplitudes);
    std::string listing;
    for (auto _ : state) {
        listing.clear();
        for (std::size_t i = 0; i < grid.size(); ++i) {
            listing += FormatNumberWithSnprintf("%10.7lf", grid[i]);
            listing += "   ";
            listing += FormatNumberWithSnprintf("%10.7le", amplitudes[i]);
            listing += "   0.0\r\n";
        }
        benchmark::DoNotOptimize(listing.data());
    }
}
BENCHMARK(BM_ListingSnprintf);

// The lookup of every FREQ keystroke on the longest table: a frequency past its end scans all.
void BM_FapCalibrationAtMaximal(benchmark::State& state) {
    const std::string text = MaximalFapText();
    for (auto _ : state) {
        auto v = FapCalibrationAt(text, 1e9);
        benchmark::DoNotOptimize(v);
    }
    // Counts the whole text for each pass, which fits a lookup that runs to the end; the report
    // then gives bytes per second.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_FapCalibrationAtMaximal);

// The result is a new string in each pass, so its allocation is timed; the input text is built
// once, outside the loop.
void BM_ReformatFapLinesMaximal(benchmark::State& state) {
    const std::string text = MaximalFapText();
    for (auto _ : state) {
        std::string out = ReformatFapLines(text, FAP_RECIPROCAL_1E18);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReformatFapLinesMaximal);

void BM_ReadPoleZeroSet(benchmark::State& state) {
    // One set serves all passes, so making and freeing it is not timed, unlike in
    // BM_CurveWithoutListing.
    PoleZeroSet set;
    for (auto _ : state) {
        ReadSacText(kBroadband, set);
        benchmark::DoNotOptimize(set.poles.data());
    }
}
BENCHMARK(BM_ReadPoleZeroSet);

// Writes both the input and the result of the evaluation, so that another program can compute the
// curve from the .pz file and compare. The values have 17 significant digits, enough to read back
// the same double.
bool DumpCurves(const std::string& dir) {
    struct Named {
        const char* name;
        const char* text;
    } sets[] = {{"broadband", kBroadband}, {"scherbaum", kScherbaum}};
    for (const auto& s : sets) {
        const MotionSet velocity = SetForMotion(Set(s.text), MOTION_VELOCITY);
        const PoleZeroSet& set = velocity.set;
        const int zeroCount = velocity.zeroCount;
        std::FILE* pz = std::fopen((dir + "/" + s.name + ".pz").c_str(), "w");
        std::FILE* curve = std::fopen((dir + "/" + s.name + ".curve").c_str(), "w");
        // A file that cannot be opened ends the dump, and main turns the false into exit status 1.
        if (!pz || !curve) return false;
        std::fprintf(pz, "constant %.17g\n", set.constant);
        // The loop stops at the smaller of the zero count and the zeros held, because the two may
        // differ: the second text says "ZEROS 2" and lists none.
        for (int i = 0; i < zeroCount && i < static_cast<int>(set.zeros.size()); ++i)
            std::fprintf(pz, "zero %.17g %.17g\n", set.zeros[i].re, set.zeros[i].im);
        for (const Complex& p : set.poles) std::fprintf(pz, "pole %.17g %.17g\n", p.re, p.im);
        const auto& grid = DefaultGrid();
        std::vector<double> amplitudes(grid.size());
        // The curve is computed from the same set and zero count that were just written, so the
        // two files describe one response.
        ResponseAmplitudes(set, grid, zeroCount, FORM_COUNTS_PER_NM, amplitudes);
        for (std::size_t i = 0; i < grid.size(); ++i)
            std::fprintf(curve, "%.17g %.17g\n", grid[i], amplitudes[i]);
        std::fclose(pz);
        std::fclose(curve);
    }
    return true;
}

}  // namespace
}  // namespace veskarin

int main(int argc, char** argv) {
    // The dump is recognised before the benchmark library sees the arguments, and only with
    // exactly one folder after it. Without the folder the option goes on to the library and ends
    // as an unrecognised argument with status 2.
    if (argc == 3 && std::strcmp(argv[1], "--dump-curve") == 0)
        return veskarin::DumpCurves(argv[2]) ? 0 : 1;
    benchmark::AddCustomContext("vector_path",
                                veskarin::VectorPathName(veskarin::ActiveVectorPath()));
    // Initialize takes its own options out of argv, so whatever is left after it is unknown to the
    // program.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
