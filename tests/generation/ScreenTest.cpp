// The presentation screen driven through its buttons, offscreen.
#include "generation/Presentacion.h"
#include "generation/ui/FrmLiqDDJJ.h"
#include "generation/ui/FrmRevision.h"
#include "generation/ui/FrmRutaXml.h"

#include "common/Ayuda.h"
#include "common/Declaraciones.h"
#include "common/TestHost.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/Entries.h"
#include "forms/ui/Escritorio.h"
#include "forms/ui/MsgLib.h"
#include "import/Importacion.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace velda;

namespace {

// The agent's CUIT. It also appears in the archive name checked below.
const QString kCuit = QStringLiteral("30712345671");

// Fixture for the presentation screens. It holds a session with one ungenerated 2006/1 sales
// declaration and a signer, and it captures every message box and folder-open request instead of
// showing them.
class Pantalla : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sets `current` to the declaration that the ddjj row below describes, so the screens open
        // on it.
        Session& s = host.start(kCuit);
        s.agent.actividad = QStringLiteral("C");
        s.current = DeclarationKey{kCuit, QStringLiteral("C"), 1, 0, 2006, 1};
        Database& db = s.db.aplicacion;
        db.execute(QStringLiteral("INSERT INTO DatosFirmante (cuit, Fir_ApelliyNombre, "
                                  "Fir_Caracter, Fir_TipoDocume, Fir_NroDocume, Fir_Email) "
                                  "VALUES (?, ?, 1, 4, ?, ?)"),
                   {kCuit, QStringLiteral("Ruiz Ana"), QStringLiteral("12345678"), QString()});
        db.execute(QStringLiteral("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, "
                                  "Dj_Secuencia, Dj_Anio, Dj_Periodo, Dj_Generada) "
                                  "VALUES (?, 'C', 1, 0, 0, 2006, 1, 'No')"),
                   {kCuit});
        // Every message box is recorded with its title and answered with `respuesta`. A test sets
        // that to false to answer "no" to the next question.
        msg::setSink([this](msg::Kind k, const QString& text, const QString& title) {
            mensajes << text;
            titulos << title;
            (void)k;
            return respuesta;
        });
        // Records the folder the success message offers to open, instead of opening it.
        setAbridorCarpetas([this](const QString& carpeta) {
            abiertas << carpeta;
            return true;
        });
    }
    // Both hooks capture `this`, so they are cleared before the fixture goes away.
    void TearDown() override
    {
        msg::setSink({});
        setAbridorCarpetas({});
    }
    // The success message: the archive's whole path, and the offer to open its folder.
    QString generadaEn(const QString& carpeta) const
    {
        // Takes the first zip in the folder, or an empty name if there is none, so a missing
        // archive shows up as a mismatched message.
        const QStringList zips = QDir(carpeta).entryList({QStringLiteral("*.zip")});
        return QStringLiteral("La Declaración Jurada ha sido generada con éxito.\r\n\r\n") + QDir(carpeta).filePath(zips.value(0)) +
               QStringLiteral("\r\n\r\n¿Desea abrir la carpeta que lo contiene?");
    }

    // The ddjj row's Dj_Generada flag: "No" as inserted, "Si" once a generation succeeded.
    QString generada()
    {
        return host.session().db.aplicacion.scalar(QStringLiteral("SELECT Dj_Generada FROM ddjj WHERE Cuit = ?"), {kCuit}).toString();
    }

    test::TestHost host;
    QTemporaryDir destino;
    QStringList mensajes;
    QStringList titulos;
    QStringList abiertas;
    bool respuesta = true;
};

TEST_F(Pantalla, GeneraConLaFechaDelPeriodo)
{
    // The destination step is swapped for a lambda that drives the real FrmRutaXml through its
    // accept button, so the dialog's own logic still runs.
    FrmLiqDDJJ f(nullptr, host.session(), QStringLiteral("Declaración Jurada"));
    // The destination dialog, driven through its own button.
    f.setDestino([this](QWidget*, const QString& prefijo, QString& ruta, bool& sobre) {
        FrmRutaXml dlg(host.session().settings);
        // The first time, the user's documents: never the program's own folder.
        EXPECT_EQ(dlg.DevolverRuta(), host.session().settings.carpetaPara(Settings::Archivos::Presentaciones));
        EXPECT_FALSE(dlg.DevolverRuta().startsWith(host.appDir())) << dlg.DevolverRuta().toStdString();
        // The dialog offers a folder tree only, with no combo box.
        EXPECT_EQ(dlg.findChild<QComboBox*>(), nullptr); // no list of drives
        dlg.DevolverNombreXML(prefijo);
        dlg.setRuta(destino.path());
        dlg.show();
        dlg.cmdAceptar()->click();
        ruta = dlg.DevolverRuta();
        sobre = dlg.sobreescribir();
        return dlg.CerroAceptando();
    });
    f.show();
    EXPECT_TRUE(f.txtFechaVence()->text().isEmpty());
    // The system due date comes from the period. The editable box stays empty until the reset
    // button fills it.
    EXPECT_EQ(f.lblVenceSist()->text().toStdString(), "15/05/2006");
    // The "F" button of the column exists but is hidden on this screen.
    EXPECT_FALSE(f.cmdMant()->buttonFor(QStringLiteral("F"))->isVisible());

    f.cmdRest()->click();
    EXPECT_EQ(f.txtFechaVence()->date(), QDate(2006, 5, 15));
    // "G" generates the declaration. With `respuesta` still true, the success question is answered
    // yes, so its folder is opened.
    f.cmdMant()->buttonFor(QStringLiteral("G"))->click();

    EXPECT_EQ(mensajes, QStringList{generadaEn(destino.path())});
    EXPECT_EQ(abiertas, QStringList{destino.path()});
    EXPECT_EQ(generada().toStdString(), "Si");
    const QStringList zips = QDir(destino.path()).entryList({QStringLiteral("*.zip")});
    ASSERT_EQ(zips.size(), 1);
    EXPECT_TRUE(zips.front().startsWith(QStringLiteral("CUIT 30712345671 - PERIODO 200601 - TIPODJ Original -  _")));

    // A second generation asks before replacing; "no" keeps the dialog open.
    mensajes.clear();
    titulos.clear();
    // The overwrite question will be answered "no".
    respuesta = false;
    FrmRutaXml dlg(host.session().settings);
    // The dialog now opens in the folder the last archive went to, no longer the documents folder.
    EXPECT_EQ(dlg.DevolverRuta(), destino.path()); // where the last archive went
    // The same prefix as the archive just generated, so the dialog finds it and asks before
    // replacing it.
    dlg.DevolverNombreXML(prefijoPresentacion(kCuit, 2006, 1, QStringLiteral("Original"), 0));
    dlg.show();
    dlg.cmdAceptar()->click();
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("Ya se generó un archivo de salida para "
                                                   "esta DDJJ.\r¿Desea sobreescribirlo?")});
    EXPECT_EQ(titulos, QStringList{QStringLiteral("ATENCION !!!")});
    EXPECT_FALSE(dlg.CerroAceptando());
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(Pantalla, SinFechaNoGenera)
{
    FrmLiqDDJJ f(nullptr, host.session(), QStringLiteral("Declaración Jurada"));
    bool preguntado = false;
    // Records whether the destination was ever asked for. It must not be, since the date is
    // missing.
    f.setDestino([&](QWidget*, const QString&, QString&, bool&) {
        preguntado = true;
        return false;
    });
    f.show();
    // No reset click, so the due-date box is still empty when "G" is pressed.
    f.cmdMant()->buttonFor(QStringLiteral("G"))->click();
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("No es una fecha válida")});
    EXPECT_FALSE(preguntado);
    EXPECT_EQ(generada().toStdString(), "No");
}

TEST_F(Pantalla, RazonSocialInvalidaNoAbre)
{
    // The '!' in the company name makes `Ejecutar` refuse to open the screen and say why.
    host.session().agent.razonSocial = QStringLiteral("ACME! S.A.");
    FrmLiqDDJJ::Ejecutar(nullptr, host.session(), QStringLiteral("x"));
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("El caracter '!' ingresado en la Razón "
                                                   "Social del TORSA no es válido.")});
}

TEST_F(Pantalla, DestinoAbreEnSuCarpetaALaVistaYEnterAcepta)
{
    // A folder deep in the tree, remembered from an earlier archive.
    const QString carpeta = QDir(destino.path()).filePath(QStringLiteral("presentaciones/2006"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    host.session().settings.usoCarpeta(Settings::Archivos::Presentaciones, carpeta);
    FrmRutaXml dlg(host.session().settings);
    dlg.DevolverNombreXML(prefijoPresentacion(kCuit, 2006, 1, QStringLiteral("Original"), 0));
    dlg.show();
    QTreeView* arbol = dlg.arbol();
    // The folders on the way are read in the background.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QModelIndex i = arbol->currentIndex();
            return i.isValid() && arbol->viewport()->rect().contains(arbol->visualRect(i)) &&
                   QDir::cleanPath(static_cast<const QFileSystemModel*>(arbol->model())->filePath(i)) == carpeta;
        },
        10000));
    EXPECT_EQ(dlg.DevolverRuta(), carpeta);
    // Offscreen the dialog may never become active, so focus is only required when it is.
    EXPECT_TRUE(arbol->hasFocus() || !dlg.isActiveWindow());

    // Return on the tree accepts, closing the dialog with the selected folder.
    QTest::keyClick(arbol, Qt::Key_Return);
    EXPECT_TRUE(dlg.CerroAceptando());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.DevolverRuta(), carpeta);
}

TEST_F(Pantalla, LaFechaDeVencimientoSeTipeaAlAbrir)
{
    FrmLiqDDJJ f(nullptr, host.session(), QStringLiteral("Declaración Jurada"));
    f.show();
    // Activates the window so that the initial focus can be checked.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_EQ(QApplication::focusWidget(), f.txtFechaVence());
    // Digits typed in day-month-year order fill the date: "20052006" becomes 20/05/2006.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20052006"));
    EXPECT_EQ(f.txtFechaVence()->date(), QDate(2006, 5, 20));

    // The reset button fills the box and leaves it ready to be typed over.
    f.cmdRest()->click();
    ASSERT_EQ(QApplication::focusWidget(), f.txtFechaVence());
    // The reset leaves focus in the box, so typing replaces the filled date: "01062006" becomes
    // 01/06/2006.
    QTest::keyClicks(f.txtFechaVence(), QStringLiteral("01062006"));
    EXPECT_EQ(f.txtFechaVence()->date(), QDate(2006, 6, 1));
}

TEST_F(Pantalla, CajasDeSoloLecturaNoParecenEditablesYLaPantallaNoCambiaDeTamanio)
{
    FrmLiqDDJJ f(nullptr, host.session(), QStringLiteral("Declaración Jurada"));
    f.setDestino([this](QWidget*, const QString&, QString& ruta, bool& sobre) {
        ruta = destino.path();
        sobre = false;
        return true;
    });
    f.show();
    QApplication::processEvents();
    // Each read-only box must use the window colour as its base, so it does not look editable. The
    // due-date box, which is editable, must not.
    for (const char* nombre : {"txtAnio", "txtPeriodo", "txtTipoDDJJ", "txtFechaGene"}) {
        auto* e = f.findChild<QLineEdit*>(QString::fromLatin1(nombre));
        ASSERT_NE(e, nullptr) << nombre;
        EXPECT_TRUE(e->isReadOnly()) << nombre;
        EXPECT_EQ(e->palette().color(QPalette::Base), f.palette().color(QPalette::Window)) << nombre;
    }
    EXPECT_NE(f.txtFechaVence()->palette().color(QPalette::Base), f.palette().color(QPalette::Window));
    // The size must not change after the date is filled and the declaration generated.
    const QSize antes = f.size();
    f.cmdRest()->click();
    f.cmdMant()->buttonFor(QStringLiteral("G"))->click();
    QApplication::processEvents();
    ASSERT_EQ(mensajes, QStringList{generadaEn(destino.path())});
    EXPECT_EQ(f.size(), antes);
}

// The check before the generation: a fault stored by an older version stops it
// and lists the problem, which can be saved; a clean declaration shows its
// totals beside the button as the screen opens.
TEST_F(Pantalla, UnaDeclaracionConProblemasLosListaYNoSeGenera)
{
    Database& db = host.session().db.aplicacion;
    // Loads the three sales records, then moves record 1's date outside the period.
    test::cargoVentas(db, host.session().current);
    db.execute(QStringLiteral("UPDATE DatosCorralones SET Com_FechaEmision = '2006-05-01 00:00:00' WHERE Com_Codigo = 1"));
    const QString esperado = QStringLiteral("Registro 1 (ÁLVAREZ & CÍA. S.R.L.): Fecha de Emisión: La fecha de emisón debe estar en el "
                                            "rango del 01/01/2006 al 30/04/2006\r\n"
                                            "Registros: 3 - Importe total: $ 100.123.456,7 - Registros con problemas: 1\r\n");

    FrmLiqDDJJ f(nullptr, host.session(), QStringLiteral("Declaración Jurada"));
    bool preguntado = false;
    f.setDestino([&](QWidget*, const QString&, QString& ruta, bool&) {
        preguntado = true;
        ruta = destino.path();
        return true;
    });
    const QString lista = destino.filePath(QStringLiteral("problemas.txt"));
    QString mostrada;
    // Stands in for showing the list. It saves the list to `lista`, checks that the round button
    // stays hidden for a non-rounding fault, and returns false, which stops the generation.
    f.setMuestroRevision([&](FrmRevision& dlg) {
        mostrada = dlg.txtProblemas()->toPlainText();
        dlg.eligoDestino = [&] { return lista; };
        dlg.cmdGuardar()->click();
        EXPECT_FALSE(dlg.cmdRedondear()->isVisibleTo(&dlg));
        return false;
    });
    f.show();
    // The summary label is filled after the screen opens, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.lblResumen()->text().isEmpty(); }));
    EXPECT_EQ(f.lblResumen()->text(), QStringLiteral("Registros: 3 - Importe total: $ 100.123.456,7 - Registros con problemas: 1"));

    f.cmdRest()->click();
    f.cmdMant()->buttonFor(QStringLiteral("G"))->click();
    // The dialog shows LF line ends and no trailing line end, while the saved file keeps CR LF.
    EXPECT_EQ(mostrada, QString(esperado).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
    // A refused declaration never reaches the destination step, shows no message, writes no
    // archive and keeps Dj_Generada as "No".
    EXPECT_FALSE(preguntado);
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(u'|').toStdString();
    EXPECT_EQ(generada().toStdString(), "No");
    EXPECT_EQ(QDir(destino.path()).entryList({QStringLiteral("*.zip")}), QStringList{});
    // Saved as the import's log is: code page 1252, CR LF.
    QFile guardada(lista);
    ASSERT_TRUE(guardada.open(QIODevice::ReadOnly));
    EXPECT_EQ(guardada.readAll(), importacion::aCp1252(esperado));
}

TEST_F(Pantalla, UnaDeclaracionSinProblemasMuestraSuTotalYSeGenera)
{
    test::cargoVentas(host.session().db.aplicacion, host.session().current);
    FrmLiqDDJJ f(nullptr, host.session(), QStringLiteral("Declaración Jurada"));
    f.setDestino([this](QWidget*, const QString&, QString& ruta, bool& sobre) {
        ruta = destino.path();
        sobre = false;
        return true;
    });
    bool listada = false;
    // Sets `listada` if the list is ever shown. A clean declaration must go straight to
    // generation.
    f.setMuestroRevision([&](FrmRevision&) { return listada = true; });
    f.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.lblResumen()->text().isEmpty(); }));
    const QString resumen = QStringLiteral("Registros: 3 - Importe total: $ 100.123.456,7 - Registros con problemas: 0");
    EXPECT_EQ(f.lblResumen()->text(), resumen);

    f.cmdRest()->click();
    f.cmdMant()->buttonFor(QStringLiteral("G"))->click();
    EXPECT_FALSE(listada);
    EXPECT_EQ(mensajes, QStringList{generadaEn(destino.path())});
    EXPECT_EQ(generada().toStdString(), "Si");
    EXPECT_EQ(QDir(destino.path()).entryList({QStringLiteral("*.zip")}).size(), 1);
    // The label still shows the same totals after generation.
    EXPECT_EQ(f.lblResumen()->text(), resumen);
}

// Amounts an earlier version stored with hundredths: the list says how each goes out,
// and the agent either agrees to present them rounded or closes the list.
TEST_F(Pantalla, ImportesConCentesimosSeGeneranRedondeadosSiElAgenteLoConfirma)
{
    // Runs once answering with the round button and once with close. Only the first generates.
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma ? "confirma" : "cierra");
        Database& db = host.session().db.aplicacion;
        // Clears the previous pass's records and addresses so each pass loads the same three.
        db.execute(QStringLiteral("DELETE FROM DatosCorralones"));
        db.execute(QStringLiteral("DELETE FROM Domicilio"));
        test::cargoVentas(db, host.session().current);
        // 1,045 goes out as 1,0. The total rises from 100.123.456,7 to 100.123.457,6, a difference
        // of 0,9, so it counts the rounded 1,0 in place of the record's earlier 0,1.
        db.execute(QStringLiteral("UPDATE DatosCorralones SET Com_Importe = 1.045 WHERE Com_Codigo = 2"));
        FrmLiqDDJJ f(nullptr, host.session(), QStringLiteral("Declaración Jurada"));
        f.setDestino([this](QWidget*, const QString&, QString& ruta, bool& sobre) {
            ruta = destino.path();
            // Allows overwriting, so the second pass is not stopped by an archive left from the
            // first.
            sobre = true;
            return true;
        });
        QString mostrada;
        f.setMuestroRevision([&](FrmRevision& dlg) {
            mostrada = dlg.txtProblemas()->toPlainText();
            EXPECT_TRUE(dlg.cmdRedondear()->isVisibleTo(&dlg));
            (confirma ? dlg.cmdRedondear() : dlg.cmdCerrar())->click();
            // Generation goes on only when the dialog was accepted through the round button.
            return dlg.result() == QDialog::Accepted;
        });
        f.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.lblResumen()->text().isEmpty(); }));
        f.cmdRest()->click();
        f.cmdMant()->buttonFor(QStringLiteral("G"))->click();
        EXPECT_EQ(mostrada.toStdString(), "Registro 2 (BENITEZ ANA): Importe: El campo Importe total de la factura admite un solo decimal. "
                                          "Guardado: 1,045; se presenta redondeado: 1,0.\n"
                                          "Registros: 3 - Importe total: $ 100.123.457,6 - Registros con problemas: 1");
        EXPECT_EQ(generada().toStdString(), confirma ? "Si" : "No");
        // Clears this pass's success message so it does not carry into the next pass.
        mensajes.clear();
    }
}

TEST_F(Pantalla, F1AbreLaGuiaEnLaPresentacionYEnElDestino)
{
    FrmLiqDDJJ f(nullptr, host.session(), QStringLiteral("Declaración Jurada"));
    f.show();
    // F1 on each screen opens the guide at its own anchor: the presentation, the destination
    // dialog and the revision list.
    EXPECT_EQ(test::anclaConF1(f.txtFechaVence()), QStringLiteral("presentacion"));
    FrmRutaXml dlg(host.session().settings, &f);
    dlg.show();
    EXPECT_EQ(test::anclaConF1(dlg.arbol()), QStringLiteral("destino"));
    FrmRevision lista(revision::Revision{}, host.session().settings, &f);
    lista.show();
    EXPECT_EQ(test::anclaConF1(lista.txtProblemas()), QStringLiteral("revisar-exportar"));
}

} // namespace
