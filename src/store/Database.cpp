#include "Database.h"

#include "FormaAlmacenada.h"
#include "OutputFile.h"
#include "Password.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <QUrl>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace velda {

namespace {
const char* kVerifierTable = "velda_clave";
constexpr int kIterations = 20000;
// Pages of 32 KiB: a full declaration (99,999 records with their addresses) imports in a sixth
// less time than with the engine's 4 KiB and reads no slower; an edit of one record journals a few pages.
constexpr const char* kPageSize = "PRAGMA page_size = 32768";

// The errors of the engine's objects, with their numbers and words.
Error sinColumna(QStringView column)
{
    return Error(3265, QStringLiteral("Elemento no encontrado en esta colección: %1").arg(column));
}

Error soloLectura()
{
    return Error(3027, QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura."));
}

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// An empty file only its owner may read: the engine gives the files it creates
// (and their journals, which copy the database's mode) the umask's permissions.
void creoPrivado(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Error(err::Io, QStringLiteral("No se pudo crear el archivo '%1'.").arg(fileName(path)));
    ::close(fd);
}

QVariant columnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
    default: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)), sqlite3_column_bytes(stmt, i));
        const char* decl = sqlite3_column_decltype(stmt, i);
        if (decl && qstricmp(decl, "DATETIME") == 0) {
            const QDateTime dt = parseDbDateTime(text);
            if (dt.isValid())
                return dt;
        }
        return text;
    }
    }
}

// Appends s in UTF-8 and then a zero; gives its length without the zero. Most stored
// text is ASCII, copied as it is; an encoder takes over from the first other character.
qint64 appendUtf8(std::string& out, QStringView s)
{
    const size_t ini = out.size();
    out.resize(ini + size_t(s.size()) * 3 + 1);
    char* const b = out.data() + ini;
    const QChar* u = s.data();
    qsizetype i = 0;
    for (; i < s.size() && u[i].unicode() < 0x80; ++i)
        b[i] = char(u[i].unicode());
    char* fin = b + i;
    if (i < s.size()) {
        QStringEncoder aUtf8(QStringEncoder::Utf8);
        fin = aUtf8.appendToBuffer(fin, s.mid(i));
    }
    *fin = '\0';
    out.resize(size_t(fin + 1 - out.data()));
    return fin - b;
}

// Binds largo bytes at p, which a zero follows. Handed over ended by its zero, the engine
// keeps the text so ended and need not copy it again for the length checks of the columns;
// a text that holds a zero gives its length.
void bindUtf8(sqlite3_stmt* stmt, int index, const char* p, qint64 largo, sqlite3_destructor_type modo)
{
    if (largo > INT_MAX || std::memchr(p, 0, size_t(largo)))
        sqlite3_bind_text64(stmt, index, p, sqlite3_uint64(largo), modo, SQLITE_UTF8);
    else
        sqlite3_bind_text(stmt, index, p, -1, modo);
}

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    auto bindText = [&](const QString& s) {
        // Encoded into a buffer of this thread's that the engine copies into its own
        // small-block memory: no allocation of ours per value.
        thread_local std::string utf8;
        utf8.clear();
        const qint64 largo = appendUtf8(utf8, s);
        bindUtf8(stmt, index, utf8.data(), largo, SQLITE_TRANSIENT);
        if (utf8.capacity() > (size_t(1) << 16))
            std::string().swap(utf8); // a rare long text does not stay held by the thread
    };
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, index, v.toBool() ? 1 : 0);
        break;
    case QMetaType::LongLong: // the usual case, read without a conversion
        sqlite3_bind_int64(stmt, index, *static_cast<const qlonglong*>(v.constData()));
        break;
    case QMetaType::Int:
        sqlite3_bind_int64(stmt, index, *static_cast<const int*>(v.constData()));
        break;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, v.toDouble());
        break;
    case QMetaType::QDate:
        bindText(dbDate(v.toDate()));
        break;
    case QMetaType::QDateTime:
        bindText(dbDateTime(v.toDateTime()));
        break;
    case QMetaType::QTime:
        bindText(dbTime(v.toTime()));
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QString:
        bindText(*static_cast<const QString*>(v.constData()));
        break;
    default:
        bindText(v.toString());
    }
}

// Binds every value in order; refuses a list that does not fill every parameter.
// With textos, the texts are bound in place from it, where they are encoded first:
// it must then stay as it is until the statement's bindings are cleared.
void bindAll(sqlite3_stmt* stmt, const QVariantList& values, std::string* textos = nullptr)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != values.size())
        throw Error(3061, QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(expected));
    if (!textos) {
        for (int i = 0; i < values.size(); ++i)
            bindValue(stmt, i + 1, values[i]);
        return;
    }
    QVarLengthArray<std::pair<size_t, qint64>, 64> texto(values.size()); // where each starts, its length
    textos->clear();
    for (int i = 0; i < values.size(); ++i) {
        if (values[i].typeId() == QMetaType::QString) {
            texto[i].first = textos->size();
            texto[i].second = appendUtf8(*textos, *static_cast<const QString*>(values[i].constData()));
        } else {
            texto[i].second = -1;
        }
    }
    for (int i = 0; i < values.size(); ++i) {
        if (texto[i].second < 0)
            bindValue(stmt, i + 1, values[i]);
        else
            bindUtf8(stmt, i + 1, textos->data() + texto[i].first, texto[i].second, SQLITE_STATIC);
    }
}

// The engine's own text is English; what the user can act on is said in Spanish.
Error mapEngineError(int rc, const QString& engineText, sqlite3* db)
{
    const char* archivo = db ? sqlite3_db_filename(db, "main") : nullptr;
    const QString base = archivo && *archivo ? QStringLiteral("la base de datos ") + fileName(QString::fromUtf8(archivo))
                                             : QStringLiteral("la base de datos");
    const int primary = rc & 0xff;
    if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
        return Error(err::DuplicateKey, QStringLiteral("Los cambios solicitados en la tabla no se realizaron correctamente porque crearían "
                                                       "valores duplicados en el índice, clave principal o relación."));
    if (rc == SQLITE_CONSTRAINT_NOTNULL)
        return Error(err::NullInKey, QStringLiteral("El índice o la clave principal no puede contener un valor Nulo."));
    if (rc == SQLITE_CONSTRAINT_CHECK) {
        static const QRegularExpression re(QStringLiteral("(vacio|largo):([^\\s]+)"));
        const auto m = re.match(engineText);
        if (m.hasMatch() && m.captured(1) == u"vacio")
            return Error(err::ZeroLength, QStringLiteral("El campo '%1' no puede ser una cadena de longitud cero.").arg(m.captured(2)));
        if (m.hasMatch())
            return Error(err::FieldTooSmall,
                         QStringLiteral("El campo '%1' es demasiado pequeño para aceptar la cantidad de datos que intentó agregar.")
                             .arg(m.captured(2)));
    }
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error(err::InUse, QStringLiteral("La base de datos está siendo utilizada por otro usuario o programa."));
    case SQLITE_NOTADB:
        return Error(err::NotADatabase, QStringLiteral("No se reconoce el formato de la base de datos."));
    case SQLITE_CANTOPEN:
        return Error(err::FileNotFound, QStringLiteral("No se pudo abrir el archivo de la base de datos."));
    case SQLITE_FULL:
        return Error(err::DiskFull, QStringLiteral("No se pudo escribir %1: ").arg(base) + kTextoDiscoLleno);
    case SQLITE_IOERR:
        return Error(err::Io, QStringLiteral("Error de disco o de red al leer o escribir %1.").arg(base));
    case SQLITE_READONLY:
        return soloLectura();
    default:
        return Error(err::Generic, engineText);
    }
}
} // namespace

// ---- Columns / Row ---------------------------------------------------------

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
    if (it == index_.cend())
        it = index_.constFind(name.toString().toLower());
    if (it != index_.cend())
        return *it;
    for (int i = 0; i < names_.size(); ++i)
        if (QStringView(names_[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // "Table.column" asked of a result that names the column alone.
    const auto dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        return indexOf(name.mid(dot + 1));
    return -1;
}

int Columns::require(QStringView name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw sinColumna(name);
    return i;
}

QVariant Row::value(QStringView column) const
{
    const int i = columns_ ? columns_->indexOf(column) : -1;
    if (i < 0)
        throw sinColumna(column);
    return values_.value(i);
}

const QVariant& Row::at(int index) const
{
    static const QVariant kNull;
    return index >= 0 && index < values_.size() ? values_.at(index) : kNull;
}

// ---- Cursor ----------------------------------------------------------------

namespace {
std::shared_ptr<const Columns> statementColumns(sqlite3_stmt* stmt, int skip = 0)
{
    QStringList names;
    const int n = sqlite3_column_count(stmt);
    for (int i = skip; i < n; ++i)
        names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    return std::make_shared<const Columns>(names);
}
} // namespace

Cursor::Cursor(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt), columns_(statementColumns(stmt)) {}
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
    throw mapEngineError(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), db_);
}

QVariant Cursor::value(int index) const
{
    return columnValue(stmt_, index);
}
QVariant Cursor::value(QStringView column) const
{
    const int i = columns_->indexOf(column);
    if (i < 0)
        throw sinColumna(column);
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
    QVariantList values;
    values.reserve(columns_->size());
    for (int i = 0; i < columns_->size(); ++i)
        values << columnValue(stmt_, i);
    return Row(columns_, std::move(values));
}

// ---- Database --------------------------------------------------------------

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
        throw Error(err::FileNotFound, QStringLiteral("No se pudo abrir el archivo '%1'.").arg(fileName(path)));
    if (::flock(lockFd_, (options.exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int e = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        if (e == EWOULDBLOCK) {
            if (options.exclusive)
                throw Error(err::InUse, QStringLiteral("El archivo '%1' ya está en uso por otro usuario o programa.").arg(fileName(path)));
            throw Error(err::ExclusiveInUse,
                        QStringLiteral("No se pudo usar '%1'; el archivo ya está en uso exclusivo por otro usuario.").arg(fileName(path)));
        }
        throw Error(err::Io, QStringLiteral("No se pudo bloquear el archivo '%1'.").arg(fileName(path)));
    }
}

void Database::open(const QString& path, const OpenOptions& options)
{
    close();
    lastError_.clear();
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
            throw engineError(rc);
        sqlite3_extended_result_codes(db_, 1);
        rc = sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if ((rc & 0xff) == SQLITE_NOTADB)
                throw Error(err::NotADatabase, QStringLiteral("No se reconoce el formato de la base de datos '%1'.").arg(fileName(path)));
            throw engineError(rc);
        }
        // Only a file with nothing in it yet takes it; compaction brings an older one over.
        if (!existed && !options.readOnly && (rc = sqlite3_exec(db_, kPageSize, nullptr, nullptr, nullptr)) != SQLITE_OK)
            throw engineError(rc);
        path_ = path;
        checkPassword(options.password);
    } catch (const Error& e) {
        lastError_ = e.message();
        close();
        throw;
    }
    password_ = options.password;
}

int Database::openDatabase(const QString& path, const OpenOptions& options, QString* errorText)
{
    try {
        open(path, options);
        return 0;
    } catch (const Error& e) {
        if (errorText)
            *errorText = e.message();
        return e.code();
    }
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

Error Database::engineError(int rc, const QString& context) const
{
    const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
    Error e = mapEngineError(code, context.isEmpty() ? text : text + QStringLiteral(" (") + context + u')', db_);
    return e;
}

sqlite3_stmt* Database::compile(const QString& sql) const
{
    if (!db_)
        throw Error(3420, QStringLiteral("El objeto no es válido o no está definido: la base de datos no está abierta."));
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        throw engineError(rc);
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
        throw db_->engineError(rc);
}

int Database::execute(const QString& sql, const QVariantList& params)
{
    if (!params.isEmpty()) {
        sqlite3_stmt* stmt = prepare(sql, params);
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            throw engineError(rc);
        return sqlite3_changes(db_);
    }
    // Several statements without parameters run one after the other.
    if (!db_)
        throw Error(3420, QStringLiteral("El objeto no es válido o no está definido: la base de datos no está abierta."));
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = utf8.constData();
    int changes = 0;
    while (tail && *tail) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db_, tail, -1, &stmt, &tail);
        if (rc != SQLITE_OK)
            throw engineError(rc);
        if (!stmt)
            continue; // blank or comment
        const int step = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (step != SQLITE_DONE && step != SQLITE_ROW)
            throw engineError(step);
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
        throw Error(3034, QStringLiteral("Intentó confirmar o deshacer una transacción sin haber iniciado una transacción."));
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
        throw Error(3034, QStringLiteral("Intentó confirmar o deshacer una transacción sin haber iniciado una transacción."));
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
                              {QString::fromLatin1(kVerifierTable)}))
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

void Database::createQuery(const QString& name, const QString& sql)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(name).hasMatch())
        throw Error(3125, QStringLiteral("'%1' no es un nombre válido.").arg(name));
    execute(QStringLiteral("DROP VIEW IF EXISTS temp.\"%1\"").arg(name));
    execute(QStringLiteral("CREATE TEMP VIEW \"%1\" AS %2").arg(name, sql));
}

bool Database::queryExists(const QString& name) const
{
    return exists(QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE type='view' AND name=? COLLATE NOCASE"), {name});
}

void Database::linkTable(const QString& sourcePath, const QString& table)
{
    const QString canonical = QFileInfo(sourcePath).absoluteFilePath();
    if (!QFileInfo::exists(canonical))
        throw Error(err::FileNotFound, QStringLiteral("No se encontró el archivo '%1'.").arg(QDir::toNativeSeparators(sourcePath)));
    int index = int(attached_.indexOf(canonical));
    if (index < 0) {
        index = int(attached_.size());
        QUrl uri = QUrl::fromLocalFile(canonical);
        uri.setQuery(QStringLiteral("mode=ro"));
        execute(QStringLiteral("ATTACH DATABASE ? AS lnk%1").arg(index), {uri.toString(QUrl::FullyEncoded)});
        attached_ << canonical;
        // A protected source opens only with this connection's password, as a link would.
        if (!passwordMatches(QStringLiteral("lnk%1").arg(index), password_)) {
            execute(QStringLiteral("DETACH DATABASE lnk%1").arg(index));
            attached_.removeLast();
            throw Error(err::WrongPassword,
                        QStringLiteral("La contraseña de la base de datos '%1' no es válida.").arg(fileName(sourcePath)));
        }
    }
    const QString schema = QStringLiteral("lnk%1").arg(index);
    if (!exists(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name=? COLLATE NOCASE").arg(schema), {table}))
        throw Error(3011, QStringLiteral("El motor de base de datos no encontró el objeto '%1'.").arg(table));
    if (!linked_.contains(table, Qt::CaseInsensitive))
        linked_ << table;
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

bool Database::passwordMatches(const QString& schema, const QString& password) const
{
    const QString table = QString::fromLatin1(kVerifierTable);
    if (!exists(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name=?").arg(schema), {table}))
        return true; // an unprotected file
    const Rows r = query(QStringLiteral("SELECT sal, iteraciones, verificador FROM %1.%2").arg(schema, table));
    if (r.empty())
        return true;
    const QByteArray salt = r.front().value(0).toByteArray();
    const int iterations = int(r.front().value(1).toLongLong());
    const QByteArray expected = r.front().value(2).toByteArray();
    // The same file is checked again when it is linked: remember what already
    // matched in this process, by a digest of the password, not the password.
    static QSet<QByteArray> matched;
    const QByteArray token = QCryptographicHash::hash(salt + expected + password.toUtf8(), QCryptographicHash::Sha256);
    if (matched.contains(token))
        return true;
    const QByteArray got = pbkdf2Sha256(password.toUtf8(), salt, iterations, int(expected.size()));
    // Compare every byte so the time taken tells nothing.
    unsigned char diff = expected.size() == got.size() ? 0 : 1;
    for (qsizetype i = 0; i < std::min(expected.size(), got.size()); ++i)
        diff |= static_cast<unsigned char>(expected[i] ^ got[i]);
    if (diff != 0)
        return false;
    matched.insert(token);
    return true;
}

void Database::checkPassword(const QString& password)
{
    if (!passwordMatches(QStringLiteral("main"), password))
        throw Error(err::WrongPassword, QStringLiteral("La contraseña de la base de datos '%1' no es válida.").arg(fileName(path_)));
}

void Database::protect(const QString& password)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray verifier = pbkdf2Sha256(password.toUtf8(), salt, kIterations, 32);
    execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (sal BLOB, iteraciones INTEGER, verificador BLOB)")
                .arg(QString::fromLatin1(kVerifierTable)));
    execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(kVerifierTable)));
    execute(QStringLiteral("INSERT INTO %1 (sal, iteraciones, verificador) VALUES (?, ?, ?)").arg(QString::fromLatin1(kVerifierTable)),
            {salt, kIterations, verifier});
    password_ = password;
}

namespace {
void syncPath(const QString& path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        throw Error(err::Io, QStringLiteral("No se pudo abrir '%1'.").arg(fileName(path)));
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        throw Error(err::Io, QStringLiteral("No se pudo grabar '%1' en el disco.").arg(fileName(path)));
}
} // namespace

void Database::compact(const QString& path, const QString& tempPath, const QString& password)
{
    if (QFileInfo::exists(tempPath) && !QFile::remove(tempPath))
        throw Error(err::Io, QStringLiteral("No se pudo eliminar el archivo '%1'.").arg(fileName(tempPath)));
    Database db;
    db.open(path, OpenOptions{.exclusive = true, .readOnly = false, .create = false, .password = password});
    try {
        creoPrivado(tempPath); // the engine fills an empty file
        db.execute(QString::fromLatin1(kPageSize));
        db.execute(QStringLiteral("VACUUM INTO ?"), {QFileInfo(tempPath).absoluteFilePath()});
        db.close();
        syncPath(tempPath, false);
        if (::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0)
            throw Error(err::Io, QStringLiteral("No se pudo reemplazar '%1'.").arg(fileName(path)));
        syncPath(QFileInfo(path).absolutePath(), true);
    } catch (...) {
        QFile::remove(tempPath);
        throw;
    }
}

Recordset Database::openRecordset(const QString& sql, const QVariantList& params)
{
    return Recordset(*this, sql, params);
}

// ---- Recordset -------------------------------------------------------------

Recordset::Recordset(Database& db, QString sql, QVariantList params) : db_(&db), sql_(std::move(sql)), params_(std::move(params))
{
    // Only "SELECT * FROM table ..." is written back: any other query has no one table to write to.
    static const QRegularExpression updatable(QStringLiteral(R"(^\s*select\s+\*\s+from\s+([A-Za-z_][A-Za-z0-9_]*)\b(.*)$)"),
                                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = updatable.match(sql_);
    if (m.hasMatch()) {
        const QString rest = m.captured(2).trimmed();
        const bool simpleTail = rest.isEmpty() || rest.startsWith(QStringLiteral("where"), Qt::CaseInsensitive) ||
                                rest.startsWith(QStringLiteral("order"), Qt::CaseInsensitive);
        if (simpleTail && !rest.contains(QStringLiteral(" join "), Qt::CaseInsensitive))
            table_ = m.captured(1);
    }
    load();
}

void Recordset::load()
{
    rows_.clear();
    rowIds_.clear();
    QString sql = sql_;
    if (!table_.isEmpty()) {
        static const QRegularExpression star(QStringLiteral(R"(^\s*select\s+\*)"), QRegularExpression::CaseInsensitiveOption);
        sql.replace(star, QStringLiteral("SELECT rowid AS velda_rowid, *"));
    }
    sqlite3_stmt* stmt = db_->prepare(sql, params_);
    Cursor c(db_->handle(), stmt);
    const int skip = table_.isEmpty() ? 0 : 1;
    columns_ = statementColumns(stmt, skip);
    while (c.next()) {
        QVariantList values;
        values.reserve(columns_->size());
        for (int i = 0; i < columns_->size(); ++i)
            values << columnValue(stmt, i + skip);
        rows_.push_back(std::move(values));
        rowIds_.push_back(skip ? sqlite3_column_int64(stmt, 0) : qlonglong(rowIds_.size()));
    }
    pos_ = 0;
    mode_ = EditMode::None;
}

void Recordset::move(int offset)
{
    pos_ = std::clamp(pos_ + offset, -1, int(rows_.size()));
}

Recordset::Bookmark Recordset::bookmark() const
{
    if (bof() || eof())
        throw Error(3021, QStringLiteral("No hay registro activo."));
    return rowIds_[pos_];
}

void Recordset::setBookmark(Bookmark mark)
{
    for (size_t i = 0; i < rowIds_.size(); ++i)
        if (rowIds_[i] == mark) {
            pos_ = int(i);
            return;
        }
    throw Error(3159, QStringLiteral("No es un marcador válido."));
}

bool Recordset::findFirst(const QStringList& columns, const QVariantList& values)
{
    QList<int> idx;
    for (const QString& c : columns) {
        const int i = columns_->indexOf(c);
        if (i < 0)
            throw sinColumna(c);
        idx << i;
    }
    for (size_t r = 0; r < rows_.size(); ++r) {
        bool all = true;
        for (int k = 0; k < idx.size() && all; ++k) {
            const QVariant& a = rows_[r][idx[k]];
            const QVariant& b = values[k];
            if (a.isNull() || b.isNull())
                all = a.isNull() && b.isNull();
            else if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
                all = a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
            else if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime)
                all = a.toDateTime() == b.toDateTime();
            else
                all = a.toDouble() == b.toDouble();
        }
        if (all) {
            pos_ = int(r);
            return true;
        }
    }
    return false;
}

void Recordset::requery()
{
    load();
}

const QVariantList& Recordset::current() const
{
    if (bof() || eof())
        throw Error(3021, QStringLiteral("No hay registro activo."));
    return rows_[pos_];
}

QVariant Recordset::value(QStringView column) const
{
    const int i = columns_->indexOf(column);
    if (i < 0)
        throw sinColumna(column);
    if (mode_ != EditMode::None)
        return buffer_.value(i);
    return current().value(i);
}

Row Recordset::row() const
{
    return Row(columns_, current());
}

void Recordset::addNew()
{
    if (table_.isEmpty())
        throw soloLectura();
    buffer_ = QVariantList(columns_->size());
    dirty_.assign(columns_->size(), false);
    mode_ = EditMode::Add;
}

void Recordset::edit()
{
    if (table_.isEmpty())
        throw soloLectura();
    buffer_ = current();
    dirty_.assign(columns_->size(), false);
    mode_ = EditMode::Edit;
}

void Recordset::setValue(QStringView column, const QVariant& value)
{
    if (mode_ == EditMode::None)
        throw Error(3020, QStringLiteral("Update o CancelUpdate sin AddNew o Edit."));
    const int i = columns_->indexOf(column);
    if (i < 0)
        throw sinColumna(column);
    buffer_[i] = value;
    dirty_[i] = true;
}

void Recordset::update()
{
    if (mode_ == EditMode::None)
        throw Error(3020, QStringLiteral("Update o CancelUpdate sin AddNew o Edit."));
    QStringList names;
    QVariantList values;
    for (int i = 0; i < columns_->size(); ++i)
        if (dirty_[i]) {
            names << u'"' + columns_->names()[i] + u'"';
            values << buffer_[i];
        }
    qlonglong rowid;
    if (mode_ == EditMode::Add) {
        const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(table_)
                                            : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                                  .arg(table_, names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u','));
        db_->execute(sql, values);
        rowid = db_->lastInsertRowId();
    } else {
        rowid = rowIds_[pos_];
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << n + QStringLiteral("=?");
            values << rowid;
            db_->execute(QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid=?").arg(table_, sets.join(u',')), values);
        }
    }
    // Read the row back so defaults and conversions show as the table holds them.
    const Rows fresh = db_->query(QStringLiteral("SELECT * FROM \"%1\" WHERE rowid=?").arg(table_), {rowid});
    QVariantList stored = fresh.empty() ? buffer_ : fresh.front().values();
    if (mode_ == EditMode::Add) {
        rows_.push_back(std::move(stored));
        rowIds_.push_back(rowid);
    } else {
        rows_[pos_] = std::move(stored);
    }
    lastModified_ = rowid;
    mode_ = EditMode::None;
}

void Recordset::cancelUpdate()
{
    mode_ = EditMode::None;
    buffer_.clear();
}

void Recordset::deleteCurrent()
{
    if (table_.isEmpty())
        throw soloLectura();
    current();
    db_->execute(QStringLiteral("DELETE FROM \"%1\" WHERE rowid=?").arg(table_), {rowIds_[pos_]});
    rows_.erase(rows_.begin() + pos_);
    rowIds_.erase(rowIds_.begin() + pos_);
}

} // namespace velda
