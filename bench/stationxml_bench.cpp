// Reading StationXML: a generated network of 1,000 stations x 3 channels x 3 epochs (9,000
// responses), parsed in place and converted to SAC text, and read as the blocks of `blocks`,
// in MB/s (target: at least 100); and
// the peak memory of reading a file of about 200 MB, as a multiple of the file's size.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/stationxml_network.h"
#include "import/response_blocks.h"
#include "import/stationxml.h"

namespace veskarin {
namespace {

constexpr int kStations = 1000;

void BM_StationXmlInPlace(benchmark::State& state) {
    const std::string network = bench::StationXmlNetwork(kStations);
    std::string buffer;
    std::size_t epochs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        buffer = network;  // the parse writes into its buffer
        state.ResumeTiming();
        StationXmlRead r = ReadStationXmlBuffer(buffer.data(), buffer.size());
        if (r.status != STATIONXML_OK) state.SkipWithError(r.message.c_str());
        epochs = r.epochs.size();
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * network.size()));
    state.counters["epochs"] = static_cast<double>(epochs);
    state.counters["file_MB"] = static_cast<double>(network.size()) / 1e6;
}
BENCHMARK(BM_StationXmlInPlace)->Unit(benchmark::kMillisecond);

// What `blocks` does: the file read into one buffer, parsed, converted, and every epoch made
// a block (its text read back for the counts and the constant).
void BM_StationXmlBlocks(benchmark::State& state) {
    const std::string network = bench::StationXmlNetwork(kStations);
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("veskarin-bench-" + std::to_string(::getpid()) + ".xml");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(network.data(), 1, network.size(), f);
        std::fclose(f);
    }
    for (auto _ : state) {
        ResponseFile file = ReadResponseFile(path.string(), nullptr);
        if (file.status != LOAD_OK) state.SkipWithError(file.message.c_str());
        benchmark::DoNotOptimize(file);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * network.size()));
}
BENCHMARK(BM_StationXmlBlocks)->Unit(benchmark::kMillisecond);

// The resident size of this process now.
double ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// A file of about 200 MB read by a child process that holds nothing else, so that its peak
// resident size is the reading's own.
void BM_StationXmlPeakMemory(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("veskarin-bench-big-" + std::to_string(::getpid()) + ".xml");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::size_t size = 0;
    bench::WriteStationXmlNetwork(5 * kStations, [&](std::string_view piece) {
        std::fwrite(piece.data(), 1, piece.size(), f);
        size += piece.size();
    });
    std::fclose(f);
    double multiple = 0.0;
    for (auto _ : state) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) state.SkipWithError("pipe");
        const double residentBefore = ResidentBytes();
        pid_t child = ::fork();
        if (child == 0) {
            StationXmlRead r = ReadStationXmlFile(path.string());
            struct rusage usage {};
            ::getrusage(RUSAGE_SELF, &usage);
            long kb = r.status == STATIONXML_OK ? usage.ru_maxrss : -1;
            (void)!::write(pipeEnds[1], &kb, sizeof kb);
            std::_Exit(0);
        }
        long kb = -1;
        (void)!::read(pipeEnds[0], &kb, sizeof kb);
        ::waitpid(child, nullptr, 0);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        if (kb < 0) state.SkipWithError("the child could not read the file");
        // the child starts with the parent's resident pages, which are not the reading's
        multiple = (static_cast<double>(kb) * 1024.0 - residentBefore) / static_cast<double>(size);
    }
    std::filesystem::remove(path);
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
    state.counters["peak_per_file_byte"] = multiple;
}
BENCHMARK(BM_StationXmlPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace veskarin

BENCHMARK_MAIN();
