// The help menu of the main window: the operators' guide and the about box.

#include <QtGlobal>

#include "app/calibration_dlg.h"
#include "app/installed_files.h"
#include "formats/translate.h"
#include "formats/version.h"
#include "platform/desktop.h"

namespace veskarin {

namespace {

// A text the driver reports about the connection; empty when it reports none.
std::string ConnectionInfo(SQLHDBC dbc, SQLUSMALLINT what) {
    // The driver writes at most 255 characters and a terminator into the buffer. A longer text
    // comes back cut with SQL_SUCCESS_WITH_INFO, which SQL_SUCCEEDED also accepts, so the
    // shortened text is still shown.
    char text[256] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetInfo(dbc, what, text, sizeof text, &length);
    return SQL_SUCCEEDED(rc) ? std::string(text) : std::string();
}

}  // namespace

// Tells two failures apart: with no guide on disk the user is sent to the man page, while a
// browser that will not start gets the user the file's path, to open it by hand.
void CCalibrationDlg::OnHelpGuide() {
    const std::string guide = GuidePath();
    // An empty path means that no guide was found, so the method must end here, before the path
    // reaches OpenInBrowser.
    if (guide.empty()) {
        MessageBox(Tr("Руководство оператора не установлено.") + "\r\n" +
                       Tr("Краткая справка: man veskarin."),
                   Tr("Руководство оператора"), MB_ICONEXCLAMATION);
        return;
    }
    if (!OpenInBrowser(guide)) {
        MessageBox(
            Tr("Не удалось открыть браузер. Руководство оператора лежит в файле") + "\r\n" + guide,
            Tr("Руководство оператора"), MB_ICONEXCLAMATION);
    }
}

void CCalibrationDlg::OnAbout() {
    std::string text = std::string("Veskarin ") + ProgramVersion() + "\r\n" +
                       Tr("Отклики сейсмических каналов в базе данных ODBC") + "\r\n\r\n" +
                       Tr("Дата сборки: ") + BuildDate() + "\r\n" + "Qt: " + qVersion() + "\r\n";
    // These questions need a connected handle, so they are put only while the database is open;
    // otherwise one line says that there is no connection.
    if (m_db.IsOpen()) {
        const std::string driver = ConnectionInfo(m_db.Dbc(), SQL_DRIVER_NAME);
        const std::string driverVersion = ConnectionInfo(m_db.Dbc(), SQL_DRIVER_VER);
        const std::string dbms = ConnectionInfo(m_db.Dbc(), SQL_DBMS_NAME);
        const std::string dbmsVersion = ConnectionInfo(m_db.Dbc(), SQL_DBMS_VER);
        // A driver may report no database name; the comma is then left out too. With "PostgreSQL",
        // "15" and "seismic" the line ends in "PostgreSQL 15, seismic", and without the name in
        // "PostgreSQL 15".
        const std::string database = ConnectionInfo(m_db.Dbc(), SQL_DATABASE_NAME);
        text += Tr("Источник данных: ") + m_szDSN + "\r\n" + Tr("Драйвер ODBC: ") + driver + " " +
                driverVersion + "\r\n" + Tr("База данных: ") + dbms + " " + dbmsVersion +
                (database.empty() ? std::string() : ", " + database) + "\r\n";
    } else {
        text += Tr("Подключения к базе данных нет") + "\r\n";
    }
    text += "\r\nCopyright (c) 2026 Veskarin developers\r\n" +
            Tr("Лицензия MIT: программу можно свободно использовать, копировать, изменять и "
               "распространять, сохраняя это уведомление; она поставляется без каких-либо "
               "гарантий.");
    MessageBox(text, Tr("О программе"), MB_ICONINFORMATION);
}

}  // namespace veskarin
