// The check of a stored declaration: records that passed the rules when they
// were stored, then changed by SQL as older versions could leave them.
#include "generation/Revision.h"

#include "common/Cli.h"
#include "common/Declaraciones.h"
#include "common/TestHost.h"
#include "import/Importacion.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velda;
using namespace velda::test;

namespace {

// The agent's CUIT, used both for the session and as the Cuit column of every row these tests
// insert.
const QString kCuit = QStringLiteral("30712345671");

// Fixture that stores one declaration for an activity and runs the stored-declaration check on it.
// Tests change rows with SQL between `preparo` and `reviso`.
class Revisar : public ::testing::Test {
protected:
    // Starts a session for the agent and inserts the DatosFormales row and an ungenerated ddjj row
    // for 2006, period 1. It then loads three records through the shared helpers. Every test here
    // expects exactly 3 registros from that load.
    void preparo(const QString& actividad)
    {
        Session& s = host.start(kCuit);
        s.agent.actividad = actividad;
        // Matches the ddjj row inserted below, so the check finds that declaration. Tests may edit
        // `key` afterwards to ask for one that is not there.
        key = DeclarationKey{kCuit, actividad, 1, 0, 2006, 1};
        db().execute(QStringLiteral("INSERT INTO DatosFormales (Cuit, Actividad) VALUES (?, ?)"), {kCuit, actividad});
        db().execute(QStringLiteral("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                    "Dj_Generada) VALUES (?, ?, 1, 0, 0, 2006, 1, 'No')"),
                     {kCuit, actividad});
        // "C" loads the sales records (DatosCorralones). Any other activity loads construction
        // works (DatosEmpConstructoras). The expected messages name the first record of each set.
        if (actividad == u"C")
            cargoVentas(db(), key);
        else
            cargoObras(db(), key);
    }
    // Reads the session on each call, so after `host.stop()` and `host.start()` it returns the new
    // session's application database, not a stale one.
    Database& db() { return host.session().db.aplicacion; }
    // Runs the check against the application and system databases with the fixture's current key.
    // It builds a new Revision each time, so SQL changes made between calls are seen.
    revision::Revision reviso() { return revision::revisoDeclaracion(db(), host.session().db.sistema, key); }
    // The report's problem lines as text, in the order the check yields them.
    QStringList lineas()
    {
        QStringList l;
        for (const revision::Problema& p : reviso().problemas)
            l << p.texto();
        return l;
    }

    TestHost host;
    DeclarationKey key;
};

TEST_F(Revisar, VentasGuardadasPorLaPantallaNoTienenProblemas)
{
    preparo(QStringLiteral("C"));
    const revision::Revision r = reviso();
    EXPECT_TRUE(r.limpia()) << r.texto().toStdString();
    // The three records loaded by `cargoVentas`, all counted even though none has a problem.
    EXPECT_EQ(r.resumen.registros, 3);
    // The sum of the three stored amounts in tenths: 1234567 + 1 + 999999999 = 1001234567 tenths,
    // printed below as $ 100.123.456,7.
    EXPECT_EQ(r.resumen.importe, Importe::deDecimos(1234567 + 1 + 999999999));
    EXPECT_EQ(r.resumen.texto().toStdString(), "Registros: 3 - Importe total: $ 100.123.456,7 - Registros con problemas: 0");
}

TEST_F(Revisar, ElTotalSumaLosDecimosQueLlevaElArchivo)
{
    // Older data kept hundredths: 0,05 goes out as 0,1 in each record, so three of them
    // total 0,3 in the file, not the 0,15 their stored sum would show.
    preparo(QStringLiteral("C"));
    db().execute(QStringLiteral("UPDATE DatosCorralones SET Com_Importe = 0.05"));
    // Each of the three records now holds hundredths, so each is flagged and the summary counts 3
    // with problems.
    EXPECT_EQ(reviso().resumen.texto().toStdString(), "Registros: 3 - Importe total: $ 0,3 - Registros con problemas: 3");
}

TEST_F(Revisar, ObrasGuardadasPorLaPantallaNoTienenProblemas)
{
    preparo(QStringLiteral("E"));
    const revision::Revision r = reviso();
    EXPECT_TRUE(r.limpia()) << r.texto().toStdString();
    // Construction works report covered and semi-covered surface instead of an amount, each summed
    // over the three records.
    EXPECT_EQ(r.resumen.texto().toStdString(),
              "Registros: 3 - Superficie cubierta: 10.001.200 m² - Superficie semicubierta: 10.000.350 m² - Registros con problemas: 0");
}

// One stored fault. `sql` breaks a record that passed the rules, and `problema` is the exact line
// the check must list for it. `nombre` becomes the gtest case name, so it must stay a valid
// identifier.
struct Falla {
    const char* nombre;
    const char* actividad;
    const char* sql; // run on record 1 (and its address), or as it stands
    const char* problema;
};

// Sales rows ("C") change DatosCorralones or the Domicilio row of record 1. Construction rows
// ("E") change DatosEmpConstructoras. The "repetida" cases change record 3 to duplicate record 1,
// and the line about record 1 names record 3.
const Falla kFallas[] = {
    {"FechaFueraDelPeriodo", "C", "UPDATE DatosCorralones SET Com_FechaEmision = '2006-05-01 00:00:00' WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Fecha de Emisión: La fecha de emisón debe estar en el rango del 01/01/2006 al 30/04/2006"},
    {"DigitoVerificadorDelCuit", "C", "UPDATE DatosCorralones SET Com_CUIT = '20-12345678-0' WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Número de Documento / CUIT: El número de documento ingresado es incorrecto."},
    {"CuitDelAgente", "C", "UPDATE DatosCorralones SET Com_CUIT = '30-71234567-1' WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Número de Documento / CUIT: El C.U.I.T. del Comprador no puede ser el mismo que el del "
     "Agente."},
    {"ImporteConCentavos", "C", "UPDATE DatosCorralones SET Com_Importe = 10.55 WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Importe: El campo Importe total de la factura admite un solo decimal. Guardado: 10,55; "
     "se presenta redondeado: 10,6."},
    {"ImporteCero", "C", "UPDATE DatosCorralones SET Com_Importe = 0 WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Importe: El Importe es obligatorio."},
    {"NombreVacio", "C", "UPDATE DatosCorralones SET Com_ApellidoNombre = '' WHERE Com_Codigo = 1",
     "Registro 1 (): Apellido y Nombre / Razón Social: Debe completar el campo Apellido y Nombre / Razón Social."},
    {"EmisionCero", "C", "UPDATE DatosCorralones SET Com_NroEmision = '0' WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Número de Emisión: Debe ingresar el número de emision."},
    {"SucursalFueraDeRango", "C", "UPDATE DatosCorralones SET Com_NroSucursal = 12345 WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Número de Sucursal: El valor no puede ser mayor que 9999."},
    {"TipoDeDocumentoInexistente", "C", "UPDATE DatosCorralones SET Com_TipoDocume = 77 WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Tipo de Documento: No existe el tipo de documento 77."},
    {"FacturaRepetida", "C", "UPDATE DatosCorralones SET Com_NroSucursal = 12, Com_NroEmision = '0345' WHERE Com_Codigo = 3",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Número de Sucursal: Estos datos ya fueron ingresados (también el registro 3)."},
    {"SinDomicilio", "C", "DELETE FROM Domicilio WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Falta ingresar el domicilio del comprador ÁLVAREZ & CÍA. S.R.L."},
    {"CodigoPostalDeOtraProvincia", "C", "UPDATE Domicilio SET n_CPostal = 1001 WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Código Postal: Debe Ingresar un Código Postal válido!"},
    {"PartidaCorta", "C", "UPDATE Domicilio SET n_NroPda = '1234' WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Partido-Partida: La Partida debe tener tres (6) dígitos!"},
    // What only the import refuses: a character no name may carry, though the screens' limits take it.
    // The entry's name filter refuses it: no other door lets it out.
    {"CaracterQueLaPantallaRehusa", "C", "UPDATE DatosCorralones SET Com_ApellidoNombre = 'PEREZ * JUAN' WHERE Com_Codigo = 1",
     "Registro 1 (PEREZ * JUAN): Apellido y Nombre / Razón Social: El campo Apellido y Nombre / Razón Social contiene un caracter no "
     "válido: '*'."},
    {"CalleConSignos", "C", "UPDATE Domicilio SET t_Calle = 'SAN <MARTIN>' WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Calle: El campo Calle contiene un caracter no válido: '<'."},
    // The screens show a prefix without digits as none; the import reads the text, and the stored address
    // passed by the screens' rules must not spare it that.
    {"PrefijoQueSoloLaImportacionLee", "C", "UPDATE Domicilio SET n_TelPref = 'abc' WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Prefijo Telefónico: El campo Teléfono admite sólo dígitos."},
    {"SucursalCeroQueLaImportacionRehusa", "C", "UPDATE DatosCorralones SET Com_NroSucursal = 0 WHERE Com_Codigo = 1",
     "Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Número de Sucursal: El número de sucursal debe estar entre 1 y 9999."},
    {"FechasInvertidas", "E", "UPDATE DatosEmpConstructoras SET Com_FechaFin = '2005-01-01 00:00:00' WHERE Com_Codigo = 1",
     "Registro 1 (ÁLAMOS DEL SUR S.A.): Fecha Tentativa de Finalización: La fecha tentativa de terminación no puede ser anterior a la "
     "de inicio."},
    {"SuperficieCero", "E", "UPDATE DatosEmpConstructoras SET Com_SupCub = 0 WHERE Com_Codigo = 1",
     "Registro 1 (ÁLAMOS DEL SUR S.A.): Superficie Cubierta: El valor debe estar entre 1 y 9999999."},
    {"PorcentajeFueraDeRango", "E", "UPDATE DatosEmpConstructoras SET Com_PorcEjecucion = 150 WHERE Com_Codigo = 1",
     "Registro 1 (ÁLAMOS DEL SUR S.A.): Porcentaje de Ejecución: El valor no puede ser mayor que 99."},
    {"ExpedienteRepetido", "E", "UPDATE DatosEmpConstructoras SET Com_ExpedienteMun = 'AB0001200034' WHERE Com_Codigo = 3",
     "Registro 1 (ÁLAMOS DEL SUR S.A.): Expediente Municipal: Estos datos ya fueron ingresados (también el registro 3)."},
    {"ObraSinPartida", "E", "UPDATE Domicilio SET n_NroPdo = '000', n_NroPda = '000000', n_DigitoV = 0 WHERE Com_Codigo = 1",
     "Registro 1 (ÁLAMOS DEL SUR S.A.): Partido-Partida: Debe Ingresar el número de Partido-Partida.!"},
    {"DocumentoQueLasObrasNoAdmiten", "E", "UPDATE DatosEmpConstructoras SET Com_TipoDocume = 5 WHERE Com_Codigo = 1",
     "Registro 1 (ÁLAMOS DEL SUR S.A.): Tipo de Documento: No existe el tipo de documento 5."},
};

// Runs the Revisar fixture once per entry of kFallas.
class FallaGuardada : public Revisar, public ::testing::WithParamInterface<Falla> {};

TEST_P(FallaGuardada, SeInformaEnLaLista)
{
    const Falla& f = GetParam();
    // `actividad` is plain ASCII, hence Latin-1. The SQL and expected text carry accents, hence
    // UTF-8 below.
    preparo(QString::fromLatin1(f.actividad));
    db().execute(QString::fromUtf8(f.sql));
    const revision::Revision r = reviso();
    QStringList l;
    for (const revision::Problema& p : r.problemas)
        l << p.texto();
    // Uses `contains` rather than equality, because one change can raise further lines, such as
    // the duplicate case flagging both records. The whole list is printed on failure.
    EXPECT_TRUE(l.contains(QString::fromUtf8(f.problema))) << l.join(u'\n').toStdString();
    EXPECT_GE(r.resumen.conProblemas, 1);
    // A broken record is still counted among the three.
    EXPECT_EQ(r.resumen.registros, 3);
    // The full report text closes with the summary line and a CR LF.
    EXPECT_TRUE(r.texto().endsWith(r.resumen.texto() + QStringLiteral("\r\n")));
}

// Names each instance after `nombre`, so a failure shows which fault it was.
INSTANTIATE_TEST_SUITE_P(Revision, FallaGuardada, ::testing::ValuesIn(kFallas),
                         [](const ::testing::TestParamInfo<Falla>& i) { return std::string(i.param.nombre); });

// Records 1 and 2 get an out-of-period date, and record 1 also gets a postal code from elsewhere.
// That yields 3 problems over 2 records. Record 1's problems come first, in field order (date
// before postal code).
TEST_F(Revisar, CadaRegistroConSusProblemasYElResumenLosCuenta)
{
    preparo(QStringLiteral("C"));
    db().execute(QStringLiteral("UPDATE DatosCorralones SET Com_FechaEmision = '2007-01-01 00:00:00' WHERE Com_Codigo IN (1, 2)"));
    db().execute(QStringLiteral("UPDATE Domicilio SET n_CPostal = 1001 WHERE Com_Codigo = 1"));
    const revision::Revision r = reviso();
    ASSERT_EQ(r.problemas.size(), 3u) << r.texto().toStdString();
    EXPECT_EQ(r.problemas[0].registro, 1);
    EXPECT_EQ(r.problemas[0].campo.toStdString(), "Fecha de Emisión");
    EXPECT_EQ(r.problemas[1].registro, 1);
    EXPECT_EQ(r.problemas[1].campo.toStdString(), "Código Postal");
    EXPECT_EQ(r.problemas[2].registro, 2);
    EXPECT_EQ(r.resumen.conProblemas, 2);
}

// Adds a document type 12 to the system database. The type now exists, so the only complaint is
// its width in the output record.
TEST_F(Revisar, UnDatoQueNoCabeEnElRegistroDeLaPresentacion)
{
    preparo(QStringLiteral("C"));
    // A document type whose code takes two digits where the record has one.
    Database sistema;
    OpenOptions o;
    o.password = kTestPassword;
    // Stops the host before the system file is opened directly with the test password. The restart
    // below opens a new session that reads the added type.
    host.stop();
    sistema.open(AppPaths(host.appDir()).sistema(), o);
    sistema.execute(QStringLiteral("INSERT INTO TipoDocumento (IdTipoDoc, descrip, controlCUIT, idTipoClaveDoc, soloNumeros, largoMaximo, "
                                   "mascara) VALUES (12, 'Otro', 0, 1, -1, 8, '')"));
    sistema.close();
    // A restart gives a new session, so the activity must be set again before checking.
    host.start(kCuit).agent.actividad = QStringLiteral("C");
    // Record 2 gets type 12 and a short document number. The single expected line shows that the
    // check reports the two-character code against a one-character slot.
    db().execute(QStringLiteral("UPDATE DatosCorralones SET Com_TipoDocume = 12, Com_CUIT = '555' WHERE Com_Codigo = 2"));
    EXPECT_EQ(lineas(), QStringList{QStringLiteral("Registro 2 (BENITEZ ANA): Tipo de Documento: ocupa 2 caracteres (\"12\") en el "
                                                   "registro de la presentación y su lugar es de 1.")});
}

TEST_F(Revisar, DeclaracionDeMultasNoSeRevisa)
{
    preparo(QStringLiteral("C"));
    // A declaration of type 3 is refused with an Error instead of being reviewed.
    key.tipo = 3;
    EXPECT_THROW(reviso(), Error);
}

// The command: the list on standard output or in a file, and its exit codes.
TEST_F(Revisar, Orden)
{
    preparo(QStringLiteral("C"));
    const QString app = host.appDir();
    // The command runs on the same application folder, so the in-process session is stopped first.
    host.stop();
    // Names the declaration by year, period and type, the same one that `preparo` inserted.
    const QStringList decl{QStringLiteral("check"), QStringLiteral("--year"), QStringLiteral("2006"), QStringLiteral("--period"),
                           QStringLiteral("1"),     QStringLiteral("--type"), QStringLiteral("1")};

    Corrida c = corroCli(app, decl);
    EXPECT_EQ(c.code, 0) << c.err.toStdString();
    // On standard output, a clean declaration prints only the summary line, ending in "\n".
    EXPECT_EQ(c.out.toStdString(), "Registros: 3 - Importe total: $ 100.123.456,7 - Registros con problemas: 0\n");

    {
        // Opens the application file directly to break record 2. The enclosing block ends `d`'s
        // life before the command runs again.
        Database d;
        OpenOptions o;
        o.password = kTestPassword;
        d.open(AppPaths(app).velda(), o);
        d.execute(QStringLiteral("UPDATE DatosCorralones SET Com_FechaEmision = '2007-01-01 00:00:00' WHERE Com_Codigo = 2"));
    }
    c = corroCli(app, decl);
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(c.out.toStdString(), "Registro 2 (BENITEZ ANA): Fecha de Emisión: La fecha de emisón debe estar en el rango del 01/01/2006 "
                                   "al 30/04/2006\nRegistros: 3 - Importe total: $ 100.123.456,7 - Registros con problemas: 1\n");

    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("revision.txt"));
    // With `--log` the same list goes to the file in code page 1252 with CR LF line ends. Standard
    // output uses plain "\n", as seen above.
    c = corroCli(app, decl + QStringList{QStringLiteral("--log"), log});
    EXPECT_EQ(c.code, 1);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(importacion::deCp1252(f.readAll()).toStdString(),
              "Registro 2 (BENITEZ ANA): Fecha de Emisión: La fecha de emisón debe estar en el rango del 01/01/2006 al 30/04/2006\r\n"
              "Registros: 3 - Importe total: $ 100.123.456,7 - Registros con problemas: 1\r\n");

    // Without `--period` and `--type` the command cannot name a declaration, so it exits with 2.
    EXPECT_EQ(corroCli(app, {QStringLiteral("check"), QStringLiteral("--year"), QStringLiteral("2006")}).code, 2);
    // Replaces 2006 in every argument, asking for declaration 2007-1, which was never inserted.
    c = corroCli(app, QStringList(decl).replaceInStrings(QStringLiteral("2006"), QStringLiteral("2007")));
    EXPECT_EQ(c.code, 2);
    EXPECT_TRUE(c.err.contains(QStringLiteral("No existe la declaración jurada 2007-1"))) << c.err.toStdString();
    // An unknown option is also an argument error, exit code 2.
    EXPECT_EQ(corroCli(app, decl + QStringList{QStringLiteral("--bogus")}).code, 2);
}

} // namespace
