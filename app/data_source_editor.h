#pragma once
// The program's own data-source editor, in place of a platform data source administrator:
// it lists the user and system ODBC data sources with their drivers and adds, edits and
// removes user data sources through unixODBC's installer functions.  Modal; the caller
// refills its own list when it returns.

#include <string>
#include <utility>
#include <vector>

#include "platform/dialog.h"

namespace veskarin {

struct DataSourceEntry {
    std::string name;
    std::string driver;  // the driver's name as the data source names it
    bool system = false;
};

using DataSourceAttributes = std::vector<std::pair<std::string, std::string>>;

// System data sources, then user data sources, in the driver manager's order.
std::vector<DataSourceEntry> ListDataSources();
// The names of the installed drivers.
std::vector<std::string> ListDrivers();
// Every key=value of the data source except its driver.
DataSourceAttributes ReadDataSourceAttributes(const std::string& name, bool system);
// Writes a user data source anew (replacing every key it had); `oldName` is the name it had
// before an edit, removed when it differs.  False when the installer refuses.
bool WriteUserDataSource(const std::string& name, const std::string& driver,
                         const DataSourceAttributes& attributes, const std::string& oldName = {});
bool RemoveUserDataSource(const std::string& name);

// The keys a data source of `driver` usually needs, as "key=value" lines (CR LF) with the
// usual values where there are any (the server on this machine, the engine's port): for the
// SQLite, PostgreSQL (psqlODBC) and MariaDB/MySQL drivers, known by their names; empty for
// another driver.
std::string UsualDriverKeys(const std::string& driver);

// "key=value" lines (CR LF) into attributes; blank lines, lines without "=" and the key
// "Driver" are left out.
DataSourceAttributes ParseAttributeLines(const std::string& text);
std::string AttributeLines(const DataSourceAttributes& attributes);

// The list of data sources (template 140).
class CDataSourcesDlg : public Dialog {
public:
    explicit CDataSourcesDlg(Dialog* parent = nullptr);

    std::vector<DataSourceEntry> m_entries;  // in the order of list IDC_DSN_LIST
    // The user data source added or changed last, which the caller then selects; empty when
    // none was.
    std::string m_strWritten;

    void FillList();

protected:
    bool OnInitDialog() override;
    void OnAdd();
    void OnEdit();
    void OnRemove();

private:
    // The selected entry, or null (with a message) when none is selected or it is a system one.
    const DataSourceEntry* SelectedUserEntry(const char* noSelectionText);
};

// One data source (template 141): name, driver, attributes.
class CDataSourceDlg : public Dialog {
public:
    CDataSourceDlg(std::string name, std::string driver, std::string attributes,
                   Dialog* parent = nullptr);

    std::string m_strName;
    std::string m_strDriver;
    std::string m_strAttributes;  // key=value lines, CR LF

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    // Another driver chosen: an attributes box that is empty, or still holds the keys offered
    // for the driver before, gets the new driver's usual keys.
    void OnDriverChange();

private:
    std::string m_strOfferedKeys;  // what the attributes box was last given for a driver
};

}  // namespace veskarin
