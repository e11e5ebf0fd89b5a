#include "Binding.h"

#include "Error.h"
#include "FormaAlmacenada.h"

#include <QStringEncoder>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <climits>
#include <cstring>

namespace velda {

namespace {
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
} // namespace

void bindAll(sqlite3_stmt* stmt, const QVariantList& values, std::string* textos)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != values.size())
        throw Error(err::Generic, QStringLiteral("Pocos parámetros. Se esperaba %1.").arg(expected));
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

} // namespace velda
