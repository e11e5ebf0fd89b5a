#pragma once

#include "store/Database.h"
#include "store/SharedTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace velda {

// The highest rectification number a declaration can carry.
constexpr int kRectifMaxima = 32767;

namespace copia {
inline const QString kTitulo = QStringLiteral("Copia de declaración jurada");
inline const QString kCopiando = QStringLiteral("Copiando DDJJ...");
inline const QString kDestinoExiste = QStringLiteral("La declaración jurada destino ya existe. Si usted desea sobreescribirla por ") +
                                      QStringLiteral("favor primero elimine la misma a través de las opciones del formulario anterior.");
inline const QString kNoCopiaMultas = QStringLiteral("No puede copiar MULTAS.");
} // namespace copia

// The tables whose rows belong to a declaration: every table of the file,
// linked ones included, that holds the six key columns, in the engine's order,
// leaving out the reference tables.
QStringList tablasDeclaracion(Database& db);

// 1 + the highest rectification number of any type among the declarations of
// the origin's agent, activity, year and period; 1 when there is none. Throws
// Error::rule when it would pass kRectifMaxima.
int proximaRectificativa(Database& db, const DeclarationKey& origen);

// The rectification a copy makes: same agent, activity, year and period, type 2.
DeclarationKey destinoCopia(const DeclarationKey& origen, int nroRectif);

// True when the ddjj row of the destination, or any stray row of another
// declaration table under its key, is already there: copying into it would mix
// the copied rows with them.
bool existeDestino(Database& db, const DeclarationKey& destino);

// One INSERT ... SELECT with its target column list: copies the table's rows of
// the origin under the destination's type and number; every other column keeps
// its value, except that a declaration row starts not generated (Dj_Generada
// "No", no generation date, time or due date). `columnas` are the table's own.
struct SentenciaCopia {
    QString sql;
    QVariantList params;
};
SentenciaCopia sentenciaCopia(const QString& tabla, const QStringList& columnas, const DeclarationKey& origen,
                              const DeclarationKey& destino);

// Called after each table copied (done of total); returning false cancels the copy.
using PasoCopia = std::function<bool(const QString& tabla, int hechas, int total)>;

// Copies the origin with all its rows into the destination numbered nroDestino,
// in one transaction: on any failure or cancel the file stays as it was. Throws
// Error::rule with "No puede copiar MULTAS." for a fine declaration, with
// kDeclaracionInexistente when the origin is missing, with kDestinoExiste when the
// destination is there and with kExcedida and the records' limit when the
// origin has a record numbered beyond it; Error when the engine fails. Returns
// the destination.
DeclarationKey copioDeclaracion(Database& db, const DeclarationKey& origen, int nroDestino, const PasoCopia& paso = {});
// The same into the next free rectification number.
DeclarationKey copioDeclaracion(Database& db, const DeclarationKey& origen, const PasoCopia& paso = {});

} // namespace velda
