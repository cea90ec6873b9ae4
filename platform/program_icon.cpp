/*
 * Builds the icon from an image in Qt's resource system.
 */
#include "platform/program_icon.h"

namespace veskarin {

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/veskarin/veskarin.png")); }

}  // namespace veskarin
