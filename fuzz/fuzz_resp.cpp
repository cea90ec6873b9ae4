// Any bytes as a RESP file: the blockette lines read into channel epochs or one fault that
// names the file, and every epoch's SAC text, which must read back as pole-zero text with the
// program's own header, to the very numbers of the epoch's response.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_header.h"
#include "fuzz/same_response.h"
#include "import/resp_files.h"
#include "model/sac_serial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = veskarin::SplitFileLines(bytes);
    (void)veskarin::IsRespFile(lines);
    const veskarin::RespRead r = veskarin::ReadRespLines(lines, "RESP.FUZZ");
    if (!r.fault.empty() && (!r.epochs.empty() || r.fault.find("RESP.FUZZ") != 0)) __builtin_trap();
    if (!veskarin::fuzz::EpochTextsReadBack(r.epochs)) __builtin_trap();
    return 0;
}
