#pragma once
// The choice of the time interval for a response stored over existing rows: the stored
// intervals of the channel are listed, the operator confirms or changes the start and end,
// and "Записать" writes in one transaction.  While the edits name an interval the write
// would refuse among the listed rows, the dialog names the row it meets and "Записать" waits.

#include <sqltypes.h>

#include <string>
#include <vector>

#include "import/store.h"
#include "platform/dialog.h"

namespace veskarin {

class CIntervalDlg : public Dialog {
public:
    // `interval` is the main window's time text read; `row` what the new row receives.  The
    // notices of the list's query and of the write are shown while the dialog is open.
    CIntervalDlg(DbConnection& db, const ResponseRow& row, const Interval& interval,
                 Dialog* parent);

    void FillIntervalList();
    void OnSelchangeIntervals();
    void OnChangeInterval();

    std::string m_szNetwork, m_szStation, m_szChannel, m_szLocation;
    SQL_TIMESTAMP_STRUCT m_tsStart{};
    SQL_TIMESTAMP_STRUCT m_tsEnd{};  // year 0: no end
    double m_dSens = 0;
    SQLSMALLINT m_nSensUnit = 0, m_nFreqUnit = 0;
    double m_dFreq = 0;
    std::string m_szText;
    FileFormat m_nFileFormat = FileFormat::Sac;

    // What the last write did.
    IntervalWriteResult m_result;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    DbConnection& m_db;
    ResponseRow m_row;
    std::vector<StoredInterval> m_rows;  // the listed rows, earliest first
};

}  // namespace veskarin
