#include "model/channel_id.h"

#include "formats/text_encoding.h"

namespace veskarin {

std::string CutCode(std::string_view code) {
    if (code.size() <= kMaxCodeLength) return std::string(code);
    std::size_t n = kMaxCodeLength;
    // A continuation byte at the cut means the character it belongs to began before it.
    if (IsValidUtf8(code))
        while (n > 0 && (static_cast<unsigned char>(code[n]) & 0xC0) == 0x80) --n;
    return std::string(code.substr(0, n));
}

std::string DottedId(const ChannelId& id) {
    return id.network + '.' + id.station + '.' + id.location + '.' + id.channel;
}

}  // namespace veskarin
