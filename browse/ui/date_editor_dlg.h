#pragma once
// The date editor dialog "Редактор времени" (template 136): the cascade and "Применить" of the
// date editor on the dialog's own controls, on the main window's open connection.

#include <sql.h>

#include <string>

#include "browse/date_editor.h"
#include "browse/ui/dialog_controls.h"
#include "db/connection.h"
#include "platform/dialog.h"

namespace veskarin {

class CDateEditorDlg : public Dialog, public DateEditor {
public:
    // The four codes the main window shows and its connection, which the dialog borrows.
    CDateEditorDlg(std::string station, std::string channel, std::string network,
                   std::string location, const DbConnection& db);

    SQLHENV m_hEnv;
    SQLHDBC m_hDbc;

protected:
    bool OnInitDialog() override;
    SelectorControls& Controls() override { return m_controls; }

private:
    DialogControls m_controls{*this};
};

}  // namespace veskarin
