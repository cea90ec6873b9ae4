#include "platform/desktop.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/test_script.h"
#include "platform/text.h"

namespace veskarin {

bool OpenInBrowser(const std::string& path) {
    if (Script* script = ActiveScript()) {
        script->browsedFiles.push_back(path);
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(FromBytes(path)));
}

}  // namespace veskarin
