// Detail records at scale: opening, sorting, searching and scrolling the list of a
// declaration with 99,999 sales (the most one takes), and numbering / checking /
// adding a record in a large table. The sort by name in Spanish order runs beside
// the engine's own byte order over the same rows, its bare lower bound.
#include "details/Corralones.h"
#include "details/ListaDetalle.h"
#include "store/Schema.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace velda;
using namespace velda::detalle;

namespace {

const DeclarationKey kGrande{QStringLiteral("30712345671"), QStringLiteral("C"), 1, 0, 2006, 1};
const DeclarationKey kMediana{QStringLiteral("30712345671"), QStringLiteral("C"), 1, 0, 2006, 2};
constexpr int kFilasGrande = 99999;
constexpr int kFilasMediana = 30000; // below the 16-bit record number limit

// Names as an agent's buyers have them: accents, Ñ, a shared surname, in no order.
QString nombre(int i, int n)
{
    static const char* apellidos[] = {"ÁLVAREZ", "ALVAREZ",  "ÑANCO",  "NUÑEZ",  "NUNO",   "ÓRDENES", "PÉREZ", "PEREZ",
                                      "GÓMEZ",   "D'ANGELO", "ZAPATA", "IBÁÑEZ", "MÜLLER", "OLIVERA", "BAEZ",  "CASTRO"};
    const int j = (i * 7919) % n;
    return QString::fromUtf8(apellidos[j % 16]) + QStringLiteral(" COMPRADOR %1").arg(j, 6, 10, QChar(u'0'));
}

void cargo(Database& db, const DeclarationKey& k, int n)
{
    Transaction tx(db);
    for (int i = 1; i <= n; ++i)
        db.execute(
            QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                           "Com_Codigo, Com_ApellidoNombre, Com_TipoDocume, Com_CUIT, Com_FechaEmision, Com_NroSucursal, "
                           "Com_NroEmision, Com_Importe) VALUES (?,?,?,?,0,?,?,?,?,1,'20-12345678-6',?,1,?,?)"),
            {k.cuit, k.actividad, k.tipo, k.rectif, k.anio, k.periodo, i, nombre(i, n), QDate(2006, 1 + (i % 4), 1 + (i % 28)),
             QString::number(i), i * 10.25});
    tx.commit();
}

struct Base {
    QTemporaryDir dir;
    Database db;
    Base()
    {
        db.open(dir.filePath(QStringLiteral("VELDA.db")), OpenOptions{false, false, true, {}});
        buildSchema(db);
        db.execute(
            QStringLiteral("CREATE TABLE TipoDocumento (IdTipoDoc INTEGER PRIMARY KEY, descrip TEXT, controlCUIT INTEGER, "
                           "idTipoClaveDoc INTEGER, extPF INTEGER, extPJ INTEGER, nacPF INTEGER, nacPJ INTEGER, soloNumeros INTEGER, "
                           "largoMaximo INTEGER, mascara TEXT)"));
        db.execute(QStringLiteral("INSERT INTO TipoDocumento VALUES (1,'CUIT',-1,1,0,-1,-1,-1,-1,13,'##-########-#')"));
        cargo(db, kGrande, kFilasGrande);
        cargo(db, kMediana, kFilasMediana);
    }
};

Base& base()
{
    static auto b = std::make_unique<Base>();
    return *b;
}

void BM_AbroLista(benchmark::State& state)
{
    Database& db = base().db;
    for (auto _ : state) {
        ListaDetalle lista(db, kGrande, Tipo::Corralones);
        benchmark::DoNotOptimize(lista.data(lista.index(0, 0)));
        // What a screen shows at once: the first 30 rows.
        for (int f = 0; f < 30; ++f)
            benchmark::DoNotOptimize(lista.data(lista.index(f, 4)));
    }
    state.counters["filas"] = kFilasGrande;
}
BENCHMARK(BM_AbroLista)->Unit(benchmark::kMillisecond);

void BM_SaltoAlFinalDeLaLista(benchmark::State& state)
{
    Database& db = base().db;
    ListaDetalle lista(db, kGrande, Tipo::Corralones);
    int fila = kFilasGrande - 1;
    for (auto _ : state) {
        lista.recargo(); // no page kept: every jump reads again
        benchmark::DoNotOptimize(lista.data(lista.index(fila, 0)));
        fila = fila == kFilasGrande - 1 ? kFilasGrande / 2 : kFilasGrande - 1;
    }
}
BENCHMARK(BM_SaltoAlFinalDeLaLista)->Unit(benchmark::kMillisecond);

// A header clicked: the list in the new order, its first rows and its last
// (which reads the whole order). Column 1 is the name, in Spanish order.
void BM_OrdenoPorColumna(benchmark::State& state)
{
    Database& db = base().db;
    ListaDetalle lista(db, kGrande, Tipo::Corralones);
    const int columna = int(state.range(0));
    Qt::SortOrder sentido = Qt::AscendingOrder;
    for (auto _ : state) {
        sentido = sentido == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        lista.sort(columna, sentido);
        for (int f = 0; f < 30; ++f)
            benchmark::DoNotOptimize(lista.data(lista.index(f, columna)));
        benchmark::DoNotOptimize(lista.data(lista.index(kFilasGrande - 1, columna)));
    }
    state.SetLabel(lista.headerData(columna, Qt::Horizontal).toString().toStdString());
}
BENCHMARK(BM_OrdenoPorColumna)
    ->Arg(ListaDetalle::kColumnaNumero)
    ->Arg(ListaDetalle::kColumnaNombre)
    ->Arg(3)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond);

// The bare lower bound of the sort by name: the same row ids in the engine's byte order.
void BM_OrdenBinarioDelMotor(benchmark::State& state)
{
    Database& db = base().db;
    const Condition c = condicionDetalle(kGrande);
    for (auto _ : state) {
        Cursor cur = db.cursor(QStringLiteral("SELECT rowid FROM DatosCorralones WHERE %1 ORDER BY Com_ApellidoNombre COLLATE BINARY, "
                                              "Com_Codigo")
                                   .arg(c.sql),
                               c.params);
        qint64 n = 0;
        while (cur.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_OrdenBinarioDelMotor)->Unit(benchmark::kMillisecond);

// The find box: a name part, a document, an invoice number; each on a list just
// opened (the order read as well) and again on the same list.
void BM_Busco(benchmark::State& state)
{
    static const char* textos[] = {"perez comprador 0421", "20-12345678-6", "4711"};
    Database& db = base().db;
    const QString texto = QString::fromUtf8(textos[state.range(0)]);
    size_t halladas = 0;
    for (auto _ : state) {
        ListaDetalle lista(db, kGrande, Tipo::Corralones);
        halladas = lista.busco(texto).size();
        benchmark::DoNotOptimize(lista.busco(texto));
    }
    state.SetLabel(texto.toStdString());
    state.counters["coincidencias"] = double(halladas);
}
BENCHMARK(BM_Busco)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_ProximoCodigo(benchmark::State& state)
{
    Database& db = base().db;
    for (auto _ : state)
        benchmark::DoNotOptimize(proximoCodigo(db, kMediana, Tipo::Corralones));
}
BENCHMARK(BM_ProximoCodigo)->Unit(benchmark::kMicrosecond);

void BM_VentaDuplicada(benchmark::State& state)
{
    Database& db = base().db;
    for (auto _ : state)
        benchmark::DoNotOptimize(ventaDuplicada(db, kMediana, 1, 999999, std::nullopt));
}
BENCHMARK(BM_VentaDuplicada)->Unit(benchmark::kMillisecond);

void BM_AgregoVenta(benchmark::State& state)
{
    Database& db = base().db;
    Venta v;
    v.apellidoNombre = QStringLiteral("NUEVO");
    v.tipoDocume = 1;
    v.controlCUIT = true;
    v.documento = QStringLiteral("20-12345678-6");
    v.fechaEmision = QDate(2006, 6, 1);
    v.sucursal = 2;
    v.nroEmision = 1;
    v.importe = Importe::deDecimos(10);
    for (auto _ : state) {
        const int c = guardoVenta(db, kMediana, v);
        state.PauseTiming();
        eliminoRegistro(db, kMediana, Tipo::Corralones, c);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AgregoVenta)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
