#pragma once
// The program's icon (resource 128): a response curve over a seismogram.

#include <QIcon>

namespace veskarin {

QIcon ProgramIcon();

}  // namespace veskarin
