#include "db/dialect.h"

#include <strings.h>

#include <string>

namespace veskarin {

bool DbmsKindFromName(std::string_view name, DbmsKind& kind) {
    static constexpr struct {
        const char* name;
        DbmsKind kind;
    } kNames[] = {
        {"mysql", DBMS_MYSQL},
        {"access", DBMS_ACCESS},
        {"Microsoft SQL Server", DBMS_MSSQL},
        {"Oracle", DBMS_ORACLE},
        {"PostgreSQL", DBMS_POSTGRESQL},
        // MariaDB's driver names its own system; it is the MySQL dialect.
        {"MariaDB", DBMS_MYSQL},
        {"SQLite", DBMS_SQLITE},
    };
    const std::string n(name);
    for (const auto& entry : kNames) {
        if (strcasecmp(n.c_str(), entry.name) == 0) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

const char* TextType(DbmsKind kind) {
    switch (kind) {
    case DBMS_MSSQL: return "NTEXT";
    // TEXT holds 65,535 bytes, less than a response of 131,071 characters.
    case DBMS_MYSQL: return "MEDIUMTEXT";
    case DBMS_ACCESS: return "LONGCHAR";
    case DBMS_ORACLE: return "CLOB";
    // PostgreSQL has no LONGCHAR type; TEXT holds the whole response.
    case DBMS_POSTGRESQL: return "TEXT";
    case DBMS_SQLITE: return "TEXT";
    }
    return "TEXT";
}

const char* TableOptions(DbmsKind kind) {
    return kind == DBMS_MYSQL ? " DEFAULT CHARSET=utf8mb4" : "";
}

const char* DateType(DbmsKind kind) {
    switch (kind) {
    case DBMS_MSSQL:
    case DBMS_MYSQL:
    case DBMS_ACCESS: return "DATETIME";
    case DBMS_ORACLE: return "DATE";
    // DATE on PostgreSQL drops the time of day, so two starts on one day would collide on the
    // key; TIMESTAMP keeps it.
    case DBMS_POSTGRESQL: return "TIMESTAMP";
    case DBMS_SQLITE: return "TIMESTAMP";
    }
    return "TIMESTAMP";
}

}  // namespace veskarin
