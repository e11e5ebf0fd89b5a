#pragma once

#include "store/Database.h"
#include "store/SharedTypes.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace velda {

constexpr int kAnioMinimo = 2005;
constexpr int kAnioMaximo = 2500;

// One row of TipoDDJJ.
struct TipoDDJJ {
    int id = 0;
    QString descrip;
};
// "select * from TipoDDJJ order by IdTipoDJ".
std::vector<TipoDDJJ> leoTiposDDJJ(Database& db);

// One line of the declaration list.
struct FilaDDJJ {
    DeclarationKey key;
    QString descrip;  // the type's description
    QString generada; // Dj_Generada
    QDateTime fechaGenerada;
    QDateTime fechaVencimiento;
    QDateTime hora;
    QDateTime modificada; // Dj_Modificada: changed after its generation
    // "Si", "No", or "Si (modificada)" for a generated one changed since.
    QString textoGenerada() const;
};

// Sorting: a signed column number of the grid (1 "Año", 2 "Período", 3 "Rectif.",
// 4 "Tipo DJ", 5 "Generada"); positive ascending.
constexpr int kColAnio = 1;
constexpr int kColPeriodo = 2;
constexpr int kColRectif = 3;
constexpr int kColTipo = 4;
constexpr int kColGenerada = 5;
// The state after a click on a header: the same column reverses, another starts ascending.
int marcoColumna(int estado, int columna);
// The order clause of the list for a sort state (our own text, never outside input).
QString clausulaOrden(int estado);

// The agent's declarations of one activity joined with their type, in the
// given order. A declaration whose type is missing from TipoDDJJ is left out.
std::vector<FilaDDJJ> cargoLista(Database& db, const QString& cuit, const QString& actividad, int estadoOrden = kColAnio);
// Position of the row with that key in a loaded list, -1 when absent.
int buscoFila(const std::vector<FilaDDJJ>& filas, const DeclarationKey& key);

// A new declaration as entered: texts of the entries, the chosen type's data.
struct EntradaDDJJ {
    QString anio;
    QString periodo;         // "1", "2", "3" or empty
    std::optional<int> tipo; // IdTipoDJ of the chosen item
    QString rectif;          // the rectification number text ("0" by default)
};

// The checks of a new declaration, in order; the first failure throws
// Error::rule with its message and field. `tipos` are the known types.
// Returns the key numbers (cuit and activity left empty).
DeclarationKey validoDeclaracion(const EntradaDDJJ& e, const std::vector<TipoDDJJ>& tipos);

// Checks, then adds the ddjj row (Dj_Generada "No") for the agent and its
// current activity. A duplicate gives "La declaración jurada ya existe.".
// Returns the new declaration's key.
DeclarationKey guardoDeclaracion(Database& db, const AgentContext& agent, const EntradaDDJJ& e, const std::vector<TipoDDJJ>& tipos);

// True when the ddjj row of that key exists.
bool existeDeclaracion(Database& db, const DeclarationKey& key);

// Called once per table visited by the long deletions (the screen lets events run).
using PasoBorrado = std::function<void(const QString& table)>;

// Deletes the declaration from every table holding the six key columns, in one
// transaction (all or nothing). Fine rows match whether their 13-character cuit
// holds the digits or the dashed form. Throws Error when nothing could be deleted.
void eliminoDeclaracion(Database& db, const DeclarationKey& key, const PasoBorrado& paso = {});

namespace declaracion {
inline const QString kPeriodoInvalido = QStringLiteral("El período debe ser 1, 2 o 3.");
inline const QString kEliminada = QStringLiteral("La Declaración Jurada ha sido eliminada. ");
} // namespace declaracion

// The tree of work items of a declaration.
struct NodoArbol {
    QString key;
    QString text;
};
inline const QString kNodoRaiz = QStringLiteral("main");
inline const QString kTextoRaiz = QStringLiteral("Declaracion Jurada seleccionada");
// The children of the root for a declaration type and activity.
std::vector<NodoArbol> nodosArbol(int tipo, const QString& actividad);

// "lleno" when the leaf holds data, "vacio" otherwise.
QString estadoNodo(Database& db, const DeclarationKey& key, const QString& nodo);

// Deletes the data under a leaf, in one transaction: "consu" the detail rows and
// their addresses and resets the declaration to not generated, "liq" only the
// reset, "mul" the fine rows. Other keys do nothing.
void eliminoDatosRama(Database& db, const DeclarationKey& key, const QString& nodo, const PasoBorrado& paso = {});

// The leaves whose data a branch deletion on `nodo` removes, decided before
// anything is deleted: a leaf holding data. The root holds none of its own, so
// it deletes nothing. Empty when there is nothing to delete.
QStringList ramasConDatos(Database& db, const DeclarationKey& key, const QString& nodo);
// Deletes the data under each of the leaves in one transaction: all or nothing.
void eliminoDatosRamas(Database& db, const DeclarationKey& key, const QStringList& nodos, const PasoBorrado& paso = {});

// Captions of the screens the leaves open.
QString tituloLista(const QString& cuit);
QString tituloPresentacion(const DeclarationKey& key);
QString tituloMultas(const QString& textoNodo, const DeclarationKey& key);

} // namespace velda
