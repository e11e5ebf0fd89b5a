// The screens driven offscreen through their buttons; message boxes answered by the sink.
#include "Fixture.h"

#include "common/Ayuda.h"
#include "common/Declaraciones.h"

#include "details/ui/DetailScreens.h"
#include "details/ui/FrmCPostales.h"
#include "details/ui/FrmDatosCorralones.h"
#include "details/ui/FrmDatosEmpConstructora.h"
#include "details/ui/FrmDomicilio.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/MsgLib.h"
#include "import/Exportacion.h"
#include "import/ui/Exportar.h"
#include "shell/ui/Impresion.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <memory>

using namespace velda;
using namespace velda::detalle;
using namespace velda::detalle::ui;
using velda::test::DetalleTest;
using velda::test::kComprador;

namespace {

struct Mensaje {
    msg::Kind kind;
    QString texto;
};

// Fixture for driving the detail screens without a user: every message box goes to a sink that
// records it and answers with respuesta_, and the helpers below type, click and move focus as a
// person would, so validators, filters and leave handlers all run.
class PantallaTest : public DetalleTest {
public:
    void SetUp() override
    {
        // The base fixture is set up before the sink is installed, so the sink is in place before
        // any screen a test builds can show a message.
        DetalleTest::SetUp();
        // The sink keeps each message's kind and main text in arrival order and drops its third
        // argument; it captures this, which is why TearDown must remove it.
        msg::setSink([this](msg::Kind k, const QString& t, const QString&) {
            mensajes_.push_back({k, t});
            // A real box runs its own event loop: whatever was queued runs while it shows.
            if (comoCajaModal_)
                QApplication::processEvents();
            // respuesta_ is read when each message arrives, so a test can flip it between two
            // button presses: false answers a question with "No", true with "Yes".
            return respuesta_;
        });
    }
    // Clearing the sink stops a message shown after the fixture is gone from reaching the captured
    // this.
    void TearDown() override { msg::setSink(nullptr); }

    // Looks a child up by object name at any depth; a missing child fails the expectation with its
    // name and yields nullptr.
    template <class W = QLineEdit> static W* campoDe(QWidget* w, const QString& nombre)
    {
        W* c = w->findChild<W*>(nombre);
        EXPECT_NE(c, nullptr) << nombre.toStdString();
        return c;
    }
    // The control a screen shows a field of the record in.
    template <class W = QLineEdit, class Pantalla> static W* campoDe(const Pantalla* f, Campo campo)
    {
        // qobject_cast yields nullptr when the control is of another type, so asking for the wrong
        // widget class also fails, with the field's enum value in the message.
        W* c = qobject_cast<W*>(f->control(campo));
        EXPECT_NE(c, nullptr) << int(campo);
        return c;
    }
    // Types as a user would: focus, select all so the new text replaces what is shown, then real
    // key events, so each key passes the entry's filters (e.g. "perez juan" becomes "PEREZ JUAN"),
    // and finally the end-of-edit and leave steps that reformat it.
    template <class Pantalla> static void escribo(const Pantalla* f, Campo campo, const QString& texto)
    {
        QLineEdit* e = campoDe(f, campo);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        // keyClicks sends no Return and moves no focus, so editingFinished has to be raised here
        // for the screen's end-of-edit checks to run.
        emit e->editingFinished();
        // Leaving the entry gives it its shown form.
        QFocusEvent salida(QEvent::FocusOut, Qt::TabFocusReason);
        // The FocusOut is delivered straight to the entry while focus stays put, so the shown form
        // is applied (Sucursal "1" becomes "0001", Importe "1234,5" becomes "1.234,5") without
        // another field receiving focus.
        QApplication::sendEvent(e, &salida);
    }
    // Selects the document-type entry that findComboItem returns for id; the tests use 1 together
    // with a CUIT-shaped document number.
    static void elijoTipo(const PantallaDetalle* f, int id)
    {
        auto* cbo = campoDe<QComboBox>(f, Campo::TipoDocume);
        cbo->setCurrentIndex(findComboItem(cbo, id));
    }
    // An empty QString when nothing was shown, so comparing it to an expected message fails
    // instead of reading past the end.
    QString ultimo() const { return mensajes_.empty() ? QString() : mensajes_.back().texto; }
    // Every message text joined with " | "; an exact match against one text therefore also proves
    // there was only one message.
    std::string todos() const
    {
        QStringList t;
        for (const Mensaje& m : mensajes_)
            t << m.texto;
        return t.join(QStringLiteral(" | ")).toStdString();
    }

    // Focus changes and clicks that move the caret depend on an active window, hence the wait; as
    // with any gtest ASSERT in a void helper, a failure ends only this helper, not the calling
    // test.
    static void activo(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // Messages in the order the sink received them; tests clear it between steps to check only
    // what a later step shows.
    std::vector<Mensaje> mensajes_;
    bool respuesta_ = true;
    // When true, each message first runs pending events, so focus changes queued by the screen
    // take effect while the "box" is up, as they would under a real modal loop.
    bool comoCajaModal_ = false;
};

// Fills a complete, valid sale in the screen's field order; only the emission date varies, so
// callers can test in-period and out-of-period dates with the same data.
void llenoVenta(const FrmDatosCorralones* f, const QString& fecha)
{
    PantallaTest::escribo(f, Campo::ApellidoNombre, QStringLiteral("perez juan"));
    PantallaTest::elijoTipo(f, 1);
    PantallaTest::escribo(f, Campo::Documento, QStringLiteral("20123456786"));
    PantallaTest::escribo(f, Campo::FechaEmision, fecha);
    PantallaTest::escribo(f, Campo::Sucursal, QStringLiteral("1"));
    PantallaTest::escribo(f, Campo::NroEmision, QStringLiteral("123"));
    PantallaTest::escribo(f, Campo::Importe, QStringLiteral("1234,5"));
}

// A second decimal, typed or pasted, is refused with the message every other door gives.
TEST_F(PantallaTest, ImporteRehusaElSegundoDecimalConSuMensaje)
{
    // The entry is opened with "A" before typing, because fields take input only in an entry mode.
    FrmDatosCorralones f(nullptr, session());
    f.show();
    ASSERT_TRUE(f.botones()->trigger(QStringLiteral("A")));
    auto* importe = campoDe(&f, Campo::Importe);
    const std::string mensaje = "El campo Importe total de la factura admite un solo decimal.";
    // After select-all the keys replace the text; the final 6 is the second decimal and is
    // refused, leaving "1234,5".
    escribo(&f, Campo::Importe, QStringLiteral("1234,56"));
    // Runs the queued work, so a message posted after the key is handled is already recorded
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(todos(), mensaje);
    EXPECT_TRUE(importe->hasFocus()); // back in the entry, the amount as it was
    EXPECT_EQ(importe->text(), QStringLiteral("1234,5"));

    mensajes_.clear();
    // The same rule for a paste: "77,25" has two decimals, so it is refused whole and the previous
    // amount stays.
    QGuiApplication::clipboard()->setText(QStringLiteral("77,25"));
    importe->setFocus();
    importe->selectAll();
    QTest::keyClick(importe, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(todos(), mensaje);
    EXPECT_EQ(importe->text(), QStringLiteral("1234,5"));
}

TEST_F(PantallaTest, CorralonesAltaYSalidaSoloConDomicilio)
{
    FrmDatosCorralones f(nullptr, session());
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Datos Corralones"));
    // With no records saved the screen starts empty; "A" moves it into entry mode.
    EXPECT_EQ(f.modo(), PantallaDetalle::Modo::Vacia);
    ASSERT_TRUE(f.botones()->trigger(QStringLiteral("A")));
    EXPECT_EQ(f.modo(), PantallaDetalle::Modo::Alta);
    llenoVenta(&f, QStringLiteral("15022006"));
    EXPECT_EQ(campoDe(&f, Campo::ApellidoNombre)->text(), QStringLiteral("PEREZ JUAN")); // the name filter turns keys to upper case
    EXPECT_EQ(campoDe(&f, Campo::Importe)->text(), QStringLiteral("1.234,5"));
    EXPECT_EQ(campoDe(&f, Campo::Sucursal)->text(), QStringLiteral("0001"));
    ASSERT_TRUE(f.botones()->trigger(QStringLiteral("O")));
    EXPECT_TRUE(mensajes_.empty()) << ultimo().toStdString();
    EXPECT_EQ(f.modo(), PantallaDetalle::Modo::Consulta);
    ASSERT_EQ(f.modelo()->rowCount(), 1);
    // The list shows the amount in column 5 and the date in column 4 in the same shown forms as
    // the entry fields: "15022006" becomes "15/02/2006".
    EXPECT_EQ(f.lista()->model()->data(f.lista()->model()->index(0, 5)).toString(), QStringLiteral("1.234,5"));
    EXPECT_EQ(f.lista()->model()->data(f.lista()->model()->index(0, 4)).toString(), QStringLiteral("15/02/2006"));
    const Row r = db().query(QStringLiteral("SELECT * FROM DatosCorralones")).front();
    // The buyer document is compared against the fixture's kComprador value rather than the
    // literal typed in llenoVenta.
    EXPECT_EQ(r.text(u"Com_CUIT"), kComprador);
    EXPECT_EQ(r.number(u"Com_Importe"), 1234.5);

    // Leaving is refused while the sale has no address.
    ASSERT_TRUE(f.botones()->trigger(QStringLiteral("S")));
    EXPECT_EQ(ultimo(), QStringLiteral("Falta ingresar el domicilio del comprador PEREZ JUAN"));
    EXPECT_TRUE(f.isVisible());
    // An address is stored for the sale with code 1 (the only one saved) and address kind 1;
    // afterwards "S" closes the screen with Accepted.
    guardoDomicilio(db(), key(), 1, 1, domicilio());
    ASSERT_TRUE(f.botones()->trigger(QStringLiteral("S")));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

// A new sale shows the amount 0,0; a click before its 0, then the amount typed key by key.
TEST_F(PantallaTest, CorralonesImporteTipeadoTrasUnClic)
{
    FrmDatosCorralones f(nullptr, session());
    activo(&f);
    ASSERT_TRUE(f.botones()->trigger(QStringLiteral("A")));
    auto* importe = campoDe(&f, Campo::Importe);
    EXPECT_EQ(importe->text(), QStringLiteral("0,0"));
    escribo(&f, Campo::ApellidoNombre, QStringLiteral("perez juan"));
    elijoTipo(&f, 1);
    escribo(&f, Campo::Documento, QStringLiteral("20123456786"));
    escribo(&f, Campo::FechaEmision, QStringLiteral("15022006"));
    escribo(&f, Campo::Sucursal, QStringLiteral("1"));
    escribo(&f, Campo::NroEmision, QStringLiteral("123"));
    // The text is right-aligned: its 0 is the leftmost character.
    const int antesDelCero = importe->width() - importe->fontMetrics().horizontalAdvance(importe->text()) - 6;
    QTest::mouseClick(importe, Qt::LeftButton, {}, QPoint(antesDelCero, importe->height() / 2));
    ASSERT_TRUE(importe->hasFocus());
    // The keys go in with the caret before "0,0"; the stored 1234.5 shows the typed amount took
    // the place of the shown zero.
    QTest::keyClicks(importe, QStringLiteral("1234,5"));
    ASSERT_TRUE(f.botones()->trigger(QStringLiteral("O")));
    EXPECT_TRUE(mensajes_.empty()) << todos();
    EXPECT_EQ(db().query(QStringLiteral("SELECT Com_Importe FROM DatosCorralones")).front().number(u"Com_Importe"), 1234.5);
}

TEST_F(PantallaTest, CorralonesFechaFueraDelPeriodoNoGuarda)
{
    FrmDatosCorralones f(nullptr, session());
    f.show();
    f.botones()->trigger(QStringLiteral("A"));
    // 01/05/2006 lies after the last day of the accepted range in the message, so saving is
    // refused with an Info message.
    llenoVenta(&f, QStringLiteral("01052006"));
    f.botones()->trigger(QStringLiteral("O"));
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.back().kind, msg::Kind::Info);
    EXPECT_EQ(ultimo(), QStringLiteral("La fecha de emisón debe estar en el rango del 01/01/2006 al 30/04/2006"));
    EXPECT_EQ(f.modo(), PantallaDetalle::Modo::Alta); // still entering, with what was typed
    EXPECT_EQ(campoDe(&f, Campo::ApellidoNombre)->text(), QStringLiteral("PEREZ JUAN"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 0);
    // Cancelling an entry with no saved records returns the screen to Vacia.
    f.botones()->trigger(QStringLiteral("C"));
    EXPECT_EQ(f.modo(), PantallaDetalle::Modo::Vacia);
}

TEST_F(PantallaTest, CorralonesFallaAlGuardarDejaLaPantallaComoEstaba)
{
    // An SQLite trigger aborts every insert into the table with "disco lleno", so saving fails
    // inside the database after all screen checks have passed.
    db().execute(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON DatosCorralones BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    FrmDatosCorralones f(nullptr, session());
    f.show();
    f.botones()->trigger(QStringLiteral("A"));
    llenoVenta(&f, QStringLiteral("15022006"));
    f.botones()->trigger(QStringLiteral("O"));
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.back().kind, msg::Kind::Error);
    EXPECT_TRUE(ultimo().contains(QStringLiteral("disco lleno")));
    EXPECT_EQ(f.modo(), PantallaDetalle::Modo::Alta);
    // NroEmision still shows its formatted eight-digit value, so a failed save keeps the entry and
    // its shown text intact.
    EXPECT_EQ(campoDe(&f, Campo::NroEmision)->text(), QStringLiteral("00000123"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 0);
}

TEST_F(PantallaTest, DeclaracionLlenaLoDiceAntesDeEscribir)
{
    guardoVenta(db(), key(), venta());
    // The saved record's code is set to 99999, the largest the message allows, so the next "A" has
    // no code left to use.
    db().execute(QStringLiteral("UPDATE DatosCorralones SET Com_Codigo=99999"));
    FrmDatosCorralones f(nullptr, session());
    f.show();
    // The mode is kept before "A", to show that the refused "A" left it unchanged.
    const PantallaDetalle::Modo modo = f.modo();
    ASSERT_TRUE(f.botones()->trigger(QStringLiteral("A")));
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.back().kind, msg::Kind::Error);
    EXPECT_EQ(ultimo().toStdString(),
              "Una declaración jurada admite hasta 99.999 registros. Esta ya llegó al registro número 99.999 y no admite más.");
    EXPECT_EQ(f.modo(), modo); // no entry opened
    // Still one record: the refusal happens before anything is written.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 1);
}

TEST_F(PantallaTest, TecladoEnterAceptaEscCancelaYNoSaleSinDomicilio)
{
    FrmDatosCorralones f(nullptr, session());
    f.show();
    f.botones()->trigger(QStringLiteral("A"));
    // Escape in entry mode cancels the entry and the window stays open.
    QTest::keyClick(&f, Qt::Key_Escape); // cancels the entry, does not leave
    EXPECT_EQ(f.modo(), PantallaDetalle::Modo::Vacia);
    EXPECT_TRUE(f.isVisible());
    f.botones()->trigger(QStringLiteral("A"));
    llenoVenta(&f, QStringLiteral("15022006"));
    // Return accepts like "O".
    QTest::keyClick(&f, Qt::Key_Return); // accepts
    EXPECT_TRUE(mensajes_.empty()) << ultimo().toStdString();
    EXPECT_EQ(f.modo(), PantallaDetalle::Modo::Consulta);
    EXPECT_EQ(f.modelo()->rowCount(), 1);
    QTest::keyClick(&f, Qt::Key_Escape); // leaving: refused, the sale has no address
    EXPECT_EQ(ultimo(), QStringLiteral("Falta ingresar el domicilio del comprador PEREZ JUAN"));
    EXPECT_EQ(mensajes_.back().kind, msg::Kind::Error);
    EXPECT_TRUE(f.isVisible());
    // close() returns false while the sale lacks an address, the same refusal as "S" and Escape.
    EXPECT_FALSE(f.close()); // nor by the window's close button
    EXPECT_TRUE(f.isVisible());
}

TEST_F(PantallaTest, CorralonesModificaYElimina)
{
    // Two sales, A and B, which differ by venta's second argument, 1 and 2; B is the one that
    // makes a later "2" in NroEmision a duplicate.
    guardoVenta(db(), key(), venta(QStringLiteral("A"), 1));
    guardoVenta(db(), key(), venta(QStringLiteral("B"), 2));
    FrmDatosCorralones f(nullptr, session());
    f.show();
    EXPECT_EQ(f.modo(), PantallaDetalle::Modo::Consulta);
    // Opening with records selects the first row and shows it in the fields.
    EXPECT_EQ(campoDe(&f, Campo::ApellidoNombre)->text(), QStringLiteral("A"));
    f.botones()->trigger(QStringLiteral("M"));
    EXPECT_EQ(f.modo(), PantallaDetalle::Modo::Modificacion);
    // Changing A's NroEmision to 2 makes it the same as B, which the save refuses with the
    // duplicate message.
    escribo(&f, Campo::NroEmision, QStringLiteral("2"));
    f.botones()->trigger(QStringLiteral("O"));
    EXPECT_EQ(ultimo(), QStringLiteral("Estos datos ya fueron ingresados."));
    escribo(&f, Campo::NroEmision, QStringLiteral("9"));
    mensajes_.clear();
    f.botones()->trigger(QStringLiteral("O"));
    EXPECT_TRUE(mensajes_.empty()) << ultimo().toStdString();
    // The second save succeeds and is stored under A's code, 1.
    EXPECT_EQ(leoVenta(db(), key(), 1)->nroEmision, 9);

    respuesta_ = false; // "No" keeps the record
    f.botones()->trigger(QStringLiteral("E"));
    // The confirmation is asked and, answered "No", both rows remain.
    EXPECT_EQ(ultimo(), QStringLiteral("Está seguro de eliminar el Comprador?"));
    EXPECT_EQ(f.modelo()->rowCount(), 2);
    respuesta_ = true;
    f.botones()->trigger(QStringLiteral("E"));
    EXPECT_EQ(f.modelo()->rowCount(), 1);
    // After deleting A, the remaining record B is selected and shown.
    EXPECT_EQ(campoDe(&f, Campo::ApellidoNombre)->text(), QStringLiteral("B"));
}

TEST_F(PantallaTest, ObrasAltaYExpedienteIncompleto)
{
    // The activity is switched to "E" before the construction screen is built.
    usarActividad(QStringLiteral("E"));
    FrmDatosEmpConstructora f(nullptr, session());
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Datos Empresas Constructoras"));
    f.botones()->trigger(QStringLiteral("A"));
    escribo(&f, Campo::ApellidoNombre, QStringLiteral("MUNICIPIO"));
    elijoTipo(&f, 1);
    escribo(&f, Campo::Documento, QStringLiteral("30712345671")); // the agent's own CUIT is allowed here
    escribo(&f, Campo::FechaInicio, QStringLiteral("01032006"));
    escribo(&f, Campo::FechaFin, QStringLiteral("01122006"));
    escribo(&f, Campo::PorcEjecucion, QStringLiteral("25"));
    escribo(&f, Campo::SupCub, QStringLiteral("150"));
    escribo(&f, Campo::SupSemiCub, QStringLiteral("20"));
    escribo(&f, Campo::Expediente1, QStringLiteral("a1b"));
    // The first part of the file number keeps only letters: "a1b" becomes "AB".
    EXPECT_EQ(campoDe(&f, Campo::Expediente1)->text(), QStringLiteral("AB"));
    f.botones()->trigger(QStringLiteral("O"));
    // With the other parts of the file number empty, the save is refused and the entry stays open.
    EXPECT_EQ(ultimo(), QStringLiteral("Debe ingresar un número mayor a cero."));
    EXPECT_EQ(f.modo(), PantallaDetalle::Modo::Alta);
    escribo(&f, Campo::Expediente2, QStringLiteral("12"));
    escribo(&f, Campo::Expediente3, QStringLiteral("5"));
    // Expediente2 is zero-padded to six digits.
    EXPECT_EQ(campoDe(&f, Campo::Expediente2)->text(), QStringLiteral("000012"));
    mensajes_.clear();
    f.botones()->trigger(QStringLiteral("O"));
    EXPECT_TRUE(mensajes_.empty()) << ultimo().toStdString();
    EXPECT_EQ(f.modo(), PantallaDetalle::Modo::Consulta);
    // The three parts are stored as one value: "AB" + "000012" + "0005", the third part padded to
    // four digits.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Com_ExpedienteMun FROM DatosEmpConstructoras")).toString(),
              QStringLiteral("AB0000120005"));
    // The list shows the covered surface, 150, padded to seven digits.
    EXPECT_EQ(f.lista()->model()->data(f.lista()->model()->index(0, 5)).toString(), QStringLiteral("0000150"));
    f.botones()->trigger(QStringLiteral("S"));
    // Leaving needs an address here too, with "contratante" in the message in place of
    // "comprador".
    EXPECT_EQ(ultimo(), QStringLiteral("Falta ingresar el domicilio del contratante MUNICIPIO"));
}

TEST_F(PantallaTest, DomicilioAltaConCompletadoDelCodigoPostal)
{
    // The address editor is opened for the new sale's code with address kind 1 and the buyer
    // document.
    const int c = guardoVenta(db(), key(), venta());
    FrmDomicilio e(nullptr, session(), 1, c, 1, kComprador);
    // cargado() is checked before show, since the editor loads the sale's data in its constructor.
    ASSERT_TRUE(e.cargado());
    e.show();
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Datos del Domicilio "));
    EXPECT_EQ(e.modo(), FrmDomicilio::Modo::SinDomicilio);
    EXPECT_TRUE(e.botones()->button(0)->isVisible());  // Alta
    EXPECT_FALSE(e.botones()->button(1)->isVisible()); // Modificar
    ASSERT_TRUE(e.botones()->trigger(QStringLiteral("A")));
    EXPECT_EQ(e.modo(), FrmDomicilio::Modo::Edicion);
    // A new address starts with "No informa" ticked and Partido showing "000".
    EXPECT_TRUE(campoDe<QCheckBox>(&e, QStringLiteral("chkInformaPdoPda"))->isChecked());
    EXPECT_EQ(campoDe(&e, Campo::Partido)->text(), QStringLiteral("000"));
    escribo(&e, Campo::Calle, QStringLiteral("san martin"));
    escribo(&e, Campo::Numero, QStringLiteral("123"));
    auto* cp = campoDe<QComboBox>(&e, Campo::CPostal);
    cp->lineEdit()->setFocus();
    QTest::keyClicks(cp->lineEdit(), QStringLiteral("19"));
    // Two digits are enough to complete to the first code starting with them.
    EXPECT_EQ(cp->currentText(), QStringLiteral("1900 - PUERTO VALDORA")); // the first code beginning with 19
    // The completed tail is left selected, so the next key replaces it rather than being appended.
    EXPECT_EQ(cp->lineEdit()->selectedText(), QStringLiteral("00 - PUERTO VALDORA"));
    escribo(&e, Campo::Localidad, QStringLiteral("puerto valdora"));
    ASSERT_TRUE(e.botones()->trigger(QStringLiteral("O")));
    EXPECT_TRUE(mensajes_.empty()) << ultimo().toStdString();
    EXPECT_EQ(e.modo(), FrmDomicilio::Modo::ConDomicilio);
    EXPECT_FALSE(e.botones()->button(0)->isVisible());
    EXPECT_TRUE(e.botones()->button(1)->isVisible());
    const Row r = db().query(QStringLiteral("SELECT * FROM Domicilio")).front();
    EXPECT_EQ(r.text(u"t_Calle"), QStringLiteral("SAN MARTIN"));
    EXPECT_EQ(r.integer(u"n_CPostal"), 1900);
    EXPECT_EQ(r.text(u"n_Localidad"), QStringLiteral("PUERTO VALDORA"));
    EXPECT_EQ(r.text(u"n_NroPdo"), QStringLiteral("000"));
    EXPECT_EQ(r.text(u"n_NroPda"), QStringLiteral("000000"));
    // With "No informa" ticked, Partido, Partida and the check digit are stored as zeros.
    EXPECT_EQ(r.integer(u"n_DigitoV"), 0);
}

// A code found by its locality: the first match is highlighted, Down past the
// last keeps it, Enter takes it, and the locality becomes the one found.
TEST_F(PantallaTest, DomicilioCodigoPostalPorSuLocalidad)
{
    const int c = guardoVenta(db(), key(), venta());
    FrmDomicilio e(nullptr, session(), 1, c, 1, kComprador);
    e.show();
    e.botones()->trigger(QStringLiteral("A"));
    // The locality is set to something else first, to show that taking a code overwrites it.
    escribo(&e, Campo::Localidad, QStringLiteral("OTRA"));
    auto* cp = campoDe<QComboBox>(&e, Campo::CPostal);
    cp->lineEdit()->setFocus();
    QTest::keyClicks(cp->lineEdit(), QStringLiteral("puerto v"));
    // The combo's completer searches by locality, and its popup opens while typing.
    auto* completador = e.findChild<QCompleter*>();
    ASSERT_NE(completador, nullptr);
    QAbstractItemView* lista = completador->popup();
    ASSERT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->currentIndex().data().toString(), QStringLiteral("1900 - PUERTO VALDORA"));
    // "puerto v" matches a single entry, so Down past it keeps the same one selected and Return
    // takes it.
    QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(cp->currentText(), QStringLiteral("1900 - PUERTO VALDORA"));
    EXPECT_EQ(campoDe(&e, Campo::Localidad)->text(), QStringLiteral("PUERTO VALDORA"));
}

TEST_F(PantallaTest, DomicilioCodigoPostalDeOtraProvinciaRechazado)
{
    const int c = guardoVenta(db(), key(), venta());
    FrmDomicilio e(nullptr, session(), 1, c, 1, kComprador);
    e.show();
    e.botones()->trigger(QStringLiteral("A"));
    escribo(&e, Campo::Calle, QStringLiteral("SAN MARTIN"));
    escribo(&e, Campo::Numero, QStringLiteral("123"));
    auto* cp = campoDe<QComboBox>(&e, Campo::CPostal);
    cp->lineEdit()->setFocus();
    // 1001 is not accepted for the sale's province, so the save is refused with an Info message
    // and nothing is stored.
    QTest::keyClicks(cp->lineEdit(), QStringLiteral("1001"));
    escribo(&e, Campo::Localidad, QStringLiteral("CABALLITO"));
    e.botones()->trigger(QStringLiteral("O"));
    ASSERT_FALSE(mensajes_.empty());
    EXPECT_EQ(mensajes_.back().kind, msg::Kind::Info);
    EXPECT_EQ(ultimo(), QStringLiteral("Debe Ingresar un Código Postal válido!"));
    EXPECT_EQ(e.modo(), FrmDomicilio::Modo::Edicion);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM Domicilio")), 0);
}

TEST_F(PantallaTest, DomicilioCopiaDelMismoComprador)
{
    // Two sales for the same buyer "X"; only the first has an address, with the street changed to
    // BELGRANO to recognise it.
    const int a = guardoVenta(db(), key(), venta(QStringLiteral("X"), 1));
    const int b = guardoVenta(db(), key(), venta(QStringLiteral("X"), 2));
    Domicilio d = domicilio();
    d.calle = QStringLiteral("BELGRANO");
    guardoDomicilio(db(), key(), a, 1, d);
    FrmDomicilio e(nullptr, session(), 1, b, 1, kComprador);
    e.show();
    auto* copia = campoDe<QWidget>(&e, QStringLiteral("fme_CopiarDomicilio"));
    // The copy frame shows because another sale of the same buyer already has an address.
    EXPECT_TRUE(copia->isVisible());
    e.botones()->trigger(QStringLiteral("A"));
    // The first option copies that address, street and postal code, into the new entry.
    campoDe<QRadioButton>(&e, QStringLiteral("optCopiarDomicilio0"))->click();
    EXPECT_EQ(campoDe(&e, Campo::Calle)->text(), QStringLiteral("BELGRANO"));
    EXPECT_EQ(campoDe<QComboBox>(&e, Campo::CPostal)->currentText(), QStringLiteral("1900 - PUERTO VALDORA"));
    e.botones()->trigger(QStringLiteral("O"));
    EXPECT_TRUE(mensajes_.empty()) << ultimo().toStdString();
    EXPECT_EQ(leoDomicilio(db(), key(), b, 1)->calle, QStringLiteral("BELGRANO"));
}

} // namespace

namespace {
TEST_F(PantallaTest, CodigosPostalesListaTodosEnOrden)
{
    // The postal-code list is checked before show: rows and header come from the constructor.
    FrmCPostales f(nullptr, session());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Codigos Postales"));
    QAbstractItemModel* m = f.lista()->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Codigos Postales"));
    ASSERT_EQ(m->rowCount(), cuenta(QStringLiteral("SELECT Count(*) FROM CPostales")));
    // Every code is strictly greater than the one before, comparing the number before the first
    // space of each row.
    for (int i = 1; i < m->rowCount(); ++i)
        ASSERT_LT(m->index(i - 1, 0).data().toString().section(u' ', 0, 0).toInt(),
                  m->index(i, 0).data().toString().section(u' ', 0, 0).toInt());
    // A code is found by its locality as well as by its digits.
    f.show();
    QTest::keyClicks(f.buscar(), QStringLiteral("puerto v"));
    EXPECT_EQ(f.lista()->currentIndex().data().toString(), QStringLiteral("1900 - PUERTO VALDORA"));
    f.buscar()->clear();
    QTest::keyClicks(f.buscar(), QStringLiteral("190"));
    EXPECT_EQ(f.lista()->currentIndex().data().toString(), QStringLiteral("1900 - PUERTO VALDORA"));
    // Typing one more digit extends the search from "190" to "1902", which moves to the next code.
    QTest::keyClicks(f.buscar(), QStringLiteral("2"));
    EXPECT_EQ(f.lista()->currentIndex().data().toString(), QStringLiteral("1902 - SAN CIRILO"));
}
} // namespace

namespace {

// How the focus reaches Partido: by Tab from the field before it, or by a click
// at either end of the "000" it shows.
struct LlegadaAlPartido {
    const char* nombre;
    // Drives the switch in the test below; any other value also falls into the right-edge click.
    int comoLlega; // 0 Tab, 1 click at the left edge, 2 click at the right edge
};

// gtest prints the case by its name when a parameterised run fails.
void PrintTo(const LlegadaAlPartido& c, std::ostream* os)
{
    *os << c.nombre;
}

class PartidoTipeado : public PantallaTest, public ::testing::WithParamInterface<LlegadaAlPartido> {};

TEST_P(PartidoTipeado, CadaDigitoQuedaDondeSeTipeaYElFocoAvanzaListo)
{
    usarActividad(QStringLiteral("E"));
    // An obra with address kind 2 under activity "E".
    const int c = guardoObra(db(), key(), obra());
    FrmDomicilio e(nullptr, session(), 2, c, 1, kComprador);
    activo(&e);
    ASSERT_TRUE(e.botones()->trigger(QStringLiteral("A")));
    auto* provincia = campoDe<QComboBox>(&e, QStringLiteral("Cbo_Provincia"));
    // The province whose item value is 2 is chosen before the partido fields are used.
    provincia->setCurrentIndex(findComboItem(provincia, 2));
    escribo(&e, Campo::Calle, QStringLiteral("SAN MARTIN"));
    escribo(&e, Campo::Numero, QStringLiteral("123"));
    auto* cp = campoDe<QComboBox>(&e, Campo::CPostal);
    // The postal code is set by its item data directly, not by typing.
    cp->setCurrentIndex(cp->findData(1900));
    escribo(&e, Campo::Localidad, QStringLiteral("PUERTO VALDORA"));
    QLineEdit* partido = campoDe(&e, Campo::Partido);
    QLineEdit* partida = campoDe(&e, Campo::Partida);
    QLineEdit* digito = campoDe(&e, Campo::Digito);
    EXPECT_EQ(partido->text(), QStringLiteral("000"));

    // Passing through without typing keeps the zeros as they are shown when browsing.
    campoDe<QWidget>(&e, Campo::Observacion)->setFocus();
    // Tab from Observacion must land on Partido, which shows the field order the test relies on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), partido);
    QTest::keyClick(partido, Qt::Key_Tab);
    EXPECT_EQ(partido->text(), QStringLiteral("000"));

    const int y = partido->height() / 2;
    // The three ways in: by Tab, or by a click at either end of "000"; each must end with the
    // typed digits in place.
    switch (GetParam().comoLlega) {
    case 0:
        campoDe<QWidget>(&e, Campo::Observacion)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
    case 1:
        QTest::mouseClick(partido, Qt::LeftButton, {}, QPoint(2, y));
        break;
    default:
        QTest::mouseClick(partido, Qt::LeftButton, {}, QPoint(partido->width() - 2, y));
        break;
    }
    ASSERT_EQ(QApplication::focusWidget(), partido);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("102"));
    // Three digits fill Partido and focus moves on to Partida by itself; six digits then move it
    // to Digito.
    EXPECT_EQ(partido->text(), QStringLiteral("102"));
    ASSERT_EQ(QApplication::focusWidget(), partida);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123456"));
    EXPECT_EQ(partida->text(), QStringLiteral("123456"));
    ASSERT_EQ(QApplication::focusWidget(), digito);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    EXPECT_EQ(digito->text(), QStringLiteral("7"));

    ASSERT_TRUE(e.botones()->trigger(QStringLiteral("O")));
    EXPECT_TRUE(mensajes_.empty()) << todos();
    const auto d = leoDomicilio(db(), key(), c, 2);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->partido, QStringLiteral("102"));
    EXPECT_EQ(d->partida, QStringLiteral("123456"));
    // The check digit is stored as text, so it is compared as a number.
    EXPECT_EQ(d->digito.toInt(), 7);
}

INSTANTIATE_TEST_SUITE_P(Domicilio, PartidoTipeado,
                         ::testing::Values(LlegadaAlPartido{"Tab", 0}, LlegadaAlPartido{"ClicIzquierda", 1},
                                           LlegadaAlPartido{"ClicDerecha", 2}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(PantallaTest, DigitoTipeadoDelanteDeOtrosNoSaltaDeCampo)
{
    const int c = guardoVenta(db(), key(), venta());
    FrmDomicilio e(nullptr, session(), 2, c, 1, kComprador);
    activo(&e);
    e.botones()->trigger(QStringLiteral("A"));
    auto* provincia = campoDe<QComboBox>(&e, QStringLiteral("Cbo_Provincia"));
    provincia->setCurrentIndex(findComboItem(provincia, 2));
    QLineEdit* partido = campoDe(&e, Campo::Partido);
    partido->setFocus();
    // "02" with the caret at its start: typing 1 gives the three-digit "102".
    partido->setText(QStringLiteral("02"));
    partido->setCursorPosition(0);
    QTest::keyClick(partido, Qt::Key_1);
    EXPECT_EQ(partido->text(), QStringLiteral("102"));
    EXPECT_EQ(QApplication::focusWidget(), partido); // the caret is not at the end: the user is editing
}

// A wrong CUIT is refused once, and the type box stays reachable to change the type.
TEST_F(PantallaTest, CuitInvalidoUnSoloMensajeYElTipoAlcanzable)
{
    FrmDatosCorralones f(nullptr, session());
    activo(&f);
    ASSERT_TRUE(f.botones()->trigger(QStringLiteral("A")));
    // Focus changes queued during a message run while it is shown, as they would with a real box,
    // which is what could otherwise produce a second message.
    comoCajaModal_ = true;
    escribo(&f, Campo::ApellidoNombre, QStringLiteral("PEREZ JUAN"));
    elijoTipo(&f, 1);
    QLineEdit* cuit = campoDe(&f, Campo::Documento);
    auto* tipo = campoDe<QComboBox>(&f, Campo::TipoDocume);
    QTest::mouseClick(cuit, Qt::LeftButton, {}, QPoint(cuit->width() - 2, cuit->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), cuit);
    QTest::keyClicks(cuit, QStringLiteral("20123456787"));

    // Going back to the type box is allowed without a message, so the type can be changed before
    // the number is checked.
    QTest::keyClick(cuit, Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_TRUE(mensajes_.empty()) << ultimo().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), tipo);

    tipo->setFocus(); // back to the wrong number, then accept with the mouse
    QTest::mouseClick(cuit, Qt::LeftButton, {}, QPoint(cuit->width() - 2, cuit->height() / 2));
    // Accepting by mouse reports the wrong number exactly once and stores nothing.
    QTest::mouseClick(f.botones()->buttonFor(QStringLiteral("O")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(mensajes_.size(), 1u);
    EXPECT_EQ(mensajes_[0].texto, QStringLiteral("El número de documento ingresado es incorrecto."));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM DatosCorralones")), 0);

    // Leaving for another field still checks it, once.
    mensajes_.clear();
    cuit->setFocus();
    // Tab away from the wrong number: one message and focus stays on the number.
    QTest::keyClick(cuit, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(mensajes_.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), cuit);
}

TEST_F(PantallaTest, ImpEnviaElPapelDeTrabajoDeLaDeclaracion)
{
    std::vector<PedidoImpresion> pedidos;
    // The print service is replaced by a lambda that records each request and returns 0, so
    // nothing is printed.
    instaloServicioImpresion([&](QWidget*, Session&, const PedidoImpresion& p) {
        pedidos.push_back(p);
        return 0;
    });
    // The name holds both quote kinds, to check how they reach the report formula.
    session().agent.razonSocial = QStringLiteral("D'ANGELO \"HNOS\"");
    guardoVenta(db(), key(), venta());
    {
        FrmDatosCorralones f(nullptr, session());
        f.show();
        f.botones()->trigger(QStringLiteral("I"));
    }
    usarActividad(QStringLiteral("E"));
    guardoObra(db(), key(), obra());
    {
        FrmDatosEmpConstructora f(nullptr, session());
        f.show();
        f.botones()->trigger(QStringLiteral("I"));
    }
    // The default service is restored before the checks, so a failed assertion does not leave the
    // lambda installed.
    instaloServicioImpresion(nullptr);
    ASSERT_EQ(pedidos.size(), 2u);
    // In the expected formula every quote is cut out of the quoted text and added through toText
    // wrapped in the other quote kind.
    const QString razon = QStringLiteral("razonsocial='D'+toText(\"'\")+'ANGELO '+toText('\"')+'HNOS'+toText('\"')+''");
    EXPECT_EQ(pedidos[0].reporte, QStringLiteral("datcorr"));
    // The selection filters by the agent CUIT and the declaration's type, rectification, sequence,
    // year and period; the construction report also filters by Actividad 'E'.
    EXPECT_EQ(pedidos[0].seleccion, QStringLiteral("{vw_Corralones.CUIT} = '30712345671' and {vw_Corralones.Dj_TipoDJ} = 1 and "
                                                   "{vw_Corralones.Dj_NroRectif} = 0 And {vw_Corralones.Dj_Secuencia} = 0 And "
                                                   "{vw_Corralones.Dj_Anio} = 2006 And {vw_Corralones.Dj_Periodo} = 1 "));
    EXPECT_EQ(pedidos[0].formulas, QStringList{razon});
    EXPECT_EQ(pedidos[0].destino, 0);
    EXPECT_EQ(pedidos[1].reporte, QStringLiteral("datecons"));
    EXPECT_EQ(pedidos[1].seleccion, QStringLiteral("{vw_EmpConst.CUIT} = '30712345671' and {vw_EmpConst.Actividad} = 'E' and "
                                                   "{vw_EmpConst.Dj_TipoDJ} = 1 and {vw_EmpConst.Dj_NroRectif} = 0 And "
                                                   "{vw_EmpConst.Dj_Secuencia} = 0 And {vw_EmpConst.Dj_Anio} = 2006 And "
                                                   "{vw_EmpConst.Dj_Periodo} = 1 "));
    EXPECT_EQ(pedidos[1].formulas, QStringList{razon});
}

// The program's "Exportar" (installed as the application installs it), writing where
// the test says instead of asking; uninstalled at the end of the scope.
struct ExportoA {
    // The chooser given to exporto returns destino() instead of asking the user, so the test sets
    // the path and file kind.
    explicit ExportoA(std::function<importacion::ui::DestinoExportacion()> destino)
    {
        instaloExportacion([destino](QWidget* parent, Session& s, int idTipoReg) {
            importacion::ui::exporto(parent, s, idTipoReg, [destino](QWidget*) { return destino(); });
        });
    }
    // Installing an empty function removes the exporter when the object goes out of scope.
    ~ExportoA() { instaloExportacion({}); }
};

// "Exportar" writes what the export core (velda-cli export) writes, in the kind
// chosen in the save dialog, for both screens; a cancelled dialog writes nothing.
TEST_F(PantallaTest, ExportarEscribeElArchivoDeImportacion)
{
    QTemporaryDir dir;
    struct Caso {
        const char* actividad;
        importacion::TipoArchivo tipo;
        const char* archivo;
    };
    for (const Caso& c :
         {Caso{"C", importacion::TipoArchivo::AnchoFijo, "ventas.txt"}, Caso{"C", importacion::TipoArchivo::Delimitado, "ventas.csv"},
          Caso{"E", importacion::TipoArchivo::AnchoFijo, "obras.txt"}, Caso{"E", importacion::TipoArchivo::Delimitado, "obras.csv"}}) {
        SCOPED_TRACE(c.archivo);
        usarActividad(QString::fromLatin1(c.actividad));
        // The activity's letter picks the screen and the kind passed to the export core: 1 for
        // sales, 2 for obras.
        const bool corralones = c.actividad[0] == 'C';
        // Each activity's data is loaded only the first time, when it has no addresses yet, so its
        // second case reuses the same three records.
        if (cuenta(QStringLiteral("SELECT COUNT(*) FROM Domicilio WHERE Actividad = ?"), {key().actividad}) == 0)
            corralones ? test::cargoVentas(db(), key()) : test::cargoObras(db(), key());
        std::unique_ptr<PantallaDetalle> f;
        if (corralones)
            f = std::make_unique<FrmDatosCorralones>(nullptr, session());
        else
            f = std::make_unique<FrmDatosEmpConstructora>(nullptr, session());
        const QString ruta = dir.filePath(QString::fromLatin1(c.archivo));
        // Captures by reference: ruta and c live for the whole loop body, longer than destino.
        ExportoA destino([&] { return importacion::ui::DestinoExportacion{ruta, c.tipo}; });
        f->show();
        mensajes_.clear();
        QToolButton* exportar = f->botones()->buttonFor(QStringLiteral("EXPORTAR"));
        ASSERT_TRUE(exportar->isVisible() && exportar->isEnabled());
        exportar->click();
        EXPECT_EQ(ultimo(), QStringLiteral("Se exportaron 3 registro(s) a %1.").arg(QDir::toNativeSeparators(ruta)));

        const QString esperado = dir.filePath(QStringLiteral("esperado"));
        // The export core writes the reference file from the same declaration, so the two must
        // match byte for byte.
        importacion::exportoDeclaracion(db(), session().db.sistema, key(), corralones ? 1 : 2, esperado, c.tipo);
        QFile a(ruta), b(esperado);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray escrito = a.readAll();
        EXPECT_EQ(escrito, b.readAll());
        EXPECT_TRUE(escrito.endsWith("\r\n"));
        // Only the delimited kind uses ';'.
        EXPECT_EQ(escrito.contains(';'), c.tipo == importacion::TipoArchivo::Delimitado);

        // A default destination stands for a cancelled dialog; this second object replaces the
        // first's exporter for the click below.
        ExportoA ninguno([] { return importacion::ui::DestinoExportacion{}; });
        QFile::remove(ruta);
        mensajes_.clear();
        exportar->click();
        EXPECT_TRUE(mensajes_.empty()) << todos();
        EXPECT_FALSE(QFile::exists(ruta));
    }
}

// A value the delimited file cannot carry refuses the export: said, nothing written.
// An empty declaration has nothing to export.
TEST_F(PantallaTest, ExportarRechazadoNoDejaArchivo)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("ventas.csv"));
    {
        // A screen with no records keeps Exportar visible but disabled.
        FrmDatosCorralones vacia(nullptr, session());
        vacia.show();
        QToolButton* exportar = vacia.botones()->buttonFor(QStringLiteral("EXPORTAR"));
        EXPECT_TRUE(exportar->isVisible());
        EXPECT_FALSE(exportar->isEnabled());
    }
    // The ';' in the name cannot be carried in the delimited file, and the sale has an address, so
    // this is the only reason for a refusal.
    const int codigo = guardoVenta(db(), key(), venta(QStringLiteral("PEREZ; JUAN")));
    guardoDomicilio(db(), key(), codigo, 1, domicilio());
    FrmDatosCorralones f(nullptr, session());
    ExportoA destino([&] { return importacion::ui::DestinoExportacion{ruta, importacion::TipoArchivo::Delimitado}; });
    f.show();
    f.botones()->buttonFor(QStringLiteral("EXPORTAR"))->click();
    ASSERT_EQ(mensajes_.size(), 1u) << todos();
    EXPECT_EQ(mensajes_.front().kind, msg::Kind::Error);
    EXPECT_TRUE(ultimo().contains(QStringLiteral("PEREZ; JUAN"))) << todos();
    EXPECT_FALSE(QFile::exists(ruta));
    // The directory is empty, hidden files included, so no partial or temporary file is left
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

} // namespace

namespace {

// F1 on each detail screen, on its "Importar" button, on the address editor and
// on the postal-code list opens the guide where it explains them.
TEST_F(PantallaTest, F1AbreLaGuiaEnElTemaDeCadaPantalla)
{
    FrmDatosCorralones corralones(nullptr, session());
    corralones.show();
    // anclaConF1 gives the guide anchor F1 opens from that widget; fields and each button can have
    // their own.
    EXPECT_EQ(test::anclaConF1(campoDe<QWidget>(&corralones, Campo::ApellidoNombre)), QStringLiteral("corralones"));
    EXPECT_EQ(test::anclaConF1(corralones.botones()->buttonFor(QStringLiteral("IMPORTAR"))), QStringLiteral("importacion"));
    EXPECT_EQ(test::anclaConF1(corralones.botones()->buttonFor(QStringLiteral("EXPORTAR"))), QStringLiteral("revisar-exportar"));

    const int c = guardoVenta(db(), key(), venta());
    FrmDomicilio domicilio(nullptr, session(), 1, c, 1, kComprador);
    domicilio.show();
    EXPECT_EQ(test::anclaConF1(campoDe<QWidget>(&domicilio, Campo::Calle)), QStringLiteral("domicilio"));

    FrmCPostales postales(nullptr, session());
    postales.show();
    EXPECT_EQ(test::anclaConF1(postales.lista()), QStringLiteral("codigos-postales"));

    usarActividad(QStringLiteral("E"));
    FrmDatosEmpConstructora obras(nullptr, session());
    obras.show();
    // F1 on the construction window itself also opens its topic.
    EXPECT_EQ(test::anclaConF1(&obras), QStringLiteral("obras"));
    EXPECT_EQ(test::anclaConF1(obras.botones()->buttonFor(QStringLiteral("IMPORTAR"))), QStringLiteral("importacion"));
}

// The first digit typed into Partido or Partida informs it: "No informa" is
// unticked at once, the zeros of the other fields go, the typed digit stays.
TEST_F(PantallaTest, DigitoEnPartidoOPartidaDestildaNoInforma)
{
    for (const Campo nombre : {Campo::Partido, Campo::Partida}) {
        // Each round saves a sale with a different second argument, so the two sales are not
        // duplicates.
        const int c = guardoVenta(db(), key(), venta(QStringLiteral("PEREZ JUAN"), nombre == Campo::Partido ? 1 : 2));
        FrmDomicilio e(nullptr, session(), 1, c, 1, kComprador);
        activo(&e);
        ASSERT_TRUE(e.botones()->trigger(QStringLiteral("A")));
        auto* noInforma = campoDe<QCheckBox>(&e, QStringLiteral("chkInformaPdoPda"));
        ASSERT_TRUE(noInforma->isChecked());
        QLineEdit* campo = campoDe(&e, nombre);
        QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(campo->width() / 2, campo->height() / 2));
        // The click alone does not select; selecting everything makes the key replace "000" or
        // "000000".
        campo->selectAll(); // the user replaces the zeros
        QTest::keyClick(campo, Qt::Key_1);
        EXPECT_FALSE(noInforma->isChecked()) << int(nombre);
        EXPECT_EQ(campo->text(), QStringLiteral("1")) << int(nombre);
        EXPECT_EQ(QApplication::focusWidget(), campo) << int(nombre);
        // The other two partido fields lose their zeros and are left empty; the field typed in
        // keeps its digit and keeps focus.
        for (const Campo otro : {Campo::Partido, Campo::Partida, Campo::Digito}) {
            if (otro != nombre) {
                EXPECT_EQ(campoDe(&e, otro)->text(), QString()) << int(otro);
            }
        }
    }
}

TEST_F(PantallaTest, CodigosPostalesCabenEnSuVentanaConSuTitulo)
{
    FrmCPostales f(nullptr, session());
    f.show();
    QFont negrita = f.font();
    negrita.setBold(true);
    // The window is wider than its title in bold, plus the separator and application name, the
    // width a title bar is assumed to need to show it whole.
    EXPECT_GT(f.width(),
              QFontMetrics(negrita).horizontalAdvance(f.windowTitle() + QStringLiteral(" — ") + QGuiApplication::applicationDisplayName()));
    // The column is at least as wide as its header text.
    EXPECT_GE(f.lista()->columnWidth(0), f.lista()->fontMetrics().horizontalAdvance(QStringLiteral("Codigos Postales")));
}

} // namespace

namespace {

// A long list as an agent works it: the window grows, the count shows, a header
// click sorts in Spanish order, the find box goes to a name, a document or a
// record number, and F3 to the next match.
TEST_F(PantallaTest, ListaLargaCuentaOrdenaYBusca)
{
    {
        // All 301 records are saved in one transaction.
        Transaction tx(db());
        const char* apellidos[] = {"ZAPATA", "ÓRDENES", "ÑANCO", "NUNO", "ÁLVAREZ", "BAEZ"};
        // Surnames cycle by i % 6 with the number padded to three digits, e.g. i = 1 gives
        // "ÓRDENES 001"; each surname appears 50 times.
        for (int i = 1; i <= 300; ++i)
            guardoVenta(db(), key(), venta(QString::fromUtf8(apellidos[i % 6]) + QStringLiteral(" %1").arg(i, 3, 10, QChar(u'0')), i));
        Venta buscada = venta(QStringLiteral("PÉREZ JUAN"), 4711);
        // A document with dashes, later found by its digits only.
        buscada.documento = QStringLiteral("20-34567890-6");
        guardoVenta(db(), key(), buscada);
        tx.commit();
    }
    FrmDatosCorralones f(nullptr, session());
    f.show();
    // The count label shows every record: 300 + 1.
    EXPECT_EQ(campoDe<QLabel>(&f, QStringLiteral("lblRegistros"))->text(), QStringLiteral("Registros: 301"));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    const int alto = f.lista()->height();
    f.showMaximized();
    QApplication::processEvents();
    // Once maximised the list takes the added height.
    EXPECT_GT(f.lista()->height(), alto); // the list takes the room

    QAbstractItemModel* m = f.lista()->model();
    const auto nombre = [&](int fila) { return m->index(fila, ListaDetalle::kColumnaNombre).data().toString(); };
    EXPECT_EQ(m->headerData(ListaDetalle::kColumnaNumero, Qt::Horizontal).toString(), QStringLiteral("N°"));
    EXPECT_TRUE(nombre(0).startsWith(QStringLiteral("ÁLVAREZ"))) << nombre(0).toStdString();
    EXPECT_TRUE(nombre(300).startsWith(QStringLiteral("ZAPATA"))) << nombre(300).toStdString();
    // Ñ after N, accented capitals with their letter.
    QStringList iniciales;
    for (int fila = 0; fila < m->rowCount(); ++fila)
        if (iniciales.isEmpty() || !nombre(fila).startsWith(iniciales.back()))
            iniciales << nombre(fila).section(u' ', 0, 0);
    // Spanish order: accented capitals sort with their letter, Ñ after N.
    EXPECT_EQ(iniciales, (QStringList{QStringLiteral("ÁLVAREZ"), QStringLiteral("BAEZ"), QStringLiteral("NUNO"), QStringLiteral("ÑANCO"),
                                      QStringLiteral("ÓRDENES"), QStringLiteral("PÉREZ"), QStringLiteral("ZAPATA")}));

    // The header clicked once more sorts the other way.
    QHeaderView* cabecera = f.lista()->horizontalHeader();
    const QPoint enNombre(cabecera->sectionViewportPosition(ListaDetalle::kColumnaNombre) + 10, cabecera->height() / 2);
    QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {}, enNombre);
    EXPECT_TRUE(nombre(0).startsWith(QStringLiteral("ZAPATA"))) << nombre(0).toStdString();
    // After re-sorting, the selection moves to the first row.
    EXPECT_EQ(f.lista()->currentIndex().row(), 0);

    QLineEdit* buscar = campoDe(&f, QStringLiteral("txtBuscar"));
    buscar->setFocus();
    // Lower case without the accent still finds "PÉREZ JUAN".
    QTest::keyClicks(buscar, QStringLiteral("perez juan"));
    QTest::keyClick(buscar, Qt::Key_Return);
    EXPECT_EQ(nombre(f.lista()->currentIndex().row()), QStringLiteral("PÉREZ JUAN"));
    EXPECT_EQ(campoDe(&f, Campo::ApellidoNombre)->text(), QStringLiteral("PÉREZ JUAN")); // the record shows below
    // The label shows match number and total.
    EXPECT_EQ(campoDe<QLabel>(&f, QStringLiteral("lblCoincidencias"))->text(), QStringLiteral("1 de 1"));

    buscar->clear();
    // The digits match the document although it is stored with dashes.
    QTest::keyClicks(buscar, QStringLiteral("34567890"));
    QTest::keyClick(buscar, Qt::Key_Return);
    EXPECT_EQ(nombre(f.lista()->currentIndex().row()), QStringLiteral("PÉREZ JUAN"));

    // A name part many records share: F3 goes on to the next, round the list.
    buscar->clear();
    for (QChar c : QStringLiteral("ñanco")) { // QTest types ASCII only
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(buscar, &tecla);
    }
    QTest::keyClick(buscar, Qt::Key_Return);
    const int primera = f.lista()->currentIndex().row();
    EXPECT_TRUE(nombre(primera).startsWith(QStringLiteral("ÑANCO")));
    // All 50 "ÑANCO" rows match.
    EXPECT_EQ(campoDe<QLabel>(&f, QStringLiteral("lblCoincidencias"))->text(), QStringLiteral("1 de 50"));
    QTest::keyClick(buscar, Qt::Key_F3);
    // With the list sorted, the matches are next to each other, so F3 moves one row down.
    EXPECT_EQ(f.lista()->currentIndex().row(), primera + 1);
    QTest::keyClick(buscar, Qt::Key_F3, Qt::ShiftModifier);
    // Shift+F3 twice from the second match goes to the first and then wraps to the last, 50 of 50.
    QTest::keyClick(buscar, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(campoDe<QLabel>(&f, QStringLiteral("lblCoincidencias"))->text(), QStringLiteral("50 de 50"));

    buscar->clear();
    QTest::keyClicks(buscar, QStringLiteral("xyz"));
    QTest::keyClick(buscar, Qt::Key_Return);
    // A search without matches is reported in the label; no message box.
    EXPECT_EQ(campoDe<QLabel>(&f, QStringLiteral("lblCoincidencias"))->text(), QStringLiteral("No se encontró «xyz»"));
    EXPECT_TRUE(mensajes_.empty()) << todos();
}

// A change to a generated declaration says once that its archive lacks it, and
// the declaration is marked changed.
TEST_F(PantallaTest, CambioEnDeclaracionGeneradaAvisaUnaVez)
{
    guardoVenta(db(), key(), venta(QStringLiteral("A"), 1));
    // A declaration row marked generated ('Si') for the same key as the saved sale.
    db().execute(
        QStringLiteral("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, Dj_Generada) "
                       "VALUES (?, 'C', 1, 0, 0, 2006, 1, 'Si')"),
        {key().cuit});
    FrmDatosCorralones f(nullptr, session());
    f.show();
    // Two modifications in a row; only the first shows the warning.
    for (const char* factura : {"9", "10"}) {
        ASSERT_TRUE(f.botones()->trigger(QStringLiteral("M")));
        escribo(&f, Campo::NroEmision, QString::fromLatin1(factura));
        ASSERT_TRUE(f.botones()->trigger(QStringLiteral("O")));
    }
    ASSERT_EQ(mensajes_.size(), 1u) << todos();
    EXPECT_EQ(mensajes_[0].kind, msg::Kind::Warning);
    EXPECT_EQ(mensajes_[0].texto, QStringLiteral("Esta declaración jurada ya fue generada: el archivo de presentación que se generó no "
                                                 "contiene este cambio.\r\nGenérela de nuevo antes de presentarla o, si ya la presentó, "
                                                 "haga una rectificativa."));
    EXPECT_EQ(leoVenta(db(), key(), 1)->nroEmision, 10);
    // Dj_Modificada is set, so the declaration is recorded as changed.
    EXPECT_FALSE(db().scalar(QStringLiteral("SELECT Dj_Modificada FROM ddjj")).isNull());
}

} // namespace
