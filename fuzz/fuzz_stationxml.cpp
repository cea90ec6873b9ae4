// Any bytes as a StationXML file: the parse in place, every epoch's codes, interval and SAC
// text, which must read back as pole-zero text with the program's own header, to the very
// numbers of the epoch's response.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "formats/file_header.h"
#include "fuzz/same_response.h"
#include "import/stationxml.h"
#include "model/sac_serial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)veskarin::LooksLikeStationXml(bytes);
    const veskarin::StationXmlRead r = veskarin::ReadStationXmlBuffer(bytes.data(), bytes.size());
    if ((r.status == veskarin::STATIONXML_OK) != r.message.empty()) __builtin_trap();
    if (r.status != veskarin::STATIONXML_OK && !r.epochs.empty()) __builtin_trap();
    if (!veskarin::fuzz::EpochTextsReadBack(r.epochs)) __builtin_trap();
    return 0;
}
