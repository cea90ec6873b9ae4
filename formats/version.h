#pragma once

namespace veskarin {

// The version the program shows in its title, "v2014.03.03".
const char* ProgramVersion();

}  // namespace veskarin
