#pragma once
// The program's own data files: installed beside the program (bin/../share/veskarin, whatever
// the prefix), or, for a program run from its build folder, those of the source and build
// trees.

#include <string>

namespace veskarin {

// The sample responses' folder (with samples.list); empty when there is none.
std::string SamplesDirectory();
// The operators' guide as HTML; empty when there is none.
std::string GuidePath();

}  // namespace veskarin
