#pragma once
// The connection dialog: the user picks an ODBC data source, enters a user name and password,
// tests the connection and confirms it.  The dialog opens the connection itself; after OK the
// open connection (m_hEnv, m_hDbc) and its three texts belong to the caller.

#include <sql.h>

#include <string>

#include "platform/dialog.h"

namespace veskarin {

class CConnectDlg : public Dialog {
public:
    CConnectDlg(const char* dsn, const char* user, const char* password, Dialog* parent = nullptr);
    ~CConnectDlg() override;

    Dialog* m_pTitleWnd;  // retitled after a successful OK; none at start-up
    SQLHENV m_hEnv = SQL_NULL_HENV;
    SQLHDBC m_hDbc = SQL_NULL_HDBC;
    char m_szDSN[64] = {};
    char m_szUser[64] = {};
    std::string m_szPassword;

    void FillDataSourceList();
    bool ConnectFromFields();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnOdbcAdmin();
    void OnTest();

private:
    bool m_bHandedOver = false;
};

}  // namespace veskarin
