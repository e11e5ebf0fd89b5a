// Fills an installation with one yard declaration of N sales, each with its
// address, in one transaction through the store: the load the generation
// benchmark times.
#include "shell/Startup.h"
#include "store/Database.h"
#include "store/Lifecycle.h"
#include "store/Settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

using namespace velda;

// Takes three arguments: the application folder, the CUIT and N. It exits with 2 on missing
// arguments, 1 on an Error and 0 once the load is committed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // arguments() includes the program name at index 0, so three user arguments make a size of 4.
    if (a.size() < 4) {
        QTextStream(stderr) << "Uso: generation_fill CARPETA_APP CUIT N\n";
        return 2;
    }
    const QString cuit = a[2];
    // toInt gives 0 for text that is not a number, and then the loop adds no sales.
    const int n = a[3].toInt();
    try {
        const AppPaths paths(a[1]);
        const Settings settings(paths.appDir);
        Connections c;
        AgentContext agent;
        // runStartup fills the connections and agent context; only the aplicacion connection is
        // used afterwards.
        runStartup(cuit, paths, settings.databasePassword(), c, agent);
        Database& db = c.aplicacion;
        // Everything below is one transaction. An Error thrown before commit skips it, and the
        // handler returns 1.
        Transaction tx(db);
        // Deleting before inserting keeps one DatosFormales and one DatosFirmante row for this
        // CUIT across runs.
        db.execute(QStringLiteral("DELETE FROM DatosFormales WHERE Cuit = ?"), {cuit});
        db.execute(QStringLiteral("INSERT INTO DatosFormales (Cuit, Actividad) VALUES (?, 'C')"), {cuit});
        db.execute(QStringLiteral("DELETE FROM DatosFirmante WHERE cuit = ?"), {cuit});
        db.execute(QStringLiteral("INSERT INTO DatosFirmante (cuit, Fir_ApelliyNombre, "
                                  "Fir_Caracter, Fir_TipoDocume, Fir_NroDocume, Fir_Email) "
                                  "VALUES (?, 'Pérez Juan', 1, 1, '20-12345678-6', "
                                  "'firmante@ejemplo.com')"),
                   {cuit});
        // The header of yard declaration type 1, rectification 0, 2006 period 1, not generated.
        // The sales and addresses below carry the same key.
        db.execute(QStringLiteral("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, "
                                  "Dj_Secuencia, Dj_Anio, Dj_Periodo, Dj_Generada) "
                                  "VALUES (?, 'C', 1, 0, 0, 2006, 1, 'No')"),
                   {cuit});
        // For i = 42: code 42, emission '00000042', remito 'R-42', date QDate(2006, 1 + 42 % 4, 1
        // + 42 % 28) = 2006-03-15, amount 100 + 21 = 121.0.
        for (int i = 1; i <= n; ++i) {
            db.execute(QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, "
                                      "Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                      "Com_Codigo, Com_ApellidoNombre, Com_TipoDocume, Com_CUIT, "
                                      "Com_FechaEmision, Com_NroSucursal, "
                                      "Com_NroEmision, Com_NroRemito, Com_Importe) VALUES (?, 'C', 1, "
                                      "0, 0, 2006, 1, ?, ?, 1, '30-70123456-8', ?, 1, ?, ?, ?)"),
                       {cuit, i, QStringLiteral("Comprador número %1").arg(i), QDate(2006, 1 + i % 4, 1 + i % 28),
                        QString::number(i).rightJustified(8, u'0'), QStringLiteral("R-%1").arg(i), 100.0 + i * 0.5});
            // One address per sale, sharing its Com_Codigo: street 'Calle 42' for i = 42, number i
            // % 9000.
            db.execute(QStringLiteral("INSERT INTO Domicilio (Cuit, Actividad, Dj_TipoDJ, "
                                      "Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, Com_Codigo, "
                                      "Djd_TipoDomicilio, t_Calle, n_Numero, n_Localidad, n_Partido, "
                                      "n_CPostal, n_Provincia, n_TelPref, n_TelNro, t_Email) "
                                      "VALUES (?, 'C', 1, 0, 0, 2006, 1, ?, 1, ?, ?, 'Puerto Valdora', "
                                      "555, 8000, 2, '0291', 4567890, 'obra@ejemplo.com')"),
                       {cuit, i, QStringLiteral("Calle %1").arg(i % 500), i % 9000});
        }
        // Commits all rows together; until here nothing of this run is committed.
        tx.commit();
    } catch (const Error& e) {
        QTextStream(stderr) << e.message() << "\n";
        return 1;
    }
    return 0;
}
