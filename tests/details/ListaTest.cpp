/*
 * Tests ListaDetalle, the table model over a declaration's sales or works: row count, reading by
 * pages, date and amount formats, sorting by column, Spanish alphabetical order and search. Rows
 * go in either straight into DatosCorralones through cargo or through guardoVenta and guardoObra.
 * They are read back through data(), headerData(), codigo(), filaDe() and busco(). Each model is
 * built after its rows are stored, so it sees them.
 */
#include "Fixture.h"

#include "details/ListaDetalle.h"

using namespace velda;
using namespace velda::detalle;
using velda::test::DetalleTest;

namespace {

// Inserts n sales straight into the table, names "N00000".. in reverse order.
void cargo(Database& db, const DeclarationKey& k, int n)
{
    // One transaction around every insert, so a thousand rows are written in a single commit.
    Transaction tx(db);
    // Row i gets code i, invoice number i and amount i * 1000.5, and its name is N plus n - i
    // padded to five digits. For n = 1000, code 1000 is N00000 and code 1 is N00999.
    for (int i = 1; i <= n; ++i)
        db.execute(
            QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                           "Com_Codigo, Com_ApellidoNombre, Com_TipoDocume, Com_CUIT, Com_FechaEmision, Com_NroSucursal, "
                           "Com_NroEmision, Com_Importe) VALUES (?,?,?,?,0,?,?,?,?,1,'20-12345678-6',?,1,?,?)"),
            {k.cuit, k.actividad, k.tipo, k.rectif, k.anio, k.periodo, i, QStringLiteral("N%1").arg(n - i, 5, 10, QChar(u'0')),
             QDate(2006, 3, 1), QString::number(i), i * 1000.5});
    tx.commit();
}

TEST_F(DetalleTest, ListaLeePorPaginas)
{
    cargo(db(), key(), 1000);
    ListaDetalle lista(db(), key(), Tipo::Corralones);
    // Counting rows reads no page, so paginasLeidas stays 0 until data() asks for a cell.
    EXPECT_EQ(lista.rowCount(), 1000);
    EXPECT_EQ(lista.paginasLeidas(), 0);
    // The default order is by name, ascending, so row 0 is N00000, which is code 1000.
    EXPECT_EQ(lista.data(lista.index(0, 1)).toString(), QStringLiteral("N00000"));
    EXPECT_EQ(lista.data(lista.index(0, 2)).toString(), QStringLiteral("CUIT"));
    EXPECT_EQ(lista.data(lista.index(0, 4)).toString(), QStringLiteral("01/03/2006"));
    // 1000 * 1000.5 = 1000500, shown with dots between thousands and one decimal after a comma.
    EXPECT_EQ(lista.data(lista.index(0, 5)).toString(), QStringLiteral("1.000.500,0"));
    EXPECT_EQ(lista.data(lista.index(999, 1)).toString(), QStringLiteral("N00999"));
    // Reading row 0 and row 999 loaded exactly two pages, not the whole table.
    EXPECT_EQ(lista.paginasLeidas(), 2);
    EXPECT_EQ(lista.codigo(0), 1000);
    // codigo and filaDe map between a row and a record code in both directions under the current
    // order.
    EXPECT_EQ(lista.filaDe(1000), 0);
    EXPECT_EQ(lista.filaDe(1), 999);

    // Descending by amount: code 1000 (1.000.500,0) comes first and code 1 (1.000,5) comes last.
    lista.sort(5, Qt::DescendingOrder);
    EXPECT_EQ(lista.data(lista.index(0, 5)).toString(), QStringLiteral("1.000.500,0"));
    EXPECT_EQ(lista.data(lista.index(999, 5)).toString(), QStringLiteral("1.000,5"));
    EXPECT_EQ(lista.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Importe"));
}

// Amounts stored with two decimals by earlier versions show rounded to the one
// decimal the presentation files, and the screen saves what it shows.
TEST_F(DetalleTest, ImportesGuardadosConDosDecimales)
{
    // One row, whose amount each case overwrites with a value that has two decimals.
    cargo(db(), key(), 1);
    struct Caso {
        double guardado;
        const char* lista;
    };
    // 1234.55 rounds up to 1.234,6, and 0.04 rounds down to 0,0.
    const Caso casos[] = {{1234.56, "1.234,6"}, {1234.54, "1.234,5"}, {1234.55, "1.234,6"}, {0.04, "0,0"}};
    for (const Caso& c : casos) {
        db().execute(QStringLiteral("UPDATE DatosCorralones SET Com_Importe = ?"), {c.guardado});
        // A new model for each case, so it reads the amount just updated.
        ListaDetalle lista(db(), key(), Tipo::Corralones);
        EXPECT_EQ(lista.data(lista.index(0, 5)).toString(), QString::fromLatin1(c.lista)) << c.guardado;
        // leoVenta gives the same rounded text as the list. It marks the amount as not exact
        // because the stored value had a second decimal.
        const auto v = leoVenta(db(), key(), 1);
        EXPECT_EQ(v->importe->texto(), QString::fromLatin1(c.lista)) << c.guardado;
        EXPECT_FALSE(v->importeExacto) << c.guardado;
    }
}

TEST_F(DetalleTest, ListaDeObrasMuestraRegimenYSuperficies)
{
    // Works are saved under activity E, so the key changes before anything is stored.
    usarActividad(QStringLiteral("E"));
    Obra o = obra(QStringLiteral("A"));
    o.regimenPH = true;
    o.supCub = 120;
    guardoObra(db(), key(), o);
    guardoObra(db(), key(), obra(QStringLiteral("B")));
    ListaDetalle lista(db(), key(), Tipo::Obras);
    ASSERT_EQ(lista.rowCount(), 2);
    EXPECT_EQ(lista.columnCount(), 9);
    // Column 5 is the covered surface padded to seven digits: 120 becomes 0000120.
    EXPECT_EQ(lista.data(lista.index(0, 5)).toString(), QStringLiteral("0000120"));
    // Column 7 shows the PH regime as Si or No; only record A sets it.
    EXPECT_EQ(lista.data(lista.index(0, 7)).toString(), QStringLiteral("Si"));
    EXPECT_EQ(lista.data(lista.index(1, 7)).toString(), QStringLiteral("No"));
    // Ascending on column 7 puts No before Si, so B moves to the top.
    lista.sort(7, Qt::AscendingOrder);
    EXPECT_EQ(lista.data(lista.index(0, 1)).toString(), QStringLiteral("B"));
}

// Names in Spanish order whichever way the list is sorted, and the search over
// name, document, invoice and record number.
TEST_F(DetalleTest, ListaEnOrdenAlfabeticoYBusqueda)
{
    const struct {
        const char* nombre;
        const char* documento;
        qint64 factura;
    } ventas[] = {{"ZAPATA", "20-12345678-6", 1},     {"ÑANCO", "20-34567890-6", 2},    {"ÓRDENES", "23-18765432-7", 3},
                  {"PÉREZ JUAN", "20-12345678-6", 4}, {"ÁLVAREZ", "20-12345678-6", 15}, {"NUNO", "20-12345678-6", 6}};
    for (const auto& v : ventas) {
        Venta x = venta(QString::fromUtf8(v.nombre), v.factura);
        // The document is replaced after venta(), which gives ÑANCO and ÓRDENES CUITs of their own
        // for the search cases.
        x.documento = QString::fromLatin1(v.documento);
        guardoVenta(db(), key(), x);
    }
    ListaDetalle lista(db(), key(), Tipo::Corralones);
    const auto nombres = [&] {
        QStringList n;
        for (int f = 0; f < lista.rowCount(); ++f)
            n << lista.data(lista.index(f, ListaDetalle::kColumnaNombre)).toString();
        return n.join(u',');
    };
    // Accented vowels sort with their plain letter, and Ñ sorts after N: ÁLVAREZ, NUNO, ÑANCO,
    // ÓRDENES.
    EXPECT_EQ(nombres(), QStringLiteral("ÁLVAREZ,NUNO,ÑANCO,ÓRDENES,PÉREZ JUAN,ZAPATA"));
    lista.sort(ListaDetalle::kColumnaNombre, Qt::DescendingOrder);
    EXPECT_EQ(nombres(), QStringLiteral("ZAPATA,PÉREZ JUAN,ÓRDENES,ÑANCO,NUNO,ÁLVAREZ"));
    // Sorted by record number ascending, the fourth row shows 4.
    lista.sort(ListaDetalle::kColumnaNumero, Qt::AscendingOrder);
    EXPECT_EQ(lista.headerData(ListaDetalle::kColumnaNumero, Qt::Horizontal).toString(), QStringLiteral("N°"));
    EXPECT_EQ(lista.data(lista.index(3, ListaDetalle::kColumnaNumero)).toString(), QStringLiteral("4"));
    // Name order again, so the rows busco returns match the comment below.
    lista.sort(ListaDetalle::kColumnaNombre, Qt::AscendingOrder);

    // Rows in list order: ÁLVAREZ 0, NUNO 1, ÑANCO 2, ÓRDENES 3, PÉREZ JUAN 4, ZAPATA 5.
    const struct {
        // busco returns matching rows in list order; an empty vector means no match.
        const char* texto;
        std::vector<int> filas;
    } busquedas[] = {
        {"perez juan", {4}},      // without the accent, in small letters
        {"  PEREZ   JUAN ", {4}}, // blanks as typed
        {"ñan", {2}},
        {"NAN", {}},            // Ñ is its own letter
        {"34567890", {2}},      // digits of a document
        {"20-34567890-6", {2}}, // the document as it is written
        {"23187654327", {3}},   // the CUIT without its dashes
        {"15", {0}},            // an invoice number
        {"ez", {0, 4}},         // part of a name
        {"X", {}},
        {"", {}},
    };
    // The blank search and the text X both expect no rows at all.
    for (const auto& b : busquedas)
        EXPECT_EQ(lista.busco(QString::fromUtf8(b.texto)), b.filas) << b.texto;
}

} // namespace
