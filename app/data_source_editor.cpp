/*
 * Lists ODBC data sources and drivers through the driver manager, and reads and writes their
 * settings through the unixODBC installer functions. CDataSourcesDlg shows the sources and does
 * all the writing; CDataSourceDlg only collects and checks a name, a driver and attribute text for
 * one of them. After its OK, the text is parsed into pairs, written to the user's file, and the
 * list is read again. Row numbers in the list are indexes into m_entries, so the two are refilled
 * together. The installer's config mode is shared state, so the code that reads or writes a
 * source's settings runs inside InConfigMode.
 */
#include "app/data_source_editor.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#include <strings.h>

#include <algorithm>
#include <cctype>

#include "db/handle.h"
#include "formats/translate.h"

namespace veskarin {

namespace {

constexpr const char* kOdbcIni = "odbc.ini";

// Also strips the carriage return that stays at the end of a CR LF line once ParseAttributeLines
// has split it at the line feed.
std::string Trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Runs `f` with the installer reading or writing the user's (or the system's) file only.
template <typename F>
auto InConfigMode(UWORD mode, F f) {
    // The mode to go back to if SQLGetConfigMode does not fill it in.
    UWORD old = ODBC_BOTH_DSN;
    SQLGetConfigMode(&old);
    SQLSetConfigMode(mode);
    // The result is held until the old mode is back. A return inside `f` leaves only `f`, so
    // callers can stop early without skipping the restore.
    auto result = f();
    SQLSetConfigMode(old);
    return result;
}

// OnAdd finds its new row by the name and the " (User DSN)" suffix, so the wording here and there
// must stay the same.
std::string EntryText(const DataSourceEntry& e) {
    return e.name + (e.system ? " (System DSN)" : " (User DSN)") + " — " + e.driver;
}

}  // namespace

std::vector<DataSourceEntry> ListDataSources() {
    std::vector<DataSourceEntry> entries;
    OdbcHandle<SQL_HANDLE_ENV> env;
    // Without an environment the result is an empty list, which the caller cannot tell from having
    // no sources.
    if (!env.allocate(SQL_NULL_HANDLE)) return entries;
    // ODBC wants the version set before the environment is used for anything else.
    SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                  SQL_IS_INTEGER);
    for (const bool system : {true, false}) {
        SQLUSMALLINT direction = system ? SQL_FETCH_FIRST_SYSTEM : SQL_FETCH_FIRST_USER;
        SQLCHAR name[1024];
        SQLCHAR driver[1024];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT driverLength = 0;
        for (;;) {
            const SQLRETURN rc = SQLDataSources(env.get(), direction, name, sizeof name,
                                                &nameLength, driver, sizeof driver, &driverLength);
            if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
            // Copies both texts into the entry, since the next call overwrites the buffers.
            entries.push_back(
                {reinterpret_cast<char*>(name), reinterpret_cast<char*>(driver), system});
            direction = SQL_FETCH_NEXT;
        }
    }
    return entries;
}

std::vector<std::string> ListDrivers() {
    std::vector<std::string> drivers;
    OdbcHandle<SQL_HANDLE_ENV> env;
    if (!env.allocate(SQL_NULL_HANDLE)) return drivers;
    SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                  SQL_IS_INTEGER);
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    SQLCHAR name[1024];
    SQLCHAR attributes[4096];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    for (;;) {
        const SQLRETURN rc = SQLDrivers(env.get(), direction, name, sizeof name, &nameLength,
                                        attributes, sizeof attributes, &attributesLength);
        // SQL_SUCCESS_WITH_INFO also covers attributes too long for their buffer; they are not
        // used, so the driver's name is still taken.
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) break;
        drivers.emplace_back(reinterpret_cast<char*>(name));
        direction = SQL_FETCH_NEXT;
    }
    return drivers;
}

DataSourceAttributes ReadDataSourceAttributes(const std::string& name, bool system) {
    return InConfigMode(system ? ODBC_SYSTEM_DSN : ODBC_USER_DSN, [&] {
        DataSourceAttributes attributes;
        std::vector<char> keys(8192, 0);
        // A null key asks for the names of all keys in the section instead of one value. With
        // "Driver" and "Database" the buffer holds 7 + 9 = 16 bytes, and `at` goes 0, 7, 16.
        const int n = SQLGetPrivateProfileString(name.c_str(), nullptr, "", keys.data(),
                                                 static_cast<int>(keys.size()), kOdbcIni);
        // The keys come one after another, each ended by a zero byte.
        for (int at = 0; n > 0 && at < n && keys[at];) {
            const std::string key(&keys[at]);
            at += static_cast<int>(key.size()) + 1;
            // The driver travels separately, in DataSourceEntry::driver, and SQLWriteDSNToIni
            // writes it back; as an attribute it would appear twice.
            if (strcasecmp(key.c_str(), "Driver") == 0) continue;
            std::vector<char> value(4096, 0);
            SQLGetPrivateProfileString(name.c_str(), key.c_str(), "", value.data(),
                                       static_cast<int>(value.size()), kOdbcIni);
            attributes.emplace_back(key, value.data());
        }
        return attributes;
    });
}

bool WriteUserDataSource(const std::string& name, const std::string& driver,
                         const DataSourceAttributes& attributes, const std::string& oldName) {
    return InConfigMode(ODBC_USER_DSN, [&] {
        // After a rename the section under the old name would otherwise remain as a second source.
        if (!oldName.empty() && oldName != name) SQLRemoveDSNFromIni(oldName.c_str());
        // Written anew, so that a key taken out of the list goes too.
        SQLRemoveDSNFromIni(name.c_str());
        // Creates the section with its driver, so it comes after the removal and before the other
        // keys.
        if (!SQLWriteDSNToIni(name.c_str(), driver.c_str())) return false;
        for (const auto& [key, value] : attributes) {
            if (!SQLWritePrivateProfileString(name.c_str(), key.c_str(), value.c_str(), kOdbcIni)) {
                return false;
            }
        }
        return true;
    });
}

bool RemoveUserDataSource(const std::string& name) {
    return InConfigMode(ODBC_USER_DSN, [&] { return SQLRemoveDSNFromIni(name.c_str()) != 0; });
}

std::string UsualDriverKeys(const std::string& driver) {
    std::string name = driver;
    // Lower case lets a part of the name match however the driver is spelled: "SQLite3" becomes
    // "sqlite3" and contains "sqlite". The lambda takes unsigned char because std::tolower is not
    // defined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find("sqlite") != std::string::npos) return "Database=\r\nTimeout=5000\r\n";
    if (name.find("postgres") != std::string::npos)
        return "Servername=localhost\r\nPort=5432\r\nDatabase=\r\n";
    if (name.find("mariadb") != std::string::npos || name.find("mysql") != std::string::npos)
        return "SERVER=localhost\r\nPORT=3306\r\nDATABASE=\r\n";
    return {};
}

DataSourceAttributes ParseAttributeLines(const std::string& text) {
    DataSourceAttributes attributes;
    std::size_t start = 0;
    // `<=` lets the loop end by itself after a last line without a line feed. For "a=1\nb=2" (7
    // characters) `start` goes 0, 4, 8. A text that ends in a line feed gives one more, empty
    // line, which is skipped for having no "=".
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        // Only the first "=" divides, so "Options=a=b" gives the key "Options" and the value
        // "a=b".
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = Trimmed(line.substr(0, eq));
        if (key.empty() || strcasecmp(key.c_str(), "Driver") == 0) continue;
        // An empty value is kept: "Database=" still yields a pair.
        attributes.emplace_back(key, Trimmed(line.substr(eq + 1)));
    }
    return attributes;
}

// The reverse of ParseAttributeLines for keys without "=" and values without line breaks or outer
// blanks.
std::string AttributeLines(const DataSourceAttributes& attributes) {
    std::string text;
    for (const auto& [key, value] : attributes) text += key + "=" + value + "\r\n";
    return text;
}

// ---- the list ----

CDataSourcesDlg::CDataSourcesDlg(Dialog* parent) : Dialog(IDD_DATA_SOURCES, parent) {
    OnCommand(IDC_DSN_ADD, Event::Click, [this] { OnAdd(); });
    OnCommand(IDC_DSN_EDIT, Event::Click, [this] { OnEdit(); });
    OnCommand(IDC_DSN_LIST, Event::DoubleClick, [this] { OnEdit(); });
    OnCommand(IDC_DSN_REMOVE, Event::Click, [this] { OnRemove(); });
}

bool CDataSourcesDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    FillList();
    return true;
}

void CDataSourcesDlg::FillList() {
    ListBox list = List(IDC_DSN_LIST);
    // Read before ResetContent, which empties the list and its selection with it.
    const int selected = list.GetCurSel();
    m_entries = ListDataSources();
    list.ResetContent();
    for (const DataSourceEntry& e : m_entries) list.AddString(EntryText(e));
    // std::clamp needs its lower bound not above the upper one, which an empty list would break (0
    // and -1). Otherwise the same row stays selected where it can: after the last of 5 rows is
    // removed, 4 becomes 3, and no selection (-1) becomes 0.
    if (!m_entries.empty()) {
        list.SetCurSel(std::clamp(selected, 0, static_cast<int>(m_entries.size()) - 1));
    }
}

// The pointer leads into m_entries and holds only until the next FillList, so callers finish with
// it before they refill. The text is passed untranslated, since Tr is applied here.
const DataSourceEntry* CDataSourcesDlg::SelectedUserEntry(const char* noSelectionText) {
    const int selected = List(IDC_DSN_LIST).GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(m_entries.size())) {
        MessageBox(Tr(noSelectionText), Tr("Источники данных ODBC"), MB_ICONEXCLAMATION);
        return nullptr;
    }
    const DataSourceEntry& e = m_entries[selected];
    if (e.system) {
        MessageBox(Tr("Системные источники данных изменяет администратор системы (файл odbc.ini в "
                      "системном каталоге ODBC).") +
                       "\r\n" + Tr("Здесь можно изменить только пользовательские."),
                   Tr("Источники данных ODBC"), MB_ICONINFORMATION);
        return nullptr;
    }
    return &e;
}

void CDataSourcesDlg::OnAdd() {
    CDataSourceDlg dlg("", "", "", this);
    if (dlg.DoModal() != IDOK) return;
    // Without an old name, a user source that already has this name is replaced, because
    // WriteUserDataSource removes its section first.
    if (!WriteUserDataSource(dlg.m_strName, dlg.m_strDriver,
                             ParseAttributeLines(dlg.m_strAttributes))) {
        MessageBox(Tr("Не удалось записать источник данных ") + dlg.m_strName + ".",
                   Tr("Источники данных ODBC"), MB_ICONERROR);
    } else {
        m_strWritten = dlg.m_strName;
    }
    // The refill keeps a row number, not a name, and the new source may stand anywhere in the
    // list, so it is selected by its text afterwards.
    FillList();
    List(IDC_DSN_LIST).SelectString(-1, dlg.m_strName + " (User DSN)");
}

void CDataSourcesDlg::OnEdit() {
    const DataSourceEntry* e =
        SelectedUserEntry(TrNoop("Выберите в списке источник данных, который нужно изменить."));
    if (!e) return;
    const std::string oldName = e->name;
    // `false` reads the user's file, which fits because SelectedUserEntry returns no system entry.
    CDataSourceDlg dlg(e->name, e->driver, AttributeLines(ReadDataSourceAttributes(e->name, false)),
                       this);
    if (dlg.DoModal() != IDOK) return;
    // The old name goes along so that a rename replaces the source instead of adding another.
    if (!WriteUserDataSource(dlg.m_strName, dlg.m_strDriver,
                             ParseAttributeLines(dlg.m_strAttributes), oldName)) {
        MessageBox(Tr("Не удалось записать источник данных ") + dlg.m_strName + ".",
                   Tr("Источники данных ODBC"), MB_ICONERROR);
    } else {
        m_strWritten = dlg.m_strName;
    }
    FillList();
}

void CDataSourcesDlg::OnRemove() {
    const DataSourceEntry* e =
        SelectedUserEntry(TrNoop("Выберите в списке источник данных, который нужно удалить."));
    if (!e) return;
    const std::string name = e->name;
    if (MessageBox(Tr("Удалить источник данных ") + name + "?", Tr("Источники данных ODBC"),
                   MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    if (!RemoveUserDataSource(name)) {
        MessageBox(Tr("Не удалось удалить источник данных ") + name + ".",
                   Tr("Источники данных ODBC"), MB_ICONERROR);
    }
    // Refilled after a failure too, so the list shows what the driver manager reports now.
    FillList();
}

// ---- one source ----

CDataSourceDlg::CDataSourceDlg(std::string name, std::string driver, std::string attributes,
                               Dialog* parent)
    : Dialog(IDD_DATA_SOURCE, parent),
      m_strName(std::move(name)),
      m_strDriver(std::move(driver)),
      m_strAttributes(std::move(attributes)) {
    OnCommand(IDC_DSN_DRIVER, Event::SelChange, [this] { OnDriverChange(); });
}

bool CDataSourceDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    ComboBox drivers = Combo(IDC_DSN_DRIVER);
    for (const std::string& d : ListDrivers()) drivers.AddString(d);
    // A driver the source names but that is not installed still shows.
    int at = drivers.FindStringExact(-1, m_strDriver);
    // AddString gives the new row's index, which the selection below uses.
    if (at < 0 && !m_strDriver.empty()) at = drivers.AddString(m_strDriver);
    // The driver is selected before OnDriverChange runs, as that reads the selection to know which
    // keys to offer. A new source names no driver and starts on the first row.
    drivers.SetCurSel(at >= 0 ? at : 0);
    SetDlgItemText(IDC_DSN_NAME, m_strName);
    SetDlgItemText(IDC_DSN_ATTRIBUTES, m_strAttributes);
    // A new source starts from its driver's usual keys.
    if (m_strAttributes.empty()) OnDriverChange();
    if (!m_strName.empty()) SetWindowText(Tr("Источник данных ODBC: ") + m_strName);
    return true;
}

void CDataSourceDlg::OnDriverChange() {
    const std::string shown = GetDlgItemText(IDC_DSN_ATTRIBUTES);
    // The comparison is exact, so one changed character makes the text the user's own. Filling in
    // a path after "Database=" keeps the box as it is when the driver changes. It relies on the
    // box returning the offered text unchanged, line breaks included.
    if (!Trimmed(shown).empty() && shown != m_strOfferedKeys) return;  // the user's own
    const ComboBox drivers = Combo(IDC_DSN_DRIVER);
    // A driver without usual keys gives an empty text, which clears the box; the next change of
    // driver then counts as a fresh start.
    m_strOfferedKeys =
        UsualDriverKeys(drivers.GetCurSel() >= 0 ? drivers.GetLBText(drivers.GetCurSel()) : "");
    SetDlgItemText(IDC_DSN_ATTRIBUTES, m_strOfferedKeys);
}

// Each failed check returns without EndDialog, so the dialog stays open with the input in place.
// The members change only after the last check and until then hold what the constructor was given.
void CDataSourceDlg::OnOK() {
    const std::string name = Trimmed(GetDlgItemText(IDC_DSN_NAME));
    const ComboBox drivers = Combo(IDC_DSN_DRIVER);
    const std::string driver =
        drivers.GetCurSel() >= 0 ? drivers.GetLBText(drivers.GetCurSel()) : "";
    if (name.empty()) {
        MessageBox(Tr("Введите название источника данных."), Tr("Источник данных ODBC"),
                   MB_ICONEXCLAMATION);
        return;
    }
    // The installer's own test of the name, made here so that a bad one is reported before
    // anything is removed or written.
    if (!SQLValidDSN(name.c_str())) {
        MessageBox(Tr("Название источника данных не должно содержать символов []{}(),;?*=!@\\."),
                   Tr("Источник данных ODBC"), MB_ICONEXCLAMATION);
        return;
    }
    if (driver.empty()) {
        MessageBox(Tr("Выберите драйвер."), Tr("Источник данных ODBC"), MB_ICONEXCLAMATION);
        return;
    }
    m_strName = name;
    m_strDriver = driver;
    // Taken as typed; the list dialog parses it after IDOK, and lines without "=" drop out there.
    m_strAttributes = GetDlgItemText(IDC_DSN_ATTRIBUTES);
    EndDialog(IDOK);
}

}  // namespace veskarin
