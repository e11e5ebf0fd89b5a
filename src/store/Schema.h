#pragma once

#include <QString>
#include <vector>

namespace velda {

class Database;

enum class ColumnType { Text, Integer, Long, Byte, Double, DateTime };

struct ColumnDef {
    const char* name;
    ColumnType type;
    int size = 0;                       // Text only
    bool allowEmpty = true;             // Text only: whether "" may be stored
    const char* defaultValue = nullptr; // SQL literal; nullptr = Null
};

struct TableDef {
    const char* name;
    std::vector<ColumnDef> columns;
    std::vector<const char*> primaryKey;
};

// The application database's tables, in creation order, each with its columns in order.
const std::vector<TableDef>& applicationSchema();
const TableDef* findTable(const QString& name);
QString createTableSql(const TableDef& table);

// The version of the tables this program makes and reads, kept in each new file
// (the engine's user_version); files made before it was kept carry 0.
constexpr int kVersionEsquema = 1;

// Creates every table in one transaction, and records kVersionEsquema; nothing is left half-built.
void buildSchema(Database& db);
// Adds to a file an earlier version made the columns it lacks (each Null or its
// default), in one transaction.
void completoColumnas(Database& db);

// The report queries: names and SQL over the application tables and the linked ones.
QString corralonesQuerySql();
QString empConstQuerySql();

} // namespace velda
