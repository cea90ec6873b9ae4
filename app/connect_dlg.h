#pragma once
// The connection dialog: the user picks an ODBC data source, enters a user name and password,
// tests the connection and confirms it.  The dialog opens the connection itself; after OK the
// caller takes the open connection (TakeConnection) and its three texts.  Whatever the dialog
// still holds when it goes is closed with it.

#include <string>

#include "db/connection.h"
#include "platform/dialog.h"

namespace veskarin {

class CConnectDlg : public Dialog {
public:
    CConnectDlg(const char* dsn, const char* user, const char* password, Dialog* parent = nullptr);

    Dialog* m_pTitleWnd;  // retitled after a successful OK; none at start-up
    char m_szDSN[64] = {};
    char m_szUser[64] = {};
    std::string m_szPassword;

    void FillDataSourceList();
    bool ConnectFromFields();

    // The connection of the last successful Test or OK (once the members m_hEnv and m_hDbc);
    // closed while there is none.
    const OdbcConnection& Connection() const { return m_connection; }
    // Hands the connection over; the dialog holds none afterwards.
    OdbcConnection TakeConnection() { return std::move(m_connection); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnOdbcAdmin();
    void OnTest();

private:
    // At most one connection belongs to the dialog: each attempt closes the one before.
    OdbcConnection m_connection;
};

}  // namespace veskarin
