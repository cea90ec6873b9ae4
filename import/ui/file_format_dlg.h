#pragma once
// The question which family a file without a recognised header holds; in its FAP-only mode
// (export, the computed curve) the question which FAP layout to write.

#include "platform/dialog.h"

namespace veskarin {

class CFileFormatDlg : public Dialog {
public:
    CFileFormatDlg(bool fapOnly, Dialog* parent);

    bool m_bFapOnly;
    int m_nChoice = 0;  // after OK: 0 SAC, 1 FAP-KVQ, 2 FAP-GSE2

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

}  // namespace veskarin
