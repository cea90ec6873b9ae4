/*
 * Keeps the vector path in use as one process-wide atomic, filled on the first call that needs it
 * and replaced only by UseVectorPath. MachineRuns guards both ways in, the first choice and the
 * later override, so a stored path has passed its check. The printable names live in
 * VectorPathName alone, and ParseVectorPath finds a path by comparing against them.
 */
#include "response/vector_path.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace veskarin {

namespace {

bool MachineRuns(VectorPath path) {
    switch (path) {
    case VectorPath::kBaseline: return true;
#if defined(VESKARIN_VECTOR_KERNELS)
    // __builtin_cpu_supports also asks the system (XGETBV) whether it saves the vector
    // registers; the explicit init makes it right however early it is first called.
    case VectorPath::kAvx2: __builtin_cpu_init(); return __builtin_cpu_supports("avx2");
    case VectorPath::kAvx512: __builtin_cpu_init(); return __builtin_cpu_supports("avx512f");
#else
    case VectorPath::kAvx2:
    case VectorPath::kAvx512: return false;
#endif
    }
    return false;
}

VectorPath FirstChoice() {
    VectorPath best = VectorPath::kBaseline;
    // kAllVectorPaths runs from narrowest to widest, so the last one that passes wins: with AVX2
    // but no AVX-512F, best goes from kBaseline to kAvx2 and stays there.
    for (VectorPath path : kAllVectorPaths)
        if (MachineRuns(path)) best = path;
    const char* wanted = std::getenv("VESKARIN_VECTOR_PATH");
    if (wanted == nullptr || *wanted == '\0') return best;
    const std::optional<VectorPath> named = ParseVectorPath(wanted);
    if (!named) {
        std::fprintf(stderr,
                     "VESKARIN_VECTOR_PATH=%s: unknown path (baseline, avx2, avx512); using %s\n",
                     wanted, VectorPathName(best));
        return best;
    }
    if (!MachineRuns(*named)) {
        std::fprintf(stderr,
                     "VESKARIN_VECTOR_PATH=%s: this processor or build cannot run it; using %s\n",
                     wanted, VectorPathName(best));
        return best;
    }
    return *named;
}

std::atomic<int>& Active() {
    // A function static is initialised once even when threads race here, so the environment is
    // read and a refusal printed at most once.
    static std::atomic<int> active{static_cast<int>(FirstChoice())};
    return active;
}

}  // namespace

const char* VectorPathName(VectorPath path) {
    switch (path) {
    case VectorPath::kBaseline: return "baseline";
    case VectorPath::kAvx2: return "avx2";
    case VectorPath::kAvx512: return "avx512";
    }
    return "?";
}

std::optional<VectorPath> ParseVectorPath(std::string_view name) {
    for (VectorPath path : kAllVectorPaths)
        if (name == VectorPathName(path)) return path;
    return std::nullopt;
}

bool VectorPathSupported(VectorPath path) { return MachineRuns(path); }

VectorPath ActiveVectorPath() {
    // Relaxed order is enough because the value stands alone and publishes no other data.
    return static_cast<VectorPath>(Active().load(std::memory_order_relaxed));
}

bool UseVectorPath(VectorPath path) {
    if (!MachineRuns(path)) return false;
    Active().store(static_cast<int>(path), std::memory_order_relaxed);
    return true;
}

}  // namespace veskarin
