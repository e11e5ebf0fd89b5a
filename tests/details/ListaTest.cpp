#include "Fixture.h"

#include "details/ListaDetalle.h"

using namespace velda;
using namespace velda::detalle;
using velda::test::DetalleTest;

namespace {

// Inserts n sales straight into the table, names "N00000".. in reverse order.
void cargo(Database& db, const DeclarationKey& k, int n)
{
    Transaction tx(db);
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
    EXPECT_EQ(lista.rowCount(), 1000);
    EXPECT_EQ(lista.paginasLeidas(), 0);
    EXPECT_EQ(lista.data(lista.index(0, 0)).toString(), QStringLiteral("N00000"));
    EXPECT_EQ(lista.data(lista.index(0, 1)).toString(), QStringLiteral("CUIT"));
    EXPECT_EQ(lista.data(lista.index(0, 3)).toString(), QStringLiteral("01/03/2006"));
    EXPECT_EQ(lista.data(lista.index(0, 4)).toString(), QStringLiteral("1.000.500,0"));
    EXPECT_EQ(lista.data(lista.index(999, 0)).toString(), QStringLiteral("N00999"));
    EXPECT_EQ(lista.paginasLeidas(), 2);
    EXPECT_EQ(lista.codigo(0), 1000);
    EXPECT_EQ(lista.filaDe(1000), 0);
    EXPECT_EQ(lista.filaDe(1), 999);

    lista.sort(4, Qt::DescendingOrder);
    EXPECT_EQ(lista.data(lista.index(0, 4)).toString(), QStringLiteral("1.000.500,0"));
    EXPECT_EQ(lista.data(lista.index(999, 4)).toString(), QStringLiteral("1.000,5"));
    EXPECT_EQ(lista.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Importe"));
}

// Amounts stored with two decimals by earlier versions show rounded to the one
// decimal the presentation files, and the screen saves what it shows.
TEST_F(DetalleTest, ImportesGuardadosConDosDecimales)
{
    cargo(db(), key(), 1);
    struct Caso {
        double guardado;
        const char* lista;
    };
    const Caso casos[] = {{1234.56, "1.234,6"}, {1234.54, "1.234,5"}, {1234.55, "1.234,6"}, {0.04, "0,0"}};
    for (const Caso& c : casos) {
        db().execute(QStringLiteral("UPDATE DatosCorralones SET Com_Importe = ?"), {c.guardado});
        ListaDetalle lista(db(), key(), Tipo::Corralones);
        EXPECT_EQ(lista.data(lista.index(0, 4)).toString(), QString::fromLatin1(c.lista)) << c.guardado;
        const auto v = leoVenta(db(), key(), 1);
        EXPECT_EQ(v->importe->texto(), QString::fromLatin1(c.lista)) << c.guardado;
        EXPECT_FALSE(v->importeExacto) << c.guardado;
    }
}

TEST_F(DetalleTest, ListaDeObrasMuestraRegimenYSuperficies)
{
    usarActividad(QStringLiteral("E"));
    Obra o = obra(QStringLiteral("A"));
    o.regimenPH = true;
    o.supCub = 120;
    guardoObra(db(), key(), o);
    guardoObra(db(), key(), obra(QStringLiteral("B")));
    ListaDetalle lista(db(), key(), Tipo::Obras);
    ASSERT_EQ(lista.rowCount(), 2);
    EXPECT_EQ(lista.columnCount(), 8);
    EXPECT_EQ(lista.data(lista.index(0, 4)).toString(), QStringLiteral("0000120"));
    EXPECT_EQ(lista.data(lista.index(0, 6)).toString(), QStringLiteral("Si"));
    EXPECT_EQ(lista.data(lista.index(1, 6)).toString(), QStringLiteral("No"));
    lista.sort(6, Qt::AscendingOrder);
    EXPECT_EQ(lista.data(lista.index(0, 0)).toString(), QStringLiteral("B"));
}

} // namespace
