#pragma once

// Damage as a disk or a crash leaves it, put into a closed database file, and
// the data it falls on: the tests of what the program does with data it can no
// longer trust, and of the backups that bring it back.
#include "store/Database.h"
#include "store/Schema.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

namespace velda::test {

// `cuantas` sales, each with its address, in the declaration 2006-1 type 1 of
// the agent 30712345671 (yard), numbered from `desde`.
inline void agregoVentas(Database& db, int cuantas, int desde = 1)
{
    Transaction tx(db);
    Statement venta = db.statement(
        QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                       "Com_Codigo, Com_ApellidoNombre, Com_TipoDocume, Com_CUIT, Com_FechaEmision, Com_NroSucursal, Com_NroEmision, "
                       "Com_NroRemito, Com_Importe) VALUES ('30712345671', 'C', 1, 0, 0, 2006, 1, ?, ?, 4, ?, ?, 1, ?, 'R1', ?)"));
    Statement domicilio = db.statement(
        QStringLiteral("INSERT INTO Domicilio (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, Com_Codigo, "
                       "Djd_TipoDomicilio, t_Calle, n_Numero, n_Localidad, n_Partido, n_CPostal, n_Provincia) "
                       "VALUES ('30712345671', 'C', 1, 0, 0, 2006, 1, ?, 1, ?, ?, 'Puerto Valdora', 555, 8000, 2)"));
    for (int codigo = desde; codigo < desde + cuantas; ++codigo) {
        venta.run({codigo, QStringLiteral("COMPRADOR %1").arg(codigo * 7919 % 100003), QString::number(10000000 + codigo * 37),
                   QDate(2006, 1 + codigo % 4, 1 + codigo % 28), QString::number(codigo * 13), codigo * 17.3});
        domicilio.run({codigo, QStringLiteral("CALLE %1").arg(codigo * 104729 % 9973), codigo % 5000});
    }
    tx.commit();
}

// Every row of every application table, in the order the file keeps them, as text.
inline QStringList filas(const Database& db)
{
    QStringList out;
    for (const TableDef& t : applicationSchema()) {
        Cursor c = db.cursor(QStringLiteral("SELECT * FROM main.\"%1\" ORDER BY rowid").arg(QString::fromLatin1(t.name)));
        while (c.next()) {
            QStringList valores{QString::fromLatin1(t.name)};
            const Row fila = c.row();
            for (const QVariant& v : fila.values())
                valores << (v.isNull() ? QStringLiteral("<nulo>") : v.toString());
            out << valores.join(u'|');
        }
    }
    return out;
}

// The leaf pages of a table, by the engine's own account of the file (no lock of ours).
inline std::vector<qint64> hojasDe(const QString& path, const char* tabla)
{
    std::vector<qint64> hojas;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno", -1, &st, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_text(st, 1, tabla, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            hojas.push_back(sqlite3_column_int64(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return hojas;
}

inline qint64 tamanioDePagina(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray cabecera = f.read(18);
    const int t = (uchar(cabecera[16]) << 8) | uchar(cabecera[17]);
    return t == 1 ? 65536 : t;
}

// Zeroes the last `bytes` of a leaf page of the table, where its rows lie: the
// rows there are lost for good unless a backup keeps them.
inline void borroParteDeUnaHoja(const QString& path, const char* tabla, int bytes = 3000)
{
    const std::vector<qint64> hojas = hojasDe(path, tabla);
    ASSERT_FALSE(hojas.empty()) << tabla;
    const qint64 pagina = tamanioDePagina(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(hojas[hojas.size() / 2] * pagina - bytes));
    ASSERT_EQ(f.write(QByteArray(bytes, '\0')), bytes);
}

// Flips one bit of `texto` where a leaf page of the table holds it: the row
// changes but the index that holds the same value does not. The engine's quick
// check reads every page and still finds nothing wrong; the full one does.
inline void cambioUnBit(const QString& path, const char* tabla, const QByteArray& texto)
{
    const std::vector<qint64> hojas = hojasDe(path, tabla);
    ASSERT_FALSE(hojas.empty()) << tabla;
    const qint64 pagina = tamanioDePagina(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((hojas.front() - 1) * pagina));
    const QByteArray hoja = f.read(pagina);
    const qsizetype donde = hoja.indexOf(texto);
    ASSERT_GE(donde, 0) << "no está en la hoja: " << texto.toStdString();
    const qint64 byte = (hojas.front() - 1) * pagina + donde + texto.size() - 1;
    ASSERT_TRUE(f.seek(byte));
    ASSERT_EQ(f.write(QByteArray(1, char(texto.back() ^ 1))), 1);
}

// What the engine's full check says of the file: "ok" when it is sound.
inline QString chequeoCompleto(const QString& path)
{
    QString r;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            r += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + u'\n';
    } else {
        r = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return r.trimmed();
}

inline QByteArray bytesDe(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

} // namespace velda::test
