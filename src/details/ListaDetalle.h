#pragma once

#include "Detalle.h"

#include <QAbstractTableModel>
#include <QHash>

#include <list>
#include <unordered_map>

namespace velda::detalle {

// One column of a detail list.
struct ColumnaLista {
    QString titulo;
    QString orden; // the SQL expression the header click sorts by
    QString campo; // result column shown
    int anchoTwips = 0;
    Qt::Alignment alineacion;
};
const std::vector<ColumnaLista>& columnasLista(Tipo tipo);

// The records of a declaration for the list of a detail screen. The row count is
// a count(*); rows are read in pages of kPagina as the view asks for them, and a
// few pages are kept, so a declaration of any size opens at once. The first pages
// come from LIMIT/OFFSET; a jump further down reads the order once as row ids
// (one light sort) and then each page by its ids, so no page costs a deep OFFSET.
class ListaDetalle : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPagina = 200;
    static constexpr int kPaginasGuardadas = 16;
    static constexpr int kPaginasConOffset = 4;
    static constexpr int CodigoRole = Qt::UserRole + 1;
    // The first column is the record's number (Com_Codigo, the "Registro n" of the
    // check); the list opens in name order.
    static constexpr int kColumnaNumero = 0;
    static constexpr int kColumnaNombre = 1;

    ListaDetalle(Database& db, DeclarationKey key, Tipo tipo, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Counts again and drops the pages read (after a save, delete or import).
    void recargo();
    // The whole row (every column of the record, descrip and controlCUIT); empty when out of range.
    Row registro(int fila) const;
    int codigo(int fila) const; // Com_Codigo, -1 when out of range
    // The row showing that record under the current order; -1 when absent.
    int filaDe(int comCodigo) const;
    int columnaOrden() const { return columnaOrden_; }
    Qt::SortOrder sentidoOrden() const { return sentido_; }
    int paginasLeidas() const { return lecturas_; }

    // The rows, in list order, whose name, document, invoice (works: file number)
    // holds `texto`, or whose number it is. Compared as orden::plegado writes them
    // ("perez" finds "PÉREZ"); the digits of a text without letters are looked for
    // among the document's digits ("20345678" finds "20-34567890-1").
    std::vector<int> busco(const QString& texto) const;

    // The text a cell shows: dates dd/mm/aaaa, amounts 1.234,56, surfaces 0000000.
    static QString textoCelda(Tipo tipo, int columna, const Row& r);

private:
    const std::vector<Row>& pagina(int numero) const;
    QString selectSql(bool conId = false) const;
    QString ordenSql() const;
    void leoOrden() const;

    Database* db_;
    DeclarationKey key_;
    Tipo tipo_;
    int filas_ = 0;
    int columnaOrden_ = kColumnaNombre;
    Qt::SortOrder sentido_ = Qt::AscendingOrder;
    mutable QHash<int, std::vector<Row>> paginas_;
    mutable std::list<int> usadas_; // most recent first
    mutable int lecturas_ = 0;
    mutable std::vector<qlonglong> orden_; // row ids in list order, once read
    mutable bool ordenLeido_ = false;
    mutable std::unordered_map<qlonglong, int> posiciones_; // row id -> row, once a search asks
};

} // namespace velda::detalle
