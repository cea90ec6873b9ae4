#pragma once
// The question which block of a response file of several (epochs, channels) to load: one line
// per block, the newest that can be loaded preselected, those that cannot greyed with their
// reason.

#include <span>
#include <vector>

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

// The question which epochs of a data centre's answer to store: one line per block with a
// tick, every storable block ticked at first; a block that cannot be stored is left unticked,
// its reason after its line.
class CBlockTickDlg : public Dialog {
public:
    CBlockTickDlg(std::span<const ResponseBlock> blocks, Dialog* parent);

    std::vector<std::size_t> m_ticked;  // after OK: the ticked blocks, in order

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::span<const ResponseBlock> m_blocks;
};

}  // namespace veskarin
