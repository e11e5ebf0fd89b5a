/*
 * Provides a Qt table model over a declaration's yard sales or construction works that reads rows
 * lazily in pages. recargo stores only the row count. pagina serves the first kPaginasConOffset
 * pages with LIMIT/OFFSET while the order is unread; otherwise leoOrden reads the whole ordered
 * rowid list once and a page fetches its slice by rowid. Pages are cached up to kPaginasGuardadas,
 * and usadas_ drops the least recently used one first. sort and recargo clear every cache, and
 * filaDe and busco turn records into row positions through orden_ and posiciones_.
 */
#include "ListaDetalle.h"

#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Importe.h"
#include "store/OrdenAlfabetico.h"

namespace velda::detalle {

// The columns are built once as statics for each kind: title, sort expression, result field, width
// and alignment. Any Tipo other than Corralones gets the works columns.
const std::vector<ColumnaLista>& columnasLista(Tipo tipo)
{
    static const Qt::Alignment izq = Qt::AlignLeft | Qt::AlignVCenter;
    static const Qt::Alignment der = Qt::AlignRight | Qt::AlignVCenter;
    static const Qt::Alignment centro = Qt::AlignCenter;
    // Texts sort in the program's alphabetical order; the rest by value.
    const auto texto = [](const char* tabla, const char* columna) {
        return orden::enOrden(QStringLiteral("%1.%2").arg(QLatin1StringView(tabla), QLatin1StringView(columna)));
    };
    static const std::vector<ColumnaLista> ventas = {
        {QStringLiteral("N°"), QStringLiteral("DatosCorralones.Com_Codigo"), QStringLiteral("Com_Codigo"), 700, der},
        {kNombreApellidoNombre, texto("DatosCorralones", "Com_ApellidoNombre"), QStringLiteral("Com_ApellidoNombre"), 2800, izq},
        {QStringLiteral("Tipo de Documento"), texto("TipoDocumento", "descrip"), QStringLiteral("descrip"), 1500, izq},
        {QStringLiteral("Documento Nº"), texto("DatosCorralones", "Com_CUIT"), QStringLiteral("Com_CUIT"), 1300, izq},
        {QStringLiteral("Fecha emisión"), QStringLiteral("DatosCorralones.Com_FechaEmision"), QStringLiteral("Com_FechaEmision"), 1200,
         centro},
        {QStringLiteral("Importe"), QStringLiteral("DatosCorralones.Com_Importe"), QStringLiteral("Com_Importe"), 1200, der},
    };
    static const std::vector<ColumnaLista> obras = {
        {QStringLiteral("N°"), QStringLiteral("DatosEmpConstructoras.Com_Codigo"), QStringLiteral("Com_Codigo"), 700, der},
        {kNombreApellidoNombre, texto("DatosEmpConstructoras", "Com_ApellidoNombre"), QStringLiteral("Com_ApellidoNombre"), 2800, izq},
        {QStringLiteral("Tipo de Documento"), texto("TipoDocumento", "descrip"), QStringLiteral("descrip"), 1500, izq},
        {QStringLiteral("Documento Nº"), texto("DatosEmpConstructoras", "Com_CUIT"), QStringLiteral("Com_CUIT"), 1300, izq},
        {QStringLiteral("% Ejecución"), QStringLiteral("DatosEmpConstructoras.Com_PorcEjecucion"), QStringLiteral("Com_PorcEjecucion"),
         1200, der},
        {QStringLiteral("Sup. Cub."), QStringLiteral("DatosEmpConstructoras.Com_SupCub"), QStringLiteral("Com_SupCub"), 1200, der},
        {QStringLiteral("Sup. Semi. Cub."), QStringLiteral("DatosEmpConstructoras.Com_SupSemiCub"), QStringLiteral("Com_SupSemiCub"), 1200,
         der},
        {QStringLiteral("Reg. PH"), QStringLiteral("RegimenPH"), QStringLiteral("RegimenPH"), 1200, izq},
        {QStringLiteral("Expediente"), texto("DatosEmpConstructoras", "Com_ExpedienteMun"), QStringLiteral("Com_ExpedienteMun"), 1300, izq},
    };
    return tipo == Tipo::Corralones ? ventas : obras;
}

ListaDetalle::ListaDetalle(Database& db, DeclarationKey key, Tipo tipo, QObject* parent)
    : QAbstractTableModel(parent), db_(&db), key_(std::move(key)), tipo_(tipo)
{
    recargo();
}

// Ends in "WHERE " so callers append the declaration's condition. The LEFT JOIN keeps records
// whose document type is missing or unknown, with descrip Null. conId adds rowid_lista, which
// pagina uses to put rows back in order.
QString ListaDetalle::selectSql(bool conId) const
{
    const QString t = tabla(tipo_);
    const QString ph = tipo_ == Tipo::Obras
                           ? QStringLiteral(", CASE WHEN DatosEmpConstructoras.Com_RegimenPH=0 THEN 'No' ELSE 'Si' END AS RegimenPH")
                           : QString();
    const QString id = conId ? QStringLiteral("%1.rowid AS rowid_lista, ").arg(t) : QString();
    return QStringLiteral("SELECT %3%1.*%2, TipoDocumento.descrip, TipoDocumento.controlCUIT FROM %1 LEFT JOIN TipoDocumento "
                          "ON %1.Com_TipoDocume = TipoDocumento.IdTipoDoc WHERE ")
        .arg(t, ph, id);
}

// Counts rows without reading any, and clears every cached page and order so they are read again
// on demand.
void ListaDetalle::recargo()
{
    beginResetModel();
    const Condition c = condicionDetalle(key_);
    filas_ = int(db_->scalar(QStringLiteral("SELECT Count(*) FROM %1 WHERE %2").arg(tabla(tipo_), c.sql), c.params).toLongLong());
    paginas_.clear();
    usadas_.clear();
    orden_.clear();
    ordenLeido_ = false;
    posiciones_.clear();
    endResetModel();
}

int ListaDetalle::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : filas_;
}
int ListaDetalle::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnasLista(tipo_).size());
}

// Ties are broken by Com_Codigo in the same direction, so the order is total and OFFSET pages
// match positions in orden_. The Reg. PH column sorts by the RegimenPH alias, so each query using
// this must select it.
QString ListaDetalle::ordenSql() const
{
    const ColumnaLista& col = columnasLista(tipo_)[size_t(columnaOrden_)];
    const QString dir = sentido_ == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC");
    return QStringLiteral(" ORDER BY %1 %2, %3.Com_Codigo %2").arg(col.orden, dir, tabla(tipo_));
}

// Reads only rowids, in list order. The condition is qualified with the table name because
// TipoDocumento is joined, and the RegimenPH alias is selected so ordenSql can name it.
void ListaDetalle::leoOrden() const
{
    const QString t = tabla(tipo_);
    const QString ph =
        tipo_ == Tipo::Obras ? QStringLiteral(", CASE WHEN %1.Com_RegimenPH=0 THEN 'No' ELSE 'Si' END AS RegimenPH").arg(t) : QString();
    const Condition c = condicionDetalle(key_, t);
    orden_.clear();
    orden_.reserve(size_t(filas_));
    Cursor cur =
        db_->cursor(QStringLiteral("SELECT %1.rowid%2 FROM %1 LEFT JOIN TipoDocumento ON %1.Com_TipoDocume = TipoDocumento.IdTipoDoc "
                                   "WHERE %3")
                            .arg(t, ph, c.sql) +
                        ordenSql(),
                    c.params);
    while (cur.next())
        orden_.push_back(cur.value(0).toLongLong());
    ordenLeido_ = true;
}

// A cached page moves to the front of usadas_. Page 3, for example, covers orden_ positions
// 3*kPagina to 4*kPagina-1, and a page past the end stays an empty vector.
const std::vector<Row>& ListaDetalle::pagina(int numero) const
{
    auto it = paginas_.find(numero);
    if (it != paginas_.end()) {
        usadas_.remove(numero);
        usadas_.push_front(numero);
        return *it;
    }
    const QString t = tabla(tipo_);
    const Condition c = condicionDetalle(key_, t);
    Rows r;
    // OFFSET reads only the rows needed, which suits the first pages. Deeper pages read the order
    // once and use rowids.
    if (numero < kPaginasConOffset && !ordenLeido_) {
        QVariantList p = c.params;
        p << kPagina << qlonglong(numero) * kPagina;
        r = db_->query(selectSql() + c.sql + ordenSql() + QStringLiteral(" LIMIT ? OFFSET ?"), p);
    } else {
        if (!ordenLeido_)
            leoOrden();
        const size_t desde = size_t(numero) * kPagina;
        const size_t hasta = std::min(orden_.size(), desde + kPagina);
        QVariantList ids;
        QStringList marcas;
        for (size_t i = desde; i < hasta; ++i) {
            ids << orden_[i];
            marcas << QStringLiteral("?");
        }
        if (!ids.isEmpty()) {
            QVariantList p = c.params;
            p += ids;
            // IN returns rows in no set order, so posicion maps each rowid back to its slot. A
            // slot whose rowid no longer matches a row stays an empty Row.
            Rows leidas = db_->query(QStringLiteral("%1%2 AND %3.rowid IN (%4)").arg(selectSql(true), c.sql, t, marcas.join(u',')), p);
            // Back into list order.
            QHash<qlonglong, size_t> posicion;
            for (size_t i = desde; i < hasta; ++i)
                posicion.insert(orden_[i], i - desde);
            r.resize(hasta - desde);
            for (Row& x : leidas)
                r[posicion.value(x.integer(u"rowid_lista"))] = std::move(x);
        }
    }
    // lecturas_ counts reads that reached the database, not cache hits.
    ++lecturas_;
    // Evicts before inserting, so the cache never exceeds kPaginasGuardadas pages.
    while (int(usadas_.size()) >= kPaginasGuardadas) {
        paginas_.remove(usadas_.back());
        usadas_.pop_back();
    }
    usadas_.push_front(numero);
    return *paginas_.insert(numero, std::move(r));
}

// Returns an empty Row when the row is out of range or its page is shorter than expected.
Row ListaDetalle::registro(int fila) const
{
    if (fila < 0 || fila >= filas_)
        return {};
    const std::vector<Row>& p = pagina(fila / kPagina);
    const size_t i = size_t(fila % kPagina);
    return i < p.size() ? p[i] : Row();
}

// Returns -1 when no row could be read.
int ListaDetalle::codigo(int fila) const
{
    const Row r = registro(fila);
    return r.values().isEmpty() ? -1 : int(r.integer(u"Com_Codigo"));
}

// Picks a format by field name: dates through formatFecha, amounts through Importe (an unreadable
// one shows as a default Importe), surfaces zero-padded to 7 digits (350 gives "0000350"). Null
// shows as empty.
QString ListaDetalle::textoCelda(Tipo tipo, int columna, const Row& r)
{
    const ColumnaLista& col = columnasLista(tipo)[size_t(columna)];
    const QVariant v = r.value(col.campo);
    if (v.isNull())
        return {};
    if (col.campo == u"Com_FechaEmision")
        return formatFecha(fechaDeValor(v));
    if (col.campo == u"Com_Importe")
        return Importe::deAlmacenado(v).value_or(Importe{}).texto();
    if (col.campo == u"Com_SupCub" || col.campo == u"Com_SupSemiCub")
        return QStringLiteral("%1").arg(v.toLongLong(), 7, 10, QChar(u'0'));
    return v.toString();
}

// Alignment is answered without reading the row. Only the display role and CodigoRole make
// registro read a page.
QVariant ListaDetalle::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= filas_)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columnasLista(tipo_)[size_t(index.column())].alineacion);
    if (role != Qt::DisplayRole && role != CodigoRole)
        return {};
    const Row r = registro(index.row());
    if (r.values().isEmpty())
        return {};
    if (role == CodigoRole)
        return r.integer(u"Com_Codigo");
    return textoCelda(tipo_, index.column(), r);
}

QVariant ListaDetalle::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columnasLista(tipo_)[size_t(section)].titulo;
    return {};
}

// Out-of-range columns are ignored. The order list and positions are cleared with the pages
// because they depend on the column and direction.
void ListaDetalle::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    beginResetModel();
    columnaOrden_ = column;
    sentido_ = order;
    paginas_.clear();
    usadas_.clear();
    orden_.clear();
    ordenLeido_ = false;
    posiciones_.clear();
    endResetModel();
}

// Returns -1 when the code is not in the declaration or its rowid is missing from the order. The
// search through orden_ is linear.
int ListaDetalle::filaDe(int comCodigo) const
{
    const QString t = tabla(tipo_);
    const Condition c = condicionDetalle(key_) && Condition{QStringLiteral("Com_Codigo=?"), {comCodigo}};
    const QVariant id = db_->scalar(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(t, c.sql), c.params);
    if (id.isNull())
        return -1;
    if (!ordenLeido_)
        leoOrden();
    const auto it = std::find(orden_.begin(), orden_.end(), id.toLongLong());
    return it == orden_.end() ? -1 : int(it - orden_.begin());
}

// Returns list positions, sorted ascending. A typed number matches Com_Codigo exactly. Name and
// file or emission number match by folded substring. Text without letters is matched against the
// document's digits alone, so "20-123" finds "20-12345678-9".
std::vector<int> ListaDetalle::busco(const QString& texto) const
{
    const QString buscado = orden::plegado(texto);
    if (buscado.isEmpty())
        return {};
    const bool sinLetras = std::none_of(buscado.begin(), buscado.end(), [](QChar c) { return c.isLetter(); });
    const QString digitos = sinLetras ? soloDigitos(buscado) : QString();
    bool esNumero = false;
    const qlonglong numero = buscado.toLongLong(&esNumero);
    if (!ordenLeido_)
        leoOrden();
    // The rowid-to-position map is built once per order, and sort and recargo clear it.
    if (posiciones_.empty()) {
        posiciones_.reserve(orden_.size());
        for (size_t i = 0; i < orden_.size(); ++i)
            posiciones_.emplace(orden_[i], int(i));
    }
    const QString t = tabla(tipo_);
    const Condition c = condicionDetalle(key_);
    Cursor cur =
        db_->cursor(QStringLiteral("SELECT rowid, Com_Codigo, Com_ApellidoNombre, Com_CUIT, %2 FROM %1 WHERE %3")
                        .arg(t, tipo_ == Tipo::Corralones ? QStringLiteral("Com_NroEmision") : QStringLiteral("Com_ExpedienteMun"), c.sql),
                    c.params);
    // Each field folded into one buffer, reused row after row.
    QString campo;
    const auto tiene = [&](int columna) {
        const QByteArrayView v = cur.utf8(columna);
        orden::plegado(std::string_view(v.data(), size_t(v.size())), campo);
        return campo.contains(buscado);
    };
    std::string soloDigitosDoc;
    const std::string digitosBuscados = digitos.toStdString();
    const auto documentoTiene = [&] {
        soloDigitosDoc.clear();
        for (const char c : cur.utf8(3))
            if (c >= '0' && c <= '9')
                soloDigitosDoc += c;
        return soloDigitosDoc.find(digitosBuscados) != std::string::npos;
    };
    std::vector<int> filas;
    while (cur.next()) {
        const bool coincide =
            (esNumero && cur.integer(1) == numero) || tiene(2) || tiene(4) || (digitos.isEmpty() ? tiene(3) : documentoTiene());
        if (!coincide)
            continue;
        const auto it = posiciones_.find(cur.integer(0));
        if (it != posiciones_.end())
            filas.push_back(it->second);
    }
    std::sort(filas.begin(), filas.end());
    return filas;
}

} // namespace velda::detalle
