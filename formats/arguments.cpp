#include "formats/arguments.h"

#include <strings.h>

#include <cstring>

namespace veskarin {

void WipePasswordArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (strncasecmp(argv[i], "password=", 9) == 0)
            std::memset(argv[i] + 9, 'x', std::strlen(argv[i] + 9));
    }
}

}  // namespace veskarin
