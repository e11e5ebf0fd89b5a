/*
 * Drives the declaration copy dialog FrmCopiarDDJJ in-process, both alone and opened from the
 * declarations list. Message boxes are redirected to a sink that records each message's kind and
 * text. Tests click ButtonColumn buttons by their access letter, read labels or line edits by
 * object name, and check both the dialog's mode and the rows in the database. The helpers s(),
 * app(), add, fillDetail, markGenerated and count come from Fixture.h. Further tests check the
 * help anchor F1 opens on each screen and the read-only look of the copy's destination boxes.
 */
#include "Fixture.h"

#include "common/Ayuda.h"
#include "declarations/Copia.h"
#include "declarations/ui/FrmCopiarDDJJ.h"
#include "declarations/ui/FrmDatosAI.h"
#include "declarations/ui/FrmListaDDJJ.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/MsgLib.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace velda;
using namespace velda::test;

namespace {

struct Message {
    msg::Kind kind;
    QString text;
};

class CopiaScreen : public DeclFixture {
protected:
    void SetUp() override
    {
        DeclFixture::SetUp();
        // Each message is recorded with its kind so tests can assert on it. The third argument is
        // ignored.
        msg::setSink([this](msg::Kind kind, const QString& text, const QString&) {
            messages_.push_back({kind, text});
            return true;
        });
    }
    // Clearing the sink stops later messages from reaching this fixture's vector after the test
    // ends.
    void TearDown() override { msg::setSink({}); }

    // This is true when the widget would be visible once its window is shown; a null widget counts
    // as not shown.
    static bool shown(QWidget* w) { return w && w->isVisibleTo(w->window()); }
    // The click fails unless the button exists, is enabled and is shown, so a test cannot press
    // something a user could not reach.
    static void click(ButtonColumn* col, const char* acc)
    {
        QToolButton* b = col->buttonFor(QString::fromLatin1(acc));
        ASSERT_NE(nullptr, b) << acc;
        ASSERT_TRUE(b->isEnabled() && shown(b)) << acc;
        b->click();
    }
    // A label is tried first, then a line edit. If neither has the name, the test fails and an
    // empty string is returned.
    static QString text(QWidget* form, const char* name)
    {
        if (auto* l = form->findChild<QLabel*>(QString::fromLatin1(name)))
            return l->text();
        if (auto* e = form->findChild<QLineEdit*>(QString::fromLatin1(name)))
            return e->text();
        ADD_FAILURE() << name;
        return {};
    }
    // Counts every row of the table, whatever its key. The table name is pasted into the SQL.
    int total(const QString& table) { return app().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }

    std::vector<Message> messages_;
};

TEST_F(CopiaScreen, AcceptCopiesThenOnlyExitRemains)
{
    // The origin is rectification 1, with detail rows numbered 1 and 2, marked generated. A type 1
    // declaration of the same period is also added.
    const DeclarationKey origen = add(2006, 3, kTipoRectificativa, 1);
    fillDetail(origen, 1);
    fillDetail(origen, 2);
    markGenerated(origen);
    add(2006, 3, 1);

    FrmCopiarDDJJ f(s(), origen);
    f.show();
    ASSERT_TRUE(f.cargado());
    // Mode 0 means the copy is not yet done; after a successful copy the mode is 1.
    EXPECT_EQ(0, f.mode());
    EXPECT_EQ(QStringLiteral("3"), text(&f, "lblPeriodoOrigen"));
    EXPECT_EQ(QStringLiteral("2006"), text(&f, "lblAnioOrigen"));
    EXPECT_EQ(QStringLiteral("Rectificativa"), text(&f, "lblTipoOrigen"));
    EXPECT_TRUE(shown(f.findChild<QLabel*>(QStringLiteral("lblNroOrigen"))));
    EXPECT_EQ(QStringLiteral("1"), text(&f, "lblNroOrigen"));
    EXPECT_EQ(QStringLiteral("Rectificativa"), text(&f, "txtTipo"));
    // The proposed destination number is 2, one above the only rectification in the period.
    EXPECT_EQ(QStringLiteral("2"), text(&f, "txtNro"));
    // Exit ("S") stays hidden until the copy is done; afterwards only Exit is shown.
    EXPECT_FALSE(shown(f.buttons()->buttonFor(QStringLiteral("S"))));

    click(f.buttons(), "O");
    // Exactly one message, an information message, confirms the copy.
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ(msg::Kind::Info, messages_[0].kind);
    EXPECT_EQ(QStringLiteral("La copia se realizó con éxito."), messages_[0].text);
    EXPECT_TRUE(f.copiaExitosa());
    EXPECT_EQ(1, f.mode());
    EXPECT_EQ(QStringLiteral("Se realizó correctamente la copia de la declaración jurada"), f.statusBar()->currentMessage());
    EXPECT_FALSE(shown(f.buttons()->buttonFor(QStringLiteral("O"))));
    EXPECT_FALSE(shown(f.buttons()->buttonFor(QStringLiteral("C"))));
    EXPECT_TRUE(shown(f.buttons()->buttonFor(QStringLiteral("S"))));

    // The copy's key: same CUIT, activity and period, rectification 2.
    const DeclarationKey destino{kCuit, QStringLiteral("C"), kTipoRectificativa, 2, 2006, 3};
    EXPECT_EQ(2, count(QStringLiteral("DatosCorralones"), destino));
    EXPECT_EQ(2, count(QStringLiteral("Domicilio"), destino));
    // The new row starts as not generated and has no generation date.
    EXPECT_EQ(QStringLiteral("No"),
              app().scalar(QStringLiteral("SELECT Dj_Generada FROM ddjj WHERE Dj_NroRectif=2 AND Dj_FechaGenerada IS NULL")).toString());

    // Escape after a successful copy closes the dialog with Accepted.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(QDialog::Accepted, f.result());
}

// From the list: "Copiar DDJJ" opens the screen, Enter copies, Esc leaves, and
// the list shows the new rectification.
TEST_F(CopiaScreen, ListCopiesTheChosenDeclarationByKeyboard)
{
    const DeclarationKey origen = add(2006, 3, 1);
    fillDetail(origen);
    FrmListaDDJJ lista(s(), {});
    lista.show();
    // Mode 6 is the list's state with the session in place.
    ASSERT_EQ(6, lista.mode());

    // The click below opens the copy dialog modally and waits until it closes. This zero-delay
    // timer therefore runs inside the dialog's event loop. visto proves the timer ran.
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<FrmCopiarDDJJ*>(QApplication::activeModalWidget());
        if (!f) {
            ADD_FAILURE() << "the copy screen did not open";
            return;
        }
        visto = true;
        EXPECT_EQ(QStringLiteral("Copia de declaración jurada"), f->windowTitle());
        // A type 1 origin hides its number label, and the proposed destination number is 1.
        EXPECT_FALSE(shown(f->findChild<QLabel*>(QStringLiteral("lblNroOrigen")))); // an original has no number
        EXPECT_EQ(QStringLiteral("Original"), text(f, "lblTipoOrigen"));
        EXPECT_EQ(QStringLiteral("1"), text(f, "txtNro"));
        // Return runs the copy, so the mode becomes 1 before Escape closes the dialog.
        QTest::keyClick(f, Qt::Key_Return);
        EXPECT_EQ(1, f->mode());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    click(lista.buttons(), "R");
    EXPECT_TRUE(visto);
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ(QStringLiteral("La copia se realizó con éxito."), messages_[0].text);
    // The list now has two rows. The second row's type column shows the new rectification.
    ASSERT_EQ(2, lista.model()->rowCount());
    EXPECT_EQ(QStringLiteral("Rectificativa"), lista.model()->index(1, 2).data().toString());
    EXPECT_EQ(origen, s().current); // the list stays on the copied declaration
    // The copy has one Domicilio row, because fillDetail was called once on the origin.
    EXPECT_EQ(1, count(QStringLiteral("Domicilio"), DeclarationKey{kCuit, QStringLiteral("C"), kTipoRectificativa, 1, 2006, 3}));
}

// Rows left under the destination key count as an existing destination, even without a ddjj row.
TEST_F(CopiaScreen, ExistingDestinationIsRefusedAndNothingCopied)
{
    const DeclarationKey origen = add(2006, 3, 1);
    fillDetail(origen);
    FrmCopiarDDJJ f(s(), origen);
    f.show();
    // Number 1 is proposed when the form loads, before the stray rows below are written.
    ASSERT_EQ(QStringLiteral("1"), text(&f, "txtNro"));
    // Address rows of rectification 1 left behind without their declaration.
    fillDetail(DeclarationKey{kCuit, QStringLiteral("C"), kTipoRectificativa, 1, 2006, 3}, 7);
    // Row counts taken before the click, to prove that the refused copy writes nothing.
    const int ddjj = total(QStringLiteral("ddjj"));
    const int domicilios = total(QStringLiteral("Domicilio"));

    click(f.buttons(), "O");
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ(msg::Kind::Warning, messages_[0].kind);
    EXPECT_EQ(QStringLiteral("La declaración jurada destino ya existe. Si usted desea sobreescribirla por favor primero elimine la "
                             "misma a través de las opciones del formulario anterior."),
              messages_[0].text);
    // The dialog stays in mode 0, so Accept can be tried again.
    EXPECT_EQ(0, f.mode());
    EXPECT_FALSE(f.copiaExitosa());
    EXPECT_EQ(ddjj, total(QStringLiteral("ddjj")));
    EXPECT_EQ(domicilios, total(QStringLiteral("Domicilio")));

    // Cancel ("C") closes the dialog with Rejected.
    click(f.buttons(), "C");
    EXPECT_EQ(QDialog::Rejected, f.result());
}

} // namespace

namespace {

// F1 on each screen of the agent and its declarations, and on the list's buttons
// that carry a topic of their own, opens the guide where it explains them.
TEST_F(CopiaScreen, F1OpensTheGuideAtEachScreensTopic)
{
    // All three screens are open at once. Each case sends F1 to a widget and compares the anchor
    // that opens.
    const DeclarationKey origen = add(2006, 3, 1);
    FrmDatosAI agente(s(), {});
    agente.show();
    FrmListaDDJJ lista(s(), {});
    lista.show();
    FrmCopiarDDJJ copia(s(), origen);
    copia.show();

    // Looks up a list button by its access letter.
    auto boton = [&](const char* acc) { return lista.buttons()->buttonFor(QString::fromLatin1(acc)); };
    const std::pair<QWidget*, const char*> casos[] = {
        {agente.findChild<QWidget*>(QStringLiteral("txtNombre")), "firmante"}, // a field of the signer's tab
        {&lista, "declaraciones"},
        {lista.findChild<QWidget*>(QStringLiteral("grdDatos")), "declaraciones"},
        {boton("E"), "eliminar-declaracion"},
        {boton("T"), "eliminar-datos"},
        {boton("R"), "copia"},
        {copia.findChild<QWidget*>(QStringLiteral("txtNro")), "copia"},
    };
    // With the first tab current, F1 on the agent form gives its general anchor. The second tab is
    // then selected so that txtNombre, on the signer tab, gives "firmante".
    agente.tabs()->setCurrentIndex(0);
    EXPECT_EQ(test::anclaConF1(&agente), QStringLiteral("datos-agente"));
    agente.tabs()->setCurrentIndex(1);
    // A null widget fails the case, because a missing object name would otherwise pass without
    // testing anything.
    for (const auto& [w, ancla] : casos) {
        ASSERT_NE(w, nullptr) << ancla;
        EXPECT_EQ(test::anclaConF1(w), QString::fromLatin1(ancla)) << ancla;
    }
}

// The destination of a copy is shown, never typed: its boxes look like disabled fields.
TEST_F(CopiaScreen, DestinationBoxesLookReadOnly)
{
    // Boxes are read-only, but the Active palette matches the Disabled one for background and
    // text.
    FrmCopiarDDJJ f(s(), add(2006, 3, 1));
    f.show();
    for (const char* nombre : {"txtPeriodo", "txtAnio", "txtTipo", "txtNro"}) {
        auto* e = f.findChild<QLineEdit*>(QString::fromLatin1(nombre));
        ASSERT_NE(e, nullptr) << nombre;
        EXPECT_TRUE(e->isReadOnly()) << nombre;
        EXPECT_EQ(e->palette().color(QPalette::Active, QPalette::Base), e->palette().color(QPalette::Disabled, QPalette::Base)) << nombre;
        EXPECT_EQ(e->palette().color(QPalette::Active, QPalette::Text), e->palette().color(QPalette::Disabled, QPalette::Text)) << nombre;
    }
}

} // namespace
