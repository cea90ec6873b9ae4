#include "db/schema.h"

#include <strings.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "db/statement.h"
#include "formats/translate.h"

namespace veskarin {

namespace {

constexpr const char* kSitechan = "SITECHAN";
constexpr const char* kIdSens = "ID_SENS";
constexpr const char* kIdFreq = "ID_FREQ";
constexpr const char* kCalibration = "CALIBRATION";

// The catalog functions take names as SQLCHAR* though they never write them.
SQLCHAR* CatalogName(const char* name) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(name));
}

const char* NindexType(DbmsKind kind) {
    switch (kind) {
    case DBMS_MYSQL: return "INT AUTO_INCREMENT UNIQUE";
    case DBMS_ACCESS: return "COUNTER";
    case DBMS_SQLITE: return "INTEGER UNIQUE";
    default: return "INT UNIQUE";
    }
}

std::string SitechanStatement(DbmsKind kind) {
    return std::string("CREATE TABLE SITECHAN(NINDEX ") + NindexType(kind) +
           ",STA VARCHAR(8) NOT NULL,CHAN VARCHAR(8) NOT NULL,NGROUP INT NOT NULL,CHANINDEX "
           "INT,EDEPTH FLOAT,LAT FLOAT,LON FLOAT,SPS FLOAT NOT NULL,HANG FLOAT,VANG FLOAT,DESCR "
           "VARCHAR(128),CALIBFILE " +
           (kind == DBMS_ACCESS ? "VARCHAR" : "VARCHAR(255)") + ",LDDATE " + DateType(kind) +
           ",LCODE VARCHAR(8));";
}

// Runs one creation statement and reports it: the success text with the information icon,
// or the failure prefix with the driver's message and `failureIcon`.
bool CreateTable(DbConnection& db, const std::string& sql, const char* table,
                 unsigned failureIcon) {
    Statement stmt(db);
    if (!stmt.ok()) return false;
    const std::string caption = Tr("Создание таблицы ") + table;
    std::string statement = sql;
    if (statement.ends_with(';'))
        statement.insert(statement.size() - 1, TableOptions(db.m_nDbmsKind));
    if (!stmt.ExecDirect(statement)) {
        db.Boxes().MessageBox(Tr("При попытке создания таблицы ") + table +
                                  Tr(" произошла ошибка:") + "\r\n" + stmt.Diagnostic(),
                              caption, failureIcon);
        return false;
    }
    db.Boxes().MessageBox(Tr("Таблица ") + table + Tr(" создана успешно!"), caption,
                          MB_ICONINFORMATION);
    return true;
}

struct UnitRow {
    SQLSMALLINT code;
    const char* sensUnits;
    const char* calibUnits;
};

constexpr UnitRow kIdSensRows[] = {
    {0, "counts/m", "nm/counts"},
    {1, "counts*sec/m", "nm/counts*sec"},
    {2, "counts*sec**2/m", "nm/counts*sec**2"},
    {3, "counts/Pa", "Pa/counts"},
    {4, "counts", "1/counts"},
    {5, "M/M", "1/counts"},
    {6, "C", "1/counts"},
    {7, "V", "1/Volts"},
    {8, "B", "1/B"},
    {9, "PERCENT", "Percent"},
    {10, "D", "1/D"},
    {11, "T", "1/T"},
};

// A question of several lines, each translated on its own.
bool Ask(DbConnection& db, std::initializer_list<const char*> lines) {
    std::string question;
    for (const char* line : lines) question += (question.empty() ? "" : "\r\n") + Tr(line);
    return db.Boxes().MessageBox(question, {}, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

std::string CalibrationStatement(DbmsKind kind) {
    if (kind == DBMS_ORACLE)
        return "CREATE TABLE CALIBRATION(NETWORK VARCHAR(8) NOT NULL, LOCATION VARCHAR(8) NOT "
               "NULL, STA VARCHAR(8) NOT NULL, CHAN VARCHAR(8) NOT NULL, STARTDATE DATE NOT "
               "NULL, ENDDATE DATE, SENS FLOAT, ID_SENS INT REFERENCES ID_SENS (ID_SENS), FREQ "
               "FLOAT, ID_FREQ INT REFERENCES ID_FREQ (ID_FREQ), SAC CLOB, FAP CLOB, LDDATE "
               "DATE, PRIMARY KEY(NETWORK,LOCATION,STA,CHAN,STARTDATE));";
    const std::string t = TextType(kind), d = DateType(kind);
    return "CREATE TABLE CALIBRATION(NETWORK VARCHAR(8) NOT NULL,LOCATION VARCHAR(8) NOT "
           "NULL,STA VARCHAR(8) NOT NULL, CHAN VARCHAR(8) NOT NULL,STARTDATE " +
           d + " NOT NULL,ENDDATE " + d +
           ",SENS FLOAT,ID_SENS INT REFERENCES ID_SENS,FREQ FLOAT,ID_FREQ INT REFERENCES "
           "ID_FREQ,SAC " +
           t + ",FAP " + t + ",LDDATE " + d + ",PRIMARY KEY(NETWORK,LOCATION,STA,CHAN,STARTDATE));";
}

bool DetectDbmsKind(DbConnection& db) { return db.DetectKind(); }

bool CreateSitechanTable(DbConnection& db) {
    return CreateTable(db, SitechanStatement(db.m_nDbmsKind), kSitechan, MB_ICONEXCLAMATION);
}

namespace {

// Runs `sql`, prepared once, for each row of values.  The rows' own results are not
// examined: a row that fails is simply missing.  False only when no statement can be made.
bool RunForRows(const DbConnection& db, const char* sql,
                const std::vector<std::vector<Param>>& rows) {
    Statement stmt(db);
    if (!stmt.ok()) return false;
    if (stmt.Prepare(sql))
        for (const std::vector<Param>& row : rows) stmt.Execute(row);
    return true;
}

}  // namespace

bool PrepareIdSensTable(DbConnection& db, bool create) {
    std::vector<std::vector<Param>> rows;
    if (create) {
        if (!CreateTable(db,
                         "CREATE TABLE ID_SENS(ID_SENS INT NOT NULL,SENS_UNITS VARCHAR(50) NOT "
                         "NULL,CALIB_UNITS VARCHAR(50) NOT NULL,PRIMARY KEY(ID_SENS));",
                         kIdSens, MB_ICONERROR))
            return false;
        for (const UnitRow& row : kIdSensRows)
            rows.push_back({Short(row.code), UnitName(row.sensUnits), UnitName(row.calibUnits)});
        RunForRows(db, "INSERT INTO ID_SENS VALUES(?,?,?);", rows);
        return true;
    }
    // Older tables named the first three units differently; bring them to today's names.
    for (int i = 0; i < 3; ++i)
        rows.push_back({UnitName(kIdSensRows[i].calibUnits), Short(kIdSensRows[i].code)});
    return RunForRows(db, "UPDATE ID_SENS SET CALIB_UNITS=? WHERE ID_SENS=?;", rows);
}

bool CreateIdFreqTable(DbConnection& db) {
    if (!CreateTable(db,
                     "CREATE TABLE ID_FREQ(ID_FREQ INT NOT NULL,FREQ_UNITS VARCHAR(50) NOT "
                     "NULL,PRIMARY KEY(ID_FREQ));",
                     kIdFreq, MB_ICONERROR))
        return false;
    return RunForRows(db, "INSERT INTO ID_FREQ VALUES(?,?);",
                      {{Short(0), UnitName("Hz")}, {Short(1), UnitName("rad/sec")}});
}

bool CreateCalibrationTable(DbConnection& db) {
    return CreateTable(db, CalibrationStatement(db.m_nDbmsKind), kCalibration, MB_ICONERROR);
}

bool AddColumn(DbConnection& db, const char* table, const char* column, const char* type) {
    if (!ExecuteOnce(db, std::string("ALTER TABLE ") + table + " ADD " + column + " " + type))
        return false;
    db.Boxes().MessageBox(Tr("В таблицу ") + table + Tr(" добавлено поле ") + column + "!",
                          Tr("Добавление поля ") + column + Tr(" в таблицу ") + table,
                          MB_ICONINFORMATION);
    return true;
}

bool ColumnTypeIs(DbConnection& db, const char* table, const char* column, const char* type) {
    Statement stmt(db);
    if (!stmt.ok()) return false;
    if (SQLColumns(stmt.handle(), nullptr, 0, nullptr, 0, CatalogName(table), SQL_NTS,
                   CatalogName(column), SQL_NTS) == SQL_ERROR)
        return false;
    TextColumn& typeName = stmt.BindTextColumn(6, kTypeNameSize);
    if (!stmt.Fetch()) return false;
    std::string reported = typeName.str(), expected = type;
    for (auto* s : {&reported, &expected})
        for (char& c : *s)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return reported == expected;
}

bool ChangeColumnType(DbConnection& db, const char* table, const char* column, const char* type) {
    // MySQL changes a column's type with MODIFY; ALTER COLUMN there only sets defaults.
    const char* change = db.m_nDbmsKind == DBMS_MYSQL ? " MODIFY " : " ALTER COLUMN ";
    if (!ExecuteOnce(db, std::string("ALTER TABLE ") + table + change + column + " " + type))
        return false;
    db.Boxes().MessageBox(
        Tr("Тип поля ") + column + Tr(" таблицы ") + table + Tr(" изменен на ") + type + "!",
        Tr("Изменения типа поля ") + column, MB_ICONINFORMATION);
    return true;
}

bool StationIndexExists(const DbConnection& db) {
    Statement stmt(db);
    if (!stmt.ok()) return false;
    // one row per column of each index (the table's own statistics row has NULL in both)
    ShortColumn& position = stmt.BindShortColumn(8);
    TextColumn& column = stmt.BindTextColumn(9, 130);
    if (!SQL_SUCCEEDED(SQLStatistics(stmt.handle(), nullptr, 0, nullptr, 0,
                                     CatalogName(kCalibration), SQL_NTS, SQL_INDEX_ALL, SQL_QUICK)))
        return false;
    while (stmt.Fetch())
        if (!position.isNull() && position.value == 1 &&
            strcasecmp(column.str().c_str(), "STA") == 0)
            return true;
    return false;
}

bool CreateStationIndex(DbConnection& db) {
    if (StationIndexExists(db)) return true;
    return ExecuteOnce(db,
                       "CREATE INDEX CALIBRATION_STA ON CALIBRATION(STA,NETWORK,CHAN,LOCATION);");
}

bool NormaliseSqliteDates(DbConnection& db) {
    // SQLite keeps a date as the text it was given.  The driver binds and compares timestamps
    // as 'yyyy-mm-dd hh:mm:ss.sss'; a row another program (or an older DATE column) left as
    // '2001-02-03' is listed but never matched by an exact start.  Such texts are rewritten
    // in the driver's form; what SQLite cannot read as a date is left as it is.
    bool done = true;
    for (const char* column : {"STARTDATE", "ENDDATE", "LDDATE"}) {
        const std::string c = column;
        const std::string form = "strftime('%Y-%m-%d %H:%M:%f'," + c + ")";
        done = ExecuteOnce(db, "UPDATE CALIBRATION SET " + c + "=" + form + " WHERE " + c + "<>" +
                                   form + ";") &&
               done;
    }
    return done;
}

bool CheckSchema(DbConnection& db) {
    if (!DetectDbmsKind(db)) {
        db.Boxes().MessageBox(Tr("Не удалось опредилить тип базы данных"), {}, MB_ICONERROR);
        return false;
    }

    // SITECHAN only feeds the file lookup: the program works without it.
    if (db.TableExists(kSitechan)) {
        if (!db.ColumnExists(kSitechan, "LCODE") &&
            Ask(db, {TrNoop("В таблице SITECHAN отсутствует поле LCODE."), TrNoop("Добавить?")}))
            AddColumn(db, kSitechan, "LCODE", "VARCHAR(8)");
    } else if (Ask(db,
                   {TrNoop("В базе данных отсутствует таблица SITECHAN."), TrNoop("Создать?")})) {
        CreateSitechanTable(db);
    }

    if (db.TableExists(kIdSens)) {
        PrepareIdSensTable(db, false);
    } else {
        if (!Ask(db, {TrNoop("В базе данных отсутствует таблица ID_SENS."),
                      TrNoop("Таблица ID_SENS необходима для корректной работы программы."),
                      TrNoop("Создать?")}))
            return false;
        if (!PrepareIdSensTable(db, true)) return false;
    }

    if (!db.TableExists(kIdFreq)) {
        if (!Ask(db, {TrNoop("В базе данных отсутствует таблица ID_FREQ."),
                      TrNoop("Таблица ID_FREQ необходима для корректной работы программы."),
                      TrNoop("Создать?")}))
            return false;
        if (!CreateIdFreqTable(db)) return false;
    }

    if (!db.TableExists(kCalibration)) {
        if (!Ask(db,
                 {TrNoop("В базе данных отсутствует таблица CALIBRATION."),
                  TrNoop("Таблица CALIBRATION необходима работы программы."), TrNoop("Создать?")}))
            return false;
        if (!CreateCalibrationTable(db)) return false;
        CreateStationIndex(db);
        return true;
    }

    const char* t = TextType(db.m_nDbmsKind);
    const char* d = DateType(db.m_nDbmsKind);
    bool rebuild = false;
    const bool mysql = db.m_nDbmsKind == DBMS_MYSQL;
    // On MySQL a LONGTEXT holds a response too and is never narrowed.
    auto textHoldsResponse = [&](const char* column) {
        return ColumnTypeIs(db, kCalibration, column, t) ||
               (mysql && ColumnTypeIs(db, kCalibration, column, "LONGTEXT"));
    };
    const bool hasFap = db.ColumnExists(kCalibration, "FAP");
    bool changeText = true;
    if (mysql && ((db.ColumnExists(kCalibration, "SAC") && !textHoldsResponse("SAC")) ||
                  (hasFap && !textHoldsResponse("FAP"))))
        // Declined, the columns stay: a text too long for them is refused when stored.
        changeText =
            Ask(db, {TrNoop("Поля SAC и FAP таблицы CALIBRATION вмещают не более 65535 байт, "
                            "меньше длины отклика."),
                     TrNoop("Расширить их до MEDIUMTEXT?")});
    if (hasFap) {
        if (changeText && !textHoldsResponse("FAP") &&
            !ChangeColumnType(db, kCalibration, "FAP", t))
            rebuild = true;
    } else if (!AddColumn(db, kCalibration, "FAP", t)) {
        rebuild = true;
    }
    if (changeText && !textHoldsResponse("SAC") && !ChangeColumnType(db, kCalibration, "SAC", t))
        rebuild = true;
    if (!db.ColumnExists(kCalibration, "LDDATE") && !AddColumn(db, kCalibration, "LDDATE", d))
        rebuild = true;
    bool startOk = ColumnTypeIs(db, kCalibration, "STARTDATE", d);
    if (!startOk) startOk = ChangeColumnType(db, kCalibration, "STARTDATE", d);
    if (!startOk || rebuild) RebuildCalibrationTable(db);
    // a login without the right to make it works on, only slower
    CreateStationIndex(db);
    if (db.m_nDbmsKind == DBMS_SQLITE) NormaliseSqliteDates(db);
    return true;
}

}  // namespace veskarin
