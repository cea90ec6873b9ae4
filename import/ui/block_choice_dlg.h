#pragma once
// The question which block of a response file of several (epochs, channels) to load: one line
// per block, the newest that can be loaded preselected, those that cannot greyed with their
// reason.

#include <span>

#include "import/response_blocks.h"
#include "platform/dialog.h"

namespace veskarin {

class CBlockChoiceDlg : public Dialog {
public:
    CBlockChoiceDlg(std::span<const ResponseBlock> blocks, Dialog* parent);

    std::size_t m_nChoice = 0;  // after OK: the chosen block

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::span<const ResponseBlock> m_blocks;
};

}  // namespace veskarin
