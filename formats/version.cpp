#include "formats/version.h"

namespace veskarin {

const char* ProgramVersion() { return "v2014.03.03"; }

const char* BuildDate() { return VESKARIN_BUILD_DATE; }

}  // namespace veskarin
