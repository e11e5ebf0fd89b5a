#include "Database.h"

#include "Archivos.h"
#include "Binding.h"
#include "Engine.h"
#include "OrdenAlfabetico.h"
#include "Password.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velda {

namespace {
Error sinConexion()
{
    return Error(err::Generic, QStringLiteral("El objeto no es válido o no está definido: la base de datos no está abierta."));
}

Error sinTransaccion()
{
    return Error(err::Generic, QStringLiteral("Intentó confirmar o deshacer una transacción sin haber iniciado una transacción."));
}
} // namespace

Database::Database() = default;
Database::~Database()
{
    try {
        close();
    } catch (...) {
    }
}

void Database::lockFile(const QString& path, const OpenOptions& options)
{
    const QByteArray native = QFile::encodeName(path);
    lockFd_ = ::open(native.constData(), options.readOnly ? O_RDONLY | O_CLOEXEC : O_RDWR | O_CLOEXEC);
    if (lockFd_ < 0)
        throw Error(err::FileNotFound, QStringLiteral("No se pudo abrir el archivo '%1'.").arg(QFileInfo(path).fileName()));
    if (::flock(lockFd_, (options.exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int e = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        if (e == EWOULDBLOCK) {
            if (options.exclusive)
                throw Error(err::InUse,
                            QStringLiteral("El archivo '%1' ya está en uso por otro usuario o programa.").arg(QFileInfo(path).fileName()));
            throw Error(err::ExclusiveInUse, QStringLiteral("No se pudo usar '%1'; el archivo ya está en uso exclusivo por otro usuario.")
                                                 .arg(QFileInfo(path).fileName()));
        }
        throw Error(err::Io, QStringLiteral("No se pudo bloquear el archivo '%1'.").arg(QFileInfo(path).fileName()));
    }
}

void Database::open(const QString& path, const OpenOptions& options)
{
    close();
    const bool existed = QFileInfo::exists(path);
    if (!existed && !options.create)
        throw Error(err::FileNotFound, QStringLiteral("No se encontró el archivo '%1'.").arg(QDir::toNativeSeparators(path)));
    if (!existed)
        creoPrivado(path);
    lockFile(path, options);
    // Absolute, so that no name is taken for a URI; URIs are how links attach read-only.
    const QByteArray native = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // A connection is only ever used by the thread that opened it: the engine's
    // own locking around every call would be pure cost.
    const int flags = (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    // Likewise the engine's memory statistics, which nothing reads, take a global lock on every
    // allocation. Set before the engine starts; later it is refused, harmlessly.
    static const int sinEstadisticas = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(sinEstadisticas);
    int rc = sqlite3_open_v2(native.constData(), &db_, flags, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw engineError(db_, rc);
        sqlite3_extended_result_codes(db_, 1);
        if (!orden::registro(db_))
            throw engineError(db_, sqlite3_errcode(db_));
        rc = sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if ((rc & 0xff) == SQLITE_NOTADB)
                throw Error(err::NotADatabase,
                            QStringLiteral("No se reconoce el formato de la base de datos '%1'.").arg(QFileInfo(path).fileName()));
            throw engineError(db_, rc);
        }
        // The engine's default cache (2 MB) is smaller than one declaration's indexes: an
        // import of 99,999 records read back the pages it had just written.
        if ((rc = sqlite3_exec(db_, kCache, nullptr, nullptr, nullptr)) != SQLITE_OK)
            throw engineError(db_, rc);
        // Only a file with nothing in it yet takes it; compaction brings an older one over.
        if (!existed && !options.readOnly && (rc = sqlite3_exec(db_, kPageSize, nullptr, nullptr, nullptr)) != SQLITE_OK)
            throw engineError(db_, rc);
        path_ = path;
        checkPassword(options.password);
    } catch (const Error&) {
        close();
        throw;
    }
    password_ = options.password;
}

void Database::close()
{
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
    transactionDepth_ = 0;
    linked_.clear();
    attached_.clear();
    password_.clear();
}

sqlite3_stmt* Database::compile(const QString& sql) const
{
    if (!db_)
        throw sinConexion();
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        throw engineError(db_, rc);
    return stmt;
}

sqlite3_stmt* Database::prepare(const QString& sql, const QVariantList& params) const
{
    sqlite3_stmt* stmt = compile(sql);
    try {
        bindAll(stmt, params);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    return stmt;
}

Statement Database::statement(const QString& sql) const
{
    return Statement(*this, compile(sql));
}

Statement::Statement(Statement&& o) noexcept : db_(o.db_), stmt_(o.stmt_), textos_(std::move(o.textos_))
{
    o.stmt_ = nullptr;
}

Statement::~Statement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

void Statement::run(const QVariantList& values)
{
    // The row's texts are bound where they are encoded, in a buffer of the statement's:
    // the engine need not copy each into memory of its own. Nothing refers to the
    // buffer once the bindings are cleared.
    bindAll(stmt_, values, &textos_);
    const int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    if (textos_.capacity() > (size_t(1) << 16))
        std::string().swap(textos_); // a rare long row does not stay held
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw engineError(db_->handle(), rc);
}

int Database::execute(const QString& sql, const QVariantList& params)
{
    if (!params.isEmpty()) {
        sqlite3_stmt* stmt = prepare(sql, params);
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw engineError(db_, rc);
        return sqlite3_changes(db_);
    }
    // Several statements without parameters run one after the other.
    if (!db_)
        throw sinConexion();
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = utf8.constData();
    int changes = 0;
    while (tail && *tail) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db_, tail, -1, &stmt, &tail);
        if (rc != SQLITE_OK)
            throw engineError(db_, rc);
        if (!stmt)
            continue; // blank or comment
        const int step = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (step != SQLITE_DONE && step != SQLITE_ROW)
            throw engineError(db_, step);
        changes += sqlite3_changes(db_);
    }
    return changes;
}

Cursor Database::cursor(const QString& sql, const QVariantList& params) const
{
    return Cursor(db_, prepare(sql, params));
}

Rows Database::query(const QString& sql, const QVariantList& params) const
{
    Cursor c = cursor(sql, params);
    Rows rows;
    while (c.next())
        rows.push_back(c.row());
    return rows;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) const
{
    Cursor c = cursor(sql, params);
    return c.next() ? c.value(0) : QVariant();
}

bool Database::exists(const QString& sql, const QVariantList& params) const
{
    Cursor c = cursor(sql, params);
    return c.next();
}

qlonglong Database::lastInsertRowId() const
{
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

void Database::beginTrans()
{
    execute(transactionDepth_ == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT t%1").arg(transactionDepth_));
    ++transactionDepth_;
}

void Database::commitTrans()
{
    if (transactionDepth_ == 0)
        throw sinTransaccion();
    --transactionDepth_;
    try {
        execute(transactionDepth_ == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE t%1").arg(transactionDepth_));
    } catch (...) {
        // A failed COMMIT leaves the transaction open: undo it so the file stays as it was.
        if (transactionDepth_ == 0 && db_ && !sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::rollback()
{
    if (transactionDepth_ == 0)
        throw sinTransaccion();
    --transactionDepth_;
    if (transactionDepth_ == 0) {
        if (db_ && !sqlite3_get_autocommit(db_))
            execute(QStringLiteral("ROLLBACK"));
    } else {
        execute(QStringLiteral("ROLLBACK TO t%1; RELEASE t%1").arg(transactionDepth_));
    }
}

QStringList Database::tables() const
{
    QStringList names;
    for (const Row& r : query(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type='table' "
                                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> ?"),
                              {QString::fromLatin1(kTablaVerificador)}))
        names << r.text(u"name");
    for (const QString& l : linked_)
        if (!names.contains(l, Qt::CaseInsensitive))
            names << l;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList Database::columns(const QString& table) const
{
    QStringList names;
    for (const Row& r : query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
        names << r.text(u"name");
    return names;
}

bool Database::fieldExists(const QString& field, const QString& table) const
{
    return columns(table).contains(field, Qt::CaseInsensitive);
}

void Database::holdExclusiveLock()
{
    if (inTransaction())
        throw Error(err::Generic, QStringLiteral("No se puede bloquear la base de datos durante una transacción."));
    // Only the main file: the linked ones stay readable by their own connections.
    execute(QStringLiteral("PRAGMA main.locking_mode = EXCLUSIVE"));
    // The lock is taken by the first write and then kept.
    execute(QStringLiteral("BEGIN EXCLUSIVE"));
    execute(QStringLiteral("COMMIT"));
}

} // namespace velda
