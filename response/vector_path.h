#pragma once
// Which compiled copy of the vector amplitude kernel ResponseAmplitudes runs.  The choice is
// made once, at first use: the widest copy that is compiled in and that both the processor
// and the system support, unless the environment variable VESKARIN_VECTOR_PATH names one
// ("baseline", "avx2", "avx512").  A named copy the machine cannot run, or an unknown name, is
// refused with a message on standard error and the automatic choice stands.  Every copy gives
// the same bits.

#include <optional>
#include <string_view>

namespace veskarin {

enum class VectorPath { kBaseline, kAvx2, kAvx512 };

inline constexpr VectorPath kAllVectorPaths[] = {VectorPath::kBaseline, VectorPath::kAvx2,
                                                 VectorPath::kAvx512};

// "baseline", "avx2", "avx512".
const char* VectorPathName(VectorPath path);
std::optional<VectorPath> ParseVectorPath(std::string_view name);

// Compiled in, and the processor and the system can run it.
bool VectorPathSupported(VectorPath path);

// The copy in use (making the first-use choice if not made yet).
VectorPath ActiveVectorPath();

// Makes path the copy in use, for tests and benchmarks; false, and nothing changed, when the
// machine cannot run it.
bool UseVectorPath(VectorPath path);

}  // namespace veskarin
