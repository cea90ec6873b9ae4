/*
 * Lets the user choose an ODBC data source, tries to connect to it and keeps the resulting
 * connection for the caller. The members hold the settings: FillDataSourceList writes them into
 * the controls, and ConnectFromFields reads the controls back into them before it opens
 * m_connection. Test and OK both go through ConnectFromFields, and OK closes the dialog only when
 * that succeeds. A list row is a data source name plus a suffix for its kind, so the suffix is cut
 * off again before connecting.
 */
#include "app/connect_dlg.h"

#include <sqlext.h>

#include <string>

#include "app/data_source_editor.h"
#include "db/connection.h"
#include "db/handle.h"
#include "db/statement.h"
#include "formats/translate.h"
#include "formats/version.h"

namespace veskarin {

namespace {

// The leading blank belongs to the suffix, so cutting at its start gives the bare name: "Lab (User
// DSN)" is cut at 3 and leaves "Lab".
constexpr std::string_view kSystemSuffix = " (System DSN)";
constexpr std::string_view kUserSuffix = " (User DSN)";

}  // namespace

CConnectDlg::CConnectDlg(const char* dsn, const char* user, const char* password, Dialog* parent)
    : Dialog(IDD_CONNECT, parent), m_pTitleWnd(parent) {
    CopySetting(m_szDSN, dsn);
    CopySetting(m_szUser, user);
    // `password` must point to a string, as assign reads up to its zero byte. Unlike the two
    // arrays, this member has no limit of 64.
    m_szPassword.assign(password);
    OnCommand(IDC_CONNECT_ODBC_ADMIN, Event::Click, [this] { OnOdbcAdmin(); });
    OnCommand(IDC_CONNECT_TEST, Event::Click, [this] { OnTest(); });
}

bool CConnectDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    FillDataSourceList();
    return true;
}

void CConnectDlg::FillDataSourceList() {
    // An environment of its own, never the dialog's connection.
    OdbcHandle<SQL_HANDLE_ENV> env;
    if (AllocateOdbc3Environment(env) != OpenResult::Opened) return;
    ComboBox list = Combo(IDC_CONNECT_SOURCE);
    list.ResetContent();
    // The first call starts the walk over one kind of source, and SQL_FETCH_NEXT then stays within
    // that kind, so a row's suffix is right for each name. The end of the list and an error both
    // stop the loop.
    auto enumerate = [&](SQLUSMALLINT first, std::string_view suffix) {
        SQLCHAR name[1024];
        SQLCHAR description[1024];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT descriptionLength = 0;
        SQLUSMALLINT direction = first;
        for (;;) {
            const SQLRETURN rc =
                SQLDataSources(env.get(), direction, name, sizeof name, &nameLength, description,
                               sizeof description, &descriptionLength);
            if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
            list.AddString(std::string(reinterpret_cast<char*>(name)) + std::string(suffix));
            direction = SQL_FETCH_NEXT;
        }
    };
    enumerate(SQL_FETCH_FIRST_SYSTEM, kSystemSuffix);
    enumerate(SQL_FETCH_FIRST_USER, kUserSuffix);
    env.reset();

    // From the second entry to the end, then the first.
    const int found = list.FindString(0, m_szDSN);
    list.SetCurSel(found >= 0 ? found : 0);
    SetDlgItemText(IDC_CONNECT_USER, m_szUser);
    SetDlgItemText(IDC_CONNECT_PASSWORD, m_szPassword);
}

bool CConnectDlg::ConnectFromFields() {
    ComboBox list = Combo(IDC_CONNECT_SOURCE);
    const int selected = list.GetCurSel();
    std::string name = selected >= 0 ? list.GetLBText(selected) : std::string();
    // The system suffix first: a system source whose own name ends in " (User DSN)" keeps it.
    if (const auto at = name.find(kSystemSuffix); at != std::string::npos) {
        // "Lab (User DSN) (System DSN)" is cut at 14 and becomes "Lab (User DSN)".
        name.resize(at);
    } else if (const auto at2 = name.find(kUserSuffix); at2 != std::string::npos) {
        name.resize(at2);
    }
    // Open, the report and the title in OnOK read the members, so these copies must come before
    // them.
    CopySetting(m_szDSN, name);
    CopySetting(m_szUser, GetDlgItemText(IDC_CONNECT_USER));
    m_szPassword = GetDlgItemText(IDC_CONNECT_PASSWORD);

    // An earlier Test's connection is closed first; a failed attempt leaves none.
    DbError refusal;
    const OpenResult opened = m_connection.Open(m_szDSN, m_szUser, m_szPassword, refusal);
    if (opened == OpenResult::NoHandle) return false;
    if (opened == OpenResult::Refused) {
        MessageBox(refusal.OperatorText(), Tr("Ошибка при подключении к базе данных"),
                   MB_ICONERROR);
        return false;
    }

    std::string report = Tr("Успешное подключение к DSN: ") + m_szDSN + "\t\r\n" +
                         Tr("Пользователь: ") + m_szUser + "\r\n\r\n";
    {
        // The inner block ends the statement's life before the message box waits for the user. The
        // table list is an extra: without it the report is still shown and the result is still
        // true.
        Statement statement(m_connection.Dbc());
        if (statement.ok()) {
            // Column 3 of the SQLTables result is the table name. The null arguments set no limit
            // by catalog, schema or name, and the type 'TABLE' leaves views out.
            TextColumn& tableName = statement.BindTextColumn(3, kNameSize);
            static SQLCHAR tableType[] = "'TABLE'";
            if (SQLTables(statement.handle(), nullptr, 0, nullptr, 0, nullptr, 0, tableType,
                          SQL_NTS) != SQL_ERROR) {
                std::string names;
                int count = 0;
                while (statement.Fetch()) {
                    names += "\t" + tableName.str() + "\r\n";
                    ++count;
                }
                report += Tr("Количество таблиц: ") + std::to_string(count) + "\r\n" + names;
            }
        }
    }
    MessageBox(report, Tr("Подключение к источнику данных!"), MB_ICONINFORMATION);
    return true;
}

void CConnectDlg::OnOdbcAdmin() {
    // What the user has typed or chosen stays; a data source added or changed in the editor
    // becomes the one chosen.
    const ComboBox list = Combo(IDC_CONNECT_SOURCE);
    const std::string chosen = list.GetCurSel() >= 0 ? list.GetLBText(list.GetCurSel()) : "";
    // Read before the refill, because FillDataSourceList sets both text fields from the members,
    // which may be older than what is on screen.
    const std::string user = GetDlgItemText(IDC_CONNECT_USER);
    const std::string password = GetDlgItemText(IDC_CONNECT_PASSWORD);
    CDataSourcesDlg administrator(this);
    administrator.DoModal();
    FillDataSourceList();
    ComboBox refilled = Combo(IDC_CONNECT_SOURCE);
    const int at = administrator.m_strWritten.empty()
                       ? refilled.FindStringExact(-1, chosen)
                       : refilled.FindStringExact(-1, administrator.m_strWritten + std::string(kUserSuffix));
    // A source removed in the editor is not found, and the choice made by FillDataSourceList then
    // stands.
    if (at >= 0) refilled.SetCurSel(at);
    SetDlgItemText(IDC_CONNECT_USER, user);
    SetDlgItemText(IDC_CONNECT_PASSWORD, password);
}

void CConnectDlg::OnTest() { ConnectFromFields(); }

void CConnectDlg::OnOK() {
    // Connects anew even after a good Test, since the fields may have changed; on failure the
    // dialog stays open.
    if (!ConnectFromFields()) return;
    if (m_pTitleWnd) {
        // The version stays in the title, as the start-up put it there.
        m_pTitleWnd->SetWindowText(std::string("Veskarin (") + ProgramVersion() + ")   " +
                                   Tr("Источник данных: ") + m_szDSN + ", " +
                                   Tr("Пользователь: ") + m_szUser);
    }
    EndDialog(IDOK);
}

void CConnectDlg::OnCancel() {
    // Closes what an earlier Test may have left open, so the caller finds no connection after a
    // cancel.
    m_connection.Close();
    EndDialog(IDCANCEL);
}

}  // namespace veskarin
