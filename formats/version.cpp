#include "formats/version.h"

namespace veskarin {

const char* ProgramVersion() { return "v2014.03.03"; }

}  // namespace veskarin
