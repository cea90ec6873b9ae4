// The comparison figure: painting ten curves of 1234 points, amplitude and phase, into a
// 1600x1000 image (one frame of the window; the aim is under 16 ms), and `veskarin-cli plot`
// of ten curves to PNG as a whole process (the aim is under 0.3 s).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <string>
#include <vector>

#include "import/response_blocks.h"
#include "response/response_plot.h"

namespace veskarin {
namespace {

const std::string kTenEpochs = std::string(VESKARIN_REALDATA) + "/IU_ANMO_BH.sacpz";

std::vector<ComparedCurve> TenCurves() {
    const ResponseFile file = ReadResponseFile(kTenEpochs, [] { return std::optional<FileFormat>(); });
    CurveRequest q;
    q.lowText = "0.001";
    q.highText = "20";
    q.pointsText = "287";  // 4.3 decades: 1234 points
    std::vector<ComparedCurve> curves;
    for (std::size_t i = 0; curves.size() < 10; ++i)
        curves.push_back(CompareEpoch(file.blocks[i % file.blocks.size()].epoch, q));
    return curves;
}

void BM_PaintTenCurves(benchmark::State& state) {
    const std::vector<ComparedCurve> curves = TenCurves();
    ComparisonView view = FullView(curves);
    view.amplitudeLabel = AmplitudeAxisLabel(MOTION_VELOCITY, FORM_COUNTS_PER_NM);
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintComparison(painter, QRectF(0, 0, 1600, 1000), curves, view);
    }
    state.counters["points"] = static_cast<double>(curves.front().points.size());
}
BENCHMARK(BM_PaintTenCurves)->Unit(benchmark::kMillisecond);

void BM_PlotProcessTenCurves(benchmark::State& state) {
    std::string command = std::string(VESKARIN_CLI) + " plot";
    for (int i = 0; i < 10; ++i)
        command += " " + kTenEpochs + " --block " + std::to_string(i % 9 + 1);
    command += " --low 0.001 --high 20 --points 287 -o /tmp/veskarin_plot_bench.png 2>/dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("plot failed");
}
BENCHMARK(BM_PlotProcessTenCurves)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace veskarin

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
