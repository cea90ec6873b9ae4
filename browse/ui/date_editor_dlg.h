#pragma once
// The date editor dialog "Редактор времени" (template 136): the date editor's cascade and
// "Применить" on the main window's open connection; the dialog shows the editor's view and
// reads back the operator's choices and the two dates.

#include <sql.h>

#include "browse/date_editor.h"
#include "db/connection.h"
#include "model/channel_id.h"
#include "platform/dialog.h"

namespace veskarin {

class CDateEditorDlg : public Dialog {
public:
    // The codes the main window shows and its connection, which the dialog borrows.
    CDateEditorDlg(const ChannelId& shown, DbConnection& db);

    SQLHENV m_hEnv;
    SQLHDBC m_hDbc;

    const DateEditor& Editor() const { return m_editor; }

protected:
    bool OnInitDialog() override;

private:
    // Reads the choices and the dates, runs `step`, shows what changed and the notices.
    template <typename Step>
    void Run(Step step);

    DateEditor m_editor;
};

}  // namespace veskarin
