#pragma once
// The database systems the program recognises and the column types each one is spoken to in.

#include <string_view>

namespace veskarin {

enum DbmsKind : int {
    DBMS_MSSQL = 0,
    DBMS_MYSQL = 1,  // MySQL, and MariaDB, which speaks the same dialect
    DBMS_ACCESS = 2,
    DBMS_ORACLE = 3,
    DBMS_POSTGRESQL = 4,
    DBMS_SQLITE = 5,  // the embedded default
};

// Kind for a database system name as SQL_DBMS_NAME reports it, compared in full without
// regard to letter case; false when the name is none of the known ones.
bool DbmsKindFromName(std::string_view name, DbmsKind& kind);

// Type of the SAC and FAP columns ("NTEXT", "MEDIUMTEXT", "LONGCHAR", "CLOB", "TEXT").
const char* TextType(DbmsKind kind);
// Type of the date columns ("DATETIME", "DATE", "TIMESTAMP").
const char* DateType(DbmsKind kind);

// What a CREATE TABLE of the kind ends with before its semicolon: on MySQL the Unicode
// character set, whatever the server's default.
const char* TableOptions(DbmsKind kind);

}  // namespace veskarin
