#include "model/channel_id.h"

namespace veskarin {

std::string DottedId(const ChannelId& id) {
    return id.network + '.' + id.station + '.' + id.location + '.' + id.channel;
}

}  // namespace veskarin
