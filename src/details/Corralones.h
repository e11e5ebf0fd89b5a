#pragma once

#include "Detalle.h"

#include <QSet>

#include "forms/Formats.h"
#include "forms/Importe.h"

namespace velda::detalle {

// A yard sale (one invoice) as entered: the values of the screen's fields.
struct Venta {
    QString apellidoNombre;
    std::optional<int> tipoDocume; // nullopt: no document type chosen
    bool controlCUIT = false;      // of the chosen type: the number is a CUIT
    bool soloNumeros = false;      // of the chosen type: digits only
    int largoMaximo = 0;           // of the chosen type: longest number (0: as the records take)
    QString documento;             // CUIT as the entry shows it (99-99999999-9) or the number as typed
    QDate fechaEmision;            // invalid when empty
    std::optional<qint64> sucursal;
    std::optional<qint64> nroEmision;
    std::optional<qint64> remito1; // delivery note, both parts optional
    std::optional<qint64> remito2;
    std::optional<Importe> importe;
    // False for a stored amount older versions kept with more than one decimal:
    // importe holds it rounded to tenths, as the presentation files it.
    bool importeExacto = true;
};

// Required fields (the entry screens leave this to their frames' Tags; the
// command line and the import rely on it): name, document type, issue date,
// branch, emission number. A sale without a type would drop out of the presentation.
Resultado requeridosVenta(const Venta& v);

// The checks of a sale after the required fields, in their order: document,
// issue date within the period, emission number, amount, duplicate branch and
// emission number in the declaration (comCodigo: the record being changed,
// which does not count; nullopt when adding).
Resultado chequeoVenta(Database& db, const DeclarationKey& key, const Venta& v, std::optional<int> comCodigo);
// The pure part of the checks (all but the duplicate): first each field's own
// limits as its entry enforces them (length, characters, range), then the rules.
// The document type's rules come from the record (see completoTipoDocumento).
Resultado chequeoVentaDatos(const DeclarationKey& key, const Venta& v);
bool ventaDuplicada(Database& db, const DeclarationKey& key, qint64 sucursal, qint64 nroEmision, std::optional<int> comCodigo);
// The branch and emission numbers of a declaration's sales, read once: ventaDuplicada
// for many sales, which a look-up each would make quadratic on a full declaration.
class VentasDeclaradas {
public:
    VentasDeclaradas() = default; // a declaration without sales
    VentasDeclaradas(Database& db, const DeclarationKey& key);
    bool contiene(qint64 sucursal, qint64 nroEmision) const;

private:
    QSet<std::pair<double, qint64>> claves_;
};
// The same rule over the whole declaration at once: for each sale whose branch
// and emission number another sale has too, the Com_Codigo of those others.
std::map<int, std::vector<int>> ventasRepetidas(Database& db, const DeclarationKey& key);

// The document checks of both kinds: the number is required once a type is
// chosen; with cuitAgente, a CUIT equal to the agent's is refused.
Resultado chequeoDocumento(const std::optional<int>& tipoDocume, bool controlCUIT, const QString& documento,
                           const std::optional<QString>& cuitAgente);

// "0001-00000023" when the second part is given, else Null.
QVariant nroRemito(std::optional<qint64> parte1, std::optional<qint64> parte2);
// Com_CUIT: the shown entry's text, Null when empty or when no type is chosen.
QVariant documentoGuardado(const std::optional<int>& tipoDocume, const QString& documento);

// Amounts a sale takes: the records carry 8 integer digits and one decimal, so
// whole tenths from 0,1 to 99.999.999,9.
constexpr Importe kImporteMinimo = Importe::deDecimos(1);
constexpr Importe kImporteMaximo = Importe::deDecimos(999999999);
// The refusal of an amount with more decimals than that one, whoever enters it.
Falla importeConMasDeUnDecimal();

// Checks and saves in one transaction: adds when comCodigo is nullopt (returns the
// new Com_Codigo) or changes that record (returns it). Throws ReglaError when a
// check refuses the sale and Error when the engine fails; nothing is written then.
int guardoVenta(Database& db, const DeclarationKey& key, const Venta& v, std::optional<int> comCodigo = std::nullopt);

// The stored record, as the screen shows it; nullopt when there is none.
std::optional<Venta> leoVenta(Database& db, const DeclarationKey& key, int comCodigo);
// Where a result holds what ventaDeFila reads, found once for its rows (throws Error when a column is missing).
struct ColumnasVenta {
    explicit ColumnasVenta(const Columns& c);
    ColumnasComprador comprador;
    int fechaEmision, sucursal, nroEmision, remito, importe;
};
// The same from a row with the table's columns and TipoDocumento.controlCUIT.
Venta ventaDeFila(const Row& fila, const ColumnasVenta& columnas);
inline Venta ventaDeFila(const Row& fila)
{
    return ventaDeFila(fila, ColumnasVenta(fila.columns()));
}

} // namespace velda::detalle
