#pragma once

#include "Error.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velda {

struct OpenOptions {
    bool exclusive = false; // no other process may open the file while we hold it
    bool readOnly = false;
    bool create = false; // make the file when it is missing
    QString password;    // checked against the file's verifier, if it has one
};

// The columns of a result, shared by all its rows so that a row costs its values only.
class Columns {
public:
    Columns() = default;
    explicit Columns(QStringList names);
    const QStringList& names() const { return names_; }
    int indexOf(QStringView name) const; // case-insensitive; -1 when absent
    // The same, found once for a loop over many rows; throws Error when absent, as Row::value does.
    int require(QStringView name) const;
    int size() const { return int(names_.size()); }

private:
    QStringList names_;
    // Each name as given and in lower case, so that a loop over many rows finds
    // its columns without a scan; the first column of a name wins.
    QHash<QString, int> index_;
};

// QVariant::toDouble, with the engine's whole numbers read directly: the general
// conversion costs loops over many rows more than the rest of their reading.
inline double numberOf(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong ? double(v.toLongLong()) : v.toDouble();
}

// One row of a result. Null is an invalid QVariant, distinct from 0 and "".
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const Columns> columns, QVariantList values) : columns_(std::move(columns)), values_(std::move(values)) {}
    QVariant value(QStringView column) const; // throws when the column is unknown
    QVariant value(int index) const { return at(index); }
    bool isNull(QStringView column) const { return value(column).isNull(); }
    QString text(QStringView column) const { return value(column).toString(); }
    qlonglong integer(QStringView column) const { return value(column).toLongLong(); }
    double number(QStringView column) const { return value(column).toDouble(); }
    // By position (Columns::require), without a copy of the value: Null beyond the last column.
    const QVariant& at(int index) const;
    bool isNull(int index) const { return at(index).isNull(); }
    QString text(int index) const { return at(index).toString(); }
    qlonglong integer(int index) const { return at(index).toLongLong(); }
    double number(int index) const { return numberOf(at(index)); }
    bool has(QStringView column) const { return columns_ && columns_->indexOf(column) >= 0; }
    const QVariantList& values() const { return values_; }
    const Columns& columns() const { return *columns_; }

private:
    std::shared_ptr<const Columns> columns_;
    QVariantList values_;
};

using Rows = std::vector<Row>;

// A forward cursor over a statement, for results too large to hold at once.
class Cursor {
public:
    Cursor(Cursor&&) noexcept;
    ~Cursor();
    bool next(); // false after the last row
    QVariant value(int index) const;
    QVariant value(QStringView column) const;
    Row row() const;
    // The engine's own form of a value, for loops over many rows that cannot
    // afford a QVariant each; the text stays valid until next().
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind(int index) const;
    qlonglong integer(int index) const;
    double real(int index) const;
    QByteArrayView utf8(int index) const;
    // The same in one call: a third of the engine's work per value of the three.
    struct Raw {
        Kind kind = Kind::Null;
        qlonglong integer = 0;
        double real = 0;
        QByteArrayView text; // text or blob bytes
    };
    Raw raw(int index) const;
    const Columns& columns() const { return *columns_; }

private:
    friend class Database;
    Cursor(sqlite3* db, sqlite3_stmt* stmt);
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    std::shared_ptr<const Columns> columns_;
};

class Database;

// One statement prepared once and run many times, for loops that write many
// rows: every run binds all of its values afresh, as execute() binds them (a
// run short of values is refused).
class Statement {
public:
    Statement(Statement&&) noexcept;
    ~Statement();
    void run(const QVariantList& values); // throws Error

private:
    friend class Database;
    Statement(const Database& db, sqlite3_stmt* stmt) : db_(&db), stmt_(stmt) {}
    const Database* db_;
    sqlite3_stmt* stmt_;
    std::string textos_; // the texts of the row being run
};

// One connection to one database file: the engine layer every core talks to.
// Values from outside go in as bound parameters ("?" in the text, in order).
// Written one job a file: Database.cpp (opening, statements, transactions),
// Links.cpp (links, named queries), Password.cpp (the verifier), Binding.cpp
// and Results.cpp (values in and out), Engine.cpp (the engine's failures).
class Database {

public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void open(const QString& path, const OpenOptions& options); // throws Error
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }

    // Throws on any error: a statement never half-succeeds silently.
    int execute(const QString& sql, const QVariantList& params = {});
    Rows query(const QString& sql, const QVariantList& params = {}) const;
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const; // Null when no row
    bool exists(const QString& sql, const QVariantList& params = {}) const;
    Cursor cursor(const QString& sql, const QVariantList& params = {}) const;
    qlonglong lastInsertRowId() const;

    void beginTrans();
    void commitTrans();
    void rollback();
    bool inTransaction() const { return transactionDepth_ > 0; }

    // Tables of the file plus the linked ones, sorted by name as the engine lists them.
    QStringList tables() const;
    QStringList columns(const QString& table) const;
    bool fieldExists(const QString& field, const QString& table) const;
    // Named SELECT kept for this connection's run (recreated at every start).
    void createQuery(const QString& name, const QString& sql);
    bool queryExists(const QString& name) const;
    // Makes the same-named table of another file readable here. The file is
    // attached read-only: a write through this connection is refused, and a
    // transaction here never locks or journals that file (its own connection writes it).
    void linkTable(const QString& sourcePath, const QString& table);
    // Holds the engine's exclusive lock on this connection's own file until close:
    // no other connection, of this or any program, reads or writes it meanwhile.
    void holdExclusiveLock();

    // Writes the password verifier into a file this connection opened read-write.
    void protect(const QString& password);

    // The SQL prepared once (no values bound yet) for many runs.
    Statement statement(const QString& sql) const;

    sqlite3* handle() const { return db_; }

private:
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& params) const;
    sqlite3_stmt* compile(const QString& sql) const;
    void lockFile(const QString& path, const OpenOptions& options);
    void checkPassword(const QString& password);
    bool passwordMatches(const QString& schema, const QString& password) const;

    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    QString path_;
    int transactionDepth_ = 0;
    QStringList linked_;
    QStringList attached_;
    QString password_; // kept for links to protected files; never shown
};

// Rolls back unless commit() is reached.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.beginTrans(); }
    ~Transaction()
    {
        if (!done_) {
            try {
                db_.rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit()
    {
        db_.commitTrans();
        done_ = true;
    }

private:
    Database& db_;
    bool done_ = false;
};

} // namespace velda
