// The record browser's cascade on the main window's real controls (offscreen), on the
// CALIBRATION that veskarin_browse_bench leaves on the PostgreSQL test server (1,000,000 rows
// of 20,000 stations, or 100,000 of 2,000 when it ran only that size).

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

#include "boxes/recording_message_boxes.h"
#include "browse/ui/record_browser.h"
#include "db/connection.h"
#include "platform/dialog.h"
#include "resources/templates.h"
#include "tests/support/db_query.h"

namespace veskarin {

// Times filling the selectors and changing the station through one shared window, which main
// builds after the application object and publishes through a global pointer before any benchmark
// runs. The constructor connects, checks the table and creates the dialog, leaving the outcome in
// a flag that both benchmarks test first. The panel is declared last because it is built from the
// dialog, connection and busy flag above it.
struct Window {
    RecordingMessageBoxes boxes;
    DbConnection db;
    Dialog dialog{IDD_CALIBRATION};
    bool busy = false;
    BrowsePanel panel{dialog, db, busy};
    bool ok = false;
    long stations = 0;
    Window() {
        const char* dsn = std::getenv("VESKARIN_BENCH_DSN");
        db.SetSettings(dsn ? dsn : "veskarin_pg", "veskarin", "veskarin");
        long rows = 0;
        // Stops at the first failure, so the dialog is created only over a fitting table, such as
        // 1,000,000 == 50 * 20,000. An empty table would pass 0 == 50 * 0, hence the test for
        // stations above zero.
        ok = db.Connect() && test::QueryLong(db, "SELECT COUNT(*) FROM CALIBRATION", rows) &&
             test::QueryLong(db, "SELECT COUNT(DISTINCT STA) FROM CALIBRATION", stations) &&
             rows == 50 * stations && stations > 0 && dialog.Create();
    }
};

namespace {

// Made after the application object and destroyed before it.
Window* g_window = nullptr;
Window& Main() { return *g_window; }

void BM_CascadeOnTheWindow(benchmark::State& state) {
    if (!Main().ok) {
        state.SkipWithError("run veskarin_browse_bench first: no table of its rows");
        return;
    }
    for (auto _ : state) Main().panel.FillSelectors();
    if (Main().dialog.Combo(IDC_STATION).GetCount() != Main().stations)
        state.SkipWithError("the station list is short");
}

void BM_StationChangeOnTheWindow(benchmark::State& state) {
    if (!Main().ok) {
        state.SkipWithError("run veskarin_browse_bench first: no table of its rows");
        return;
    }
    // Fills the station list outside the timed loop, so there are entries to select.
    Main().panel.FillSelectors();
    int i = 0;
    for (auto _ : state) {
        // With 2,000 stations the index runs 37, 74, ... 1998, then 35; sharing no factor with the
        // count, 37 reaches every station before repeating.
        Main().dialog.Combo(IDC_STATION).SetCurSel((i += 37) % Main().stations);
        Main().panel.OnSelchangeStation();
    }
}

BENCHMARK(BM_CascadeOnTheWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StationChangeOnTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veskarin

int main(int argc, char** argv) {
    // Qt picks its platform when QApplication is constructed, so this comes first; a value already
    // set is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    veskarin::Window window;
    veskarin::g_window = &window;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
