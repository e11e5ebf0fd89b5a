/*
 * Copies a declaration, with its rows in every declaration table, into a new rectification of the
 * same agent, activity, year and period. tablasDeclaracion picks the tables holding all six key
 * columns, minus fixed reference tables. proximaRectificativa finds the next number from ddjj.
 * sentenciaCopia builds one INSERT ... SELECT per table that rewrites the key columns and clears
 * the generation columns. copioDeclaracion checks the origin, the destination and the record
 * limit, then runs the statements in one transaction, calling the progress callback after each
 * table. Key conditions match a CUIT stored with or without dashes.
 */
#include "Copia.h"

#include "Declaraciones.h"
#include "details/Detalle.h"
#include "forms/General.h"
#include "store/Error.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velda {

namespace {

Error sinNumeroLibre(const DeclarationKey& origen)
{
    // %1 is the period and %2 the year, for example "... período 2-2010.".
    return Error::rule(
        QStringLiteral("No quedan números de rectificativa libres para el período %1-%2.").arg(origen.periodo).arg(origen.anio));
}

// Matched case-insensitively against each table's columns.
const QStringList kColumnasClave = {QStringLiteral("cuit"),       QStringLiteral("Actividad"), QStringLiteral("Dj_Anio"),
                                    QStringLiteral("Dj_Periodo"), QStringLiteral("Dj_TipoDJ"), QStringLiteral("Dj_NroRectif")};

// Reference tables linked from the host's database: never a declaration's rows.
const QStringList kExcluidas = {QStringLiteral("Tmp_DatosCompradores"), QStringLiteral("DatosFormales"), QStringLiteral("MsgConfig"),
                                QStringLiteral("TipoDDJJ"), QStringLiteral("Vencimientos")};

bool es(const QString& columna, const char* nombre)
{
    return columna.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

QString citado(const QString& nombre)
{
    // Embedded quotes are doubled, so a"b becomes "a""b".
    return u'"' + QString(nombre).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The fine table keeps the agent's CUIT in a 13-character column, with or
// without dashes; both forms name the same agent.
QString cuitConGuiones(const QString& cuit)
{
    const QString d = soloDigitos(cuit);
    // Input that does not have exactly 11 digits comes back unchanged. Both "20123456789" and
    // "20-12345678-9" give "20-12345678-9".
    if (d.size() != 11)
        return cuit;
    return d.left(2) + u'-' + d.mid(2, 8) + u'-' + d.right(1);
}

Condition condicionClave(const DeclarationKey& k)
{
    // The two cuit parameters are the plain and the dashed form, so a row stored either way
    // matches the key.
    return Condition{QStringLiteral("cuit IN (?, ?) AND Actividad=? AND Dj_TipoDJ=? AND Dj_NroRectif=? AND Dj_Anio=? AND Dj_Periodo=?"),
                     {soloDigitos(k.cuit), cuitConGuiones(k.cuit), k.actividad, k.tipo, k.rectif, k.anio, k.periodo}};
}

} // namespace

QStringList tablasDeclaracion(Database& db)
{
    QStringList tablas;
    for (const QString& t : db.tables()) {
        if (kExcluidas.contains(t, Qt::CaseInsensitive))
            continue;
        const QStringList columnas = db.columns(t);
        bool completa = true;
        for (const QString& c : kColumnasClave)
            completa = completa && columnas.contains(c, Qt::CaseInsensitive);
        if (completa)
            tablas << t;
    }
    return tablas;
}

int proximaRectificativa(Database& db, const DeclarationKey& origen)
{
    const QVariant max = db.scalar(QStringLiteral("SELECT Max(Dj_NroRectif) FROM ddjj WHERE cuit=? AND Actividad=? AND Dj_Anio=? AND "
                                                  "Dj_Periodo=?"),
                                   {origen.cuit, origen.actividad, origen.anio, origen.periodo});
    // With no declaration, MAX gives NULL and the result is 1; a highest number of 4 gives 5.
    // Every type counts, since Dj_TipoDJ is not filtered.
    const qlonglong proximo = max.isNull() ? 1 : max.toLongLong() + 1;
    if (proximo > kRectifMaxima)
        throw sinNumeroLibre(origen);
    return int(proximo);
}

DeclarationKey destinoCopia(const DeclarationKey& origen, int nroRectif)
{
    DeclarationKey d = origen;
    // The copy is always a rectification, whatever type the origin has.
    d.tipo = kTipoRectificativa;
    d.rectif = nroRectif;
    return d;
}

bool existeDestino(Database& db, const DeclarationKey& destino)
{
    const Condition c = condicionClave(destino);
    for (const QString& t : tablasDeclaracion(db))
        if (db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(citado(t), c.sql), c.params))
            return true;
    return false;
}

SentenciaCopia sentenciaCopia(const QString& tabla, const QStringList& columnas, const DeclarationKey& origen,
                              const DeclarationKey& destino)
{
    SentenciaCopia s;
    QStringList destinoCols;
    QStringList origenCols;
    // The key columns that make the rows the destination's.
    const std::pair<const char*, QVariant> claves[] = {{"Dj_TipoDJ", destino.tipo},
                                                       {"Dj_NroRectif", destino.rectif},
                                                       {"Actividad", destino.actividad},
                                                       {"Dj_Anio", destino.anio},
                                                       {"Dj_Periodo", destino.periodo}};
    for (const QString& c : columnas) {
        destinoCols << citado(c);
        // claves has no cuit entry, so the CUIT column falls through and is copied as stored.
        const auto clave = std::find_if(std::begin(claves), std::end(claves), [&](const auto& k) { return es(c, k.first); });
        if (clave != std::end(claves)) {
            origenCols << QStringLiteral("?");
            // Parameters are collected in column order, matching the '?' placeholders in the
            // SELECT list. The WHERE parameters are appended after them, below.
            s.params << clave->second;
        } else if (es(c, "Dj_Generada")) {
            origenCols << QStringLiteral("'No'");
        } else if (es(c, "Dj_FechaGenerada") || es(c, "Dj_Hora") || es(c, "Dj_FechaVencimiento") || es(c, "Dj_Modificada")) {
            origenCols << QStringLiteral("NULL");
        } else {
            // The CUIT too: a fine row keeps the form it was stored with.
            origenCols << citado(c);
        }
    }
    const Condition c = condicionClave(origen);
    s.sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4")
                .arg(citado(tabla), destinoCols.join(QStringLiteral(", ")), origenCols.join(QStringLiteral(", ")), c.sql);
    s.params += c.params;
    return s;
}

DeclarationKey copioDeclaracion(Database& db, const DeclarationKey& origen, int nroDestino, const PasoCopia& paso)
{
    // Fine declarations are refused before any number check or database access.
    if (origen.tipo >= kTipoMultas)
        throw Error::rule(copia::kNoCopiaMultas);
    // A number outside 1..kRectifMaxima gets the same "no free number" error as
    // proximaRectificativa.
    if (nroDestino < 1 || nroDestino > kRectifMaxima)
        throw sinNumeroLibre(origen);
    const DeclarationKey destino = destinoCopia(origen, nroDestino);

    // The existence checks run inside the transaction, together with the inserts that depend on
    // them.
    Transaction tx(db);
    if (!existeDeclaracion(db, origen))
        throw Error::rule(kDeclaracionInexistente);
    if (existeDestino(db, destino))
        throw Error::rule(copia::kDestinoExiste);
    // The copy keeps the record numbers: one beyond the limit would make a rectification that cannot be presented.
    const detalle::Capacidad lleno = detalle::capacidad(db, origen, detalle::tipoPorActividad(origen.actividad));
    // The limit is measured on the origin, since the copy keeps its record numbers.
    if (lleno.ultimo > detalle::kMaxRegistros)
        throw Error::rule(QStringLiteral("No se puede copiar la declaración jurada. ") + detalle::mensajeLimite(lleno));
    const QStringList tablas = tablasDeclaracion(db);
    for (int i = 0; i < tablas.size(); ++i) {
        const SentenciaCopia s = sentenciaCopia(tablas[i], db.columns(tablas[i]), origen, destino);
        db.execute(s.sql, s.params);
        // The callback runs after each table's insert. Returning false throws before the commit.
        if (paso && !paso(tablas[i], i + 1, int(tablas.size())))
            throw Error::rule(QStringLiteral("La copia fue cancelada; no se copió ningún dato."));
    }
    tx.commit();
    return destino;
}

DeclarationKey copioDeclaracion(Database& db, const DeclarationKey& origen, const PasoCopia& paso)
{
    // Repeated here so a fine declaration gets kNoCopiaMultas before proximaRectificativa can
    // throw its own error.
    if (origen.tipo >= kTipoMultas)
        throw Error::rule(copia::kNoCopiaMultas);
    return copioDeclaracion(db, origen, proximaRectificativa(db, origen), paso);
}

} // namespace velda
