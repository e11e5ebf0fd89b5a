#pragma once

#include "Detalle.h"

#include <QSet>

namespace velda::detalle {

// A construction work as entered.
struct Obra {
    QString apellidoNombre;
    std::optional<int> tipoDocume;
    bool controlCUIT = false;
    bool soloNumeros = false;
    int largoMaximo = 0;
    QString documento;
    QDate fechaInicio;
    QDate fechaFin;
    std::optional<qint64> porcEjecucion;
    std::optional<qint64> supCub;
    std::optional<qint64> supSemiCub;
    bool regimenPH = false;
    // The municipal file number's three parts as typed: two letters, up to six digits, up to four digits.
    QString expediente1;
    QString expediente2;
    QString expediente3;
};

// Required fields: name, document type, both dates, percentage and both surfaces.
Resultado requeridosObra(const Obra& o);
// Each field's own limits (as the entries enforce them), then the document (no
// comparison with the agent), dates in order, file number parts.
Resultado chequeoObraDatos(const Obra& o);
// The above, then the duplicate file number (only when one is given).
Resultado chequeoObra(Database& db, const DeclarationKey& key, const Obra& o, std::optional<int> comCodigo);

// Com_ExpedienteMun: part 1 as typed, part 2 as "000000", part 3 as "0000" (12
// characters), or Null when all three parts are blank, so blank never collides.
QVariant expedienteMun(const QString& p1, const QString& p2, const QString& p3);
// The three parts of a stored file number (empty when Null).
void partesExpediente(const QVariant& stored, QString& p1, QString& p2, QString& p3);
// The key filter of part 1: letters A-z turned to upper case, anything else refused (0).
int filtroExpediente(int keyCode);
bool expedienteDuplicado(Database& db, const DeclarationKey& key, const QString& expediente, std::optional<int> comCodigo);
// The file numbers of a declaration's works, read once: expedienteDuplicado for many works.
class ExpedientesDeclarados {
public:
    ExpedientesDeclarados() = default; // a declaration without works
    ExpedientesDeclarados(Database& db, const DeclarationKey& key);
    bool contiene(const QString& expediente) const;

private:
    QSet<QByteArray> claves_;
};
// The same rule over the whole declaration at once (see ventasRepetidas).
std::map<int, std::vector<int>> obrasRepetidas(Database& db, const DeclarationKey& key);

// As guardoVenta, for works.
int guardoObra(Database& db, const DeclarationKey& key, const Obra& o, std::optional<int> comCodigo = std::nullopt);
std::optional<Obra> leoObra(Database& db, const DeclarationKey& key, int comCodigo);
// Where a result holds what obraDeFila reads, found once for its rows (throws Error when a column is missing).
struct ColumnasObra {
    explicit ColumnasObra(const Columns& c);
    ColumnasComprador comprador;
    int fechaInicio, fechaFin, porcEjecucion, supCub, supSemiCub, regimenPH, expedienteMun;
};
Obra obraDeFila(const Row& fila, const ColumnasObra& columnas);
inline Obra obraDeFila(const Row& fila)
{
    return obraDeFila(fila, ColumnasObra(fila.columns()));
}

} // namespace velda::detalle
