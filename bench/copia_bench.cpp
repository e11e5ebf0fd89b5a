// Copying a declaration of 99,999 sales (the most it takes) with their addresses into a new
// rectification, against the bare INSERT ... SELECT statements doing the same
// rows on the same file. The copy adds its checks, the table discovery and the
// transaction; the ratio of the two lines is what it costs.
#include "declarations/Copia.h"
#include "declarations/Declaraciones.h"
#include "store/Schema.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace velda;

namespace {

// The source declaration, bound as cuit, actividad, tipo, rectif, anio, periodo. Dj_Secuencia is
// always 0 from the SQL text. The bare benchmark's WHERE repeats these same constants as literals,
// so a change here must be made there too.
const DeclarationKey kOrigen{QStringLiteral("30712345671"), QStringLiteral("C"), 1, 0, 2006, 1};
// Sale i gets Com_Codigo i, from 1 to kFilas, plus one Domicilio row with the same code.
constexpr int kFilas = 99999;

// dir is declared before db, so it is built first and destroyed after db; the file's folder
// outlives the connection.
struct Base {
    QTemporaryDir dir;
    Database db;
    Base()
    {
        // A fresh file in the temporary folder; the schema must exist before the inserts below.
        db.open(dir.filePath(QStringLiteral("VELDA.db")), OpenOptions{false, false, true, {}});
        buildSchema(db);
        const DeclarationKey& k = kOrigen;
        // All of the roughly 200,000 inserts go into one transaction, committed at the end, so the
        // load is a single commit.
        Transaction tx(db);
        db.execute(QStringLiteral("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                  "Dj_FechaGenerada, Dj_Generada) VALUES (?,?,?,?,0,?,?,'2006-05-10 00:00:00','Si')"),
                   {k.cuit, k.actividad, k.tipo, k.rectif, k.anio, k.periodo});
        // The month is 1 + i % 4, always one digit, so "0%1" gives a valid date: i = 4 gives
        // '2006-01-15' and i = 5 gives '2006-02-15'. The amount is i * 10.25, so i = 3 gives
        // 30.75.
        for (int i = 1; i <= kFilas; ++i) {
            db.execute(
                QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                               "Com_Codigo, Com_ApellidoNombre, Com_TipoDocume, Com_CUIT, Com_FechaEmision, Com_NroSucursal, "
                               "Com_NroEmision, Com_Importe) VALUES (?,?,?,?,0,?,?,?,?,1,'20-12345678-6',?,1,?,?)"),
                {k.cuit, k.actividad, k.tipo, k.rectif, k.anio, k.periodo, i, QStringLiteral("COMPRADOR %1").arg(i),
                 QStringLiteral("2006-0%1-15 00:00:00").arg(1 + i % 4), QString::number(i), i * 10.25});
            // Streets repeat every 500 sales. The number is i % 3000, so it is 0 for i = 3000.
            db.execute(QStringLiteral("INSERT INTO Domicilio (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, "
                                      "Dj_Periodo, Com_Codigo, Djd_TipoDomicilio, t_Calle, n_Numero, n_Localidad, n_Partido, "
                                      "n_CPostal, n_Provincia) VALUES (?,?,?,?,0,?,?,?,1,?,?,'LA PLATA',55,1900,1)"),
                       {k.cuit, k.actividad, k.tipo, k.rectif, k.anio, k.periodo, i, QStringLiteral("CALLE %1").arg(i % 500), i % 3000});
        }
        tx.commit();
    }
};

// Built on the first call and shared by both benchmarks through the static. Each iteration must
// therefore leave the file as it found it.
Base& base()
{
    static auto b = std::make_unique<Base>();
    return *b;
}

// Deletes the declaration at destinoCopia(kOrigen, 1) through eliminoDeclaracion, so that the next
// iteration's insert starts from the same file.
void borroDestino(Database& db)
{
    eliminoDeclaracion(db, destinoCopia(kOrigen, 1));
}

void BM_CopioDeclaracion(benchmark::State& state)
{
    Database& db = base().db;
    for (auto _ : state) {
        // DoNotOptimize keeps the returned key live so that the call is not dropped.
        const DeclarationKey d = copioDeclaracion(db, kOrigen);
        benchmark::DoNotOptimize(d);
        // Only the copy is timed; the deletion between iterations runs with the clock paused.
        state.PauseTiming();
        borroDestino(db);
        state.ResumeTiming();
    }
}
// Fixed at 5 iterations, since each one writes about 200,000 rows.
BENCHMARK(BM_CopioDeclaracion)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same rows by hand: one INSERT ... SELECT per table, constants in the text.
void BM_InsertSelectDesnudo(benchmark::State& state)
{
    Database& db = base().db;
    const QString where = QStringLiteral(" WHERE cuit='30712345671' AND Actividad='C' AND Dj_TipoDJ=1 AND Dj_NroRectif=0 AND Dj_Anio=2006 "
                                         "AND Dj_Periodo=1");
    // The header is copied with Dj_TipoDJ 2 and Dj_NroRectif 1, its dates and hour set to NULL,
    // and Dj_Generada 'No'.
    const QString ddjj =
        QStringLiteral("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, Dj_FechaGenerada, "
                       "Dj_FechaVencimiento, Dj_Generada, Dj_Hora) SELECT Cuit, Actividad, 2, 1, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                       "NULL, NULL, 'No', NULL FROM ddjj") +
        where;
    const QString ventas =
        QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                       "Com_Codigo, Com_ApellidoNombre, Com_TipoDocume, Com_CUIT, Com_FechaEmision, Com_NroSucursal, Com_NroEmision, "
                       "Com_NroRemito, Com_Importe) SELECT Cuit, Actividad, 2, 1, Dj_Secuencia, Dj_Anio, Dj_Periodo, Com_Codigo, "
                       "Com_ApellidoNombre, Com_TipoDocume, Com_CUIT, Com_FechaEmision, Com_NroSucursal, Com_NroEmision, "
                       "Com_NroRemito, Com_Importe FROM DatosCorralones") +
        where;
    const QString domicilios =
        QStringLiteral("INSERT INTO Domicilio (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, Com_Codigo, "
                       "Djd_TipoDomicilio, t_Calle, n_Numero, b_Sin_Numero, n_Ruta, t_Km, t_Torre, t_Piso, t_Depto, t_Manzana, "
                       "n_Localidad, n_Partido, n_CPostal, n_Provincia, n_TelPref, n_TelNro, n_FaxPref, n_FaxNro, t_Email, "
                       "t_Observacion, n_NroPdo, n_NroPda, n_DigitoV, Djd_FechaImportacion) SELECT Cuit, Actividad, 2, 1, "
                       "Dj_Secuencia, Dj_Anio, Dj_Periodo, Com_Codigo, Djd_TipoDomicilio, t_Calle, n_Numero, b_Sin_Numero, n_Ruta, "
                       "t_Km, t_Torre, t_Piso, t_Depto, t_Manzana, n_Localidad, n_Partido, n_CPostal, n_Provincia, n_TelPref, "
                       "n_TelNro, n_FaxPref, n_FaxNro, t_Email, t_Observacion, n_NroPdo, n_NroPda, n_DigitoV, Djd_FechaImportacion "
                       "FROM Domicilio") +
        where;
    for (auto _ : state) {
        // One transaction per iteration, matching the single commit the copy is measured with.
        Transaction tx(db);
        db.execute(ddjj);
        db.execute(ventas);
        db.execute(domicilios);
        tx.commit();
        state.PauseTiming();
        borroDestino(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertSelectDesnudo)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// BENCHMARK_MAIN supplies main, which runs both registered benchmarks.
BENCHMARK_MAIN();
