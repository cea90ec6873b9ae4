#pragma once
// veskarin-cli plot: the comparison figure of files' blocks and stored rows, drawn into a
// PNG, SVG or PDF file as the comparison window draws it.

#include <string>
#include <vector>

namespace veskarin::cli {

// plot FILE [--block N] [--full]... [--row NET.STA.LOC.CHA@START]... [ПОДКЛЮЧЕНИЕ] [--motion f|f1|f2]
// [--form counts|nm] [--low F] [--high F] [--points N] [--reference K] [--width W]
// [--height H] -o OUT.png|svg|pdf
int RunPlot(const std::vector<std::string>& args);

}  // namespace veskarin::cli
