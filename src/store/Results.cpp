/*
 * Wraps SQLite query results: Columns maps a statement's column names to positions, Cursor steps a
 * prepared statement and reads the current row, and Row keeps a copy of one row. A Cursor builds
 * its Columns once and shares them with every Row that row() makes, so name lookups need no
 * rebuild per row. The Cursor owns the statement and finalizes it when destroyed.
 */
#include "Database.h"

#include "Binding.h"
#include "Engine.h"

#include <sqlite3.h>

namespace velda {

// Each name is indexed as written and in lower case, and the first column to claim a key keeps it:
// for names {"Cuit", "cuit"} both keys point to 0, so the second column is reachable only by
// position.
Columns::Columns(QStringList names) : names_(std::move(names))
{
    for (int i = 0; i < names_.size(); ++i)
        for (const QString& k : {names_[i], names_[i].toLower()})
            if (!index_.contains(k))
                index_.insert(k, i);
}

int Columns::indexOf(QStringView name) const
{
    // Looked up without a copy: loops over many rows ask for columns by name on every row.
    auto it = index_.constFind(QString::fromRawData(name.data(), name.size()));
    // A miss on the exact spelling retries with the lower-cased name, the second key the
    // constructor stored.
    if (it == index_.cend())
        it = index_.constFind(name.toString().toLower());
    if (it != index_.cend())
        return *it;
    // A case-insensitive scan comes last before the dot rule, and it returns the first match.
    for (int i = 0; i < names_.size(); ++i)
        if (QStringView(names_[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // "Table.column" asked of a result that names the column alone.
    const auto dot = name.lastIndexOf(u'.');
    // The part after the last dot goes back through every step above.
    if (dot >= 0)
        return indexOf(name.mid(dot + 1));
    return -1;
}

int Columns::require(QStringView name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw noSuchColumn(name);
    return i;
}

QVariant Row::value(QStringView column) const
{
    // A Row without columns throws for every name, as for an unknown one; an index past the stored
    // values yields a null QVariant.
    const int i = columns_ ? columns_->indexOf(column) : -1;
    if (i < 0)
        throw noSuchColumn(column);
    return values_.value(i);
}

const QVariant& Row::at(int index) const
{
    // A reference is returned, so an out-of-range index needs an object that outlives the call,
    // and this shared null serves them all.
    static const QVariant kNull;
    return index >= 0 && index < values_.size() ? values_.at(index) : kNull;
}

namespace {
std::shared_ptr<const Columns> statementColumns(sqlite3_stmt* stmt)
{
    QStringList names;
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i)
        names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    return std::make_shared<const Columns>(names);
}
} // namespace

Cursor::Cursor(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt), columns_(statementColumns(stmt)) {}
// The source's statement is cleared so only one destructor finalizes it; a moved-from cursor
// answers next() with false.
Cursor::Cursor(Cursor&& o) noexcept : db_(o.db_), stmt_(o.stmt_), columns_(std::move(o.columns_))
{
    o.stmt_ = nullptr;
}
Cursor::~Cursor()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

bool Cursor::next()
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any code other than a row or the end is raised, so a failing step does not end a loop as if
    // the rows ran out.
    throw engineError(db_, rc);
}

QVariant Cursor::value(int index) const
{
    return columnValue(stmt_, index);
}
QVariant Cursor::value(QStringView column) const
{
    const int i = columns_->indexOf(column);
    if (i < 0)
        throw noSuchColumn(column);
    return columnValue(stmt_, i);
}

Cursor::Kind Cursor::kind(int index) const
{
    switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_NULL:
        return Kind::Null;
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_BLOB:
        return Kind::Blob;
    default:
        return Kind::Text;
    }
}
qlonglong Cursor::integer(int index) const
{
    return sqlite3_column_int64(stmt_, index);
}
double Cursor::real(int index) const
{
    return sqlite3_column_double(stmt_, index);
}
QByteArrayView Cursor::utf8(int index) const
{
    // The view points into the statement's current row and holds only until the next step or
    // finalize; a Null column gives an empty view.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return QByteArrayView(p, p ? sqlite3_column_bytes(stmt_, index) : 0);
}

Cursor::Raw Cursor::raw(int index) const
{
    // Reading the column's value directly is sound because connections have no
    // engine mutex to hold, which is all a "protected" value adds.
    sqlite3_value* v = sqlite3_column_value(stmt_, index);
    Raw r;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        r.kind = Kind::Integer;
        r.integer = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        r.kind = Kind::Real;
        r.real = sqlite3_value_double(v);
        break;
    case SQLITE_BLOB: {
        r.kind = Kind::Blob;
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        r.text = QByteArrayView(p, p ? sqlite3_value_bytes(v) : 0);
        break;
    }
    default: {
        r.kind = Kind::Text;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        r.text = QByteArrayView(p, p ? sqlite3_value_bytes(v) : 0);
        break;
    }
    }
    return r;
}

Row Cursor::row() const
{
    // Values are copied out, so the Row outlives the next step, while the Columns are shared.
    QVariantList values;
    values.reserve(columns_->size());
    for (int i = 0; i < columns_->size(); ++i)
        values << columnValue(stmt_, i);
    return Row(columns_, std::move(values));
}

} // namespace velda
