#pragma once

namespace veskarin {

// The version the program shows in its title, "v2014.03.03".
const char* ProgramVersion();
// The date the program was built, "2026-12-18" (SOURCE_DATE_EPOCH when the build sets it).
const char* BuildDate();

}  // namespace veskarin
