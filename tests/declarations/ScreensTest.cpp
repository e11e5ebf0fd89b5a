/*
 * Drives FrmListaDDJJ and FrmDatosAI the way a user would: clicking ButtonColumn buttons by their
 * key letter, typing keys, clicking headers and choosing tree items. The tests then check the
 * database, the session's current declaration and every message shown. msg::setSink sends each
 * message box into messages_ and returns the answer to questions, so no dialog blocks the run, and
 * TearDown removes the sink. Screens builds on DeclFixture's agent and signer. AgentScreen starts
 * from a bare host with no agent saved, and its sink processes events while each message is
 * "shown".
 */
#include "Fixture.h"

#include "declarations/ui/FrmDatosAI.h"
#include "declarations/ui/FrmListaDDJJ.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/Entries.h"
#include "forms/ui/MsgLib.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace velda;
using namespace velda::test;

namespace {

// One recorded message box: its kind, its text and its title.
struct Message {
    msg::Kind kind;
    QString text;
    QString title;
};

// Types the text key by key, accents included (QTest takes only ASCII).
void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        // The key code is the uppercase character's code, while the event text keeps the original
        // character, so the widget receives accented letters as typed.
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Collects every message box; questions are answered with `answer`.
class Screens : public DeclFixture {
protected:
    void SetUp() override
    {
        DeclFixture::SetUp();
        // Every question is answered with answer_, which is true unless a test changes it, so
        // confirmations always proceed here.
        msg::setSink([this](msg::Kind kind, const QString& text, const QString& title) {
            messages_.push_back({kind, text, title});
            return answer_;
        });
    }
    void TearDown() override { msg::setSink({}); }

    template <typename T> T* find(QWidget* form, const char* name)
    {
        // Looks the child up by object name and records a failure naming it when it is absent.
        T* w = form->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(nullptr, w) << name;
        return w;
    }
    // True when the widget would be visible whenever its window is shown.
    static bool shown(QWidget* w) { return w && w->isVisibleTo(w->window()); }
    static void click(ButtonColumn* col, const char* acc)
    {
        // ASSERT inside this void helper only returns from the helper, and the calling test
        // carries on. The button must be both enabled and visible, as a user would need.
        QToolButton* b = col->buttonFor(QString::fromLatin1(acc));
        ASSERT_NE(nullptr, b) << acc;
        ASSERT_TRUE(b->isEnabled() && b->isVisibleTo(b->window())) << acc;
        b->click();
    }
    // Searches only the direct children of the first top-level item. Each leaf keeps its node key
    // in Qt::UserRole + 1 and its state ("vacio" or "lleno") in Qt::UserRole.
    QTreeWidgetItem* leaf(QTreeWidget* tree, const QString& key)
    {
        QTreeWidgetItem* root = tree->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            if (root->child(i)->data(0, Qt::UserRole + 1).toString() == key)
                return root->child(i);
        return nullptr;
    }
    // Joins each row's display texts with '|', for example "2006|2|Original|0|No".
    QStringList gridRows(FrmListaDDJJ& f)
    {
        QStringList out;
        for (int r = 0; r < f.model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < f.model()->columnCount(); ++c)
                cells << f.model()->index(r, c).data().toString();
            out << cells.join(u'|');
        }
        return out;
    }

    std::vector<Message> messages_;
    bool answer_ = true;
};

TEST_F(Screens, ListAddsOpensLeafAndDeletes)
{
    bool detalleAbierto = false;
    WorkScreens ws;
    // Replaces the detail screen. It records that the screen was opened and writes a sale for the
    // session's current declaration, so the consu leaf turns "lleno" once the tree is rebuilt.
    ws.detalle = [&](QWidget*, Session& s) {
        detalleAbierto = true;
        fillDetail(s.current);
    };
    FrmListaDDJJ f(s(), ws);
    f.show();
    // With no rows, the tree is hidden and there is no Eliminar button to press.
    EXPECT_EQ(5, f.mode());
    EXPECT_FALSE(shown(f.tree()));
    EXPECT_FALSE(shown(f.buttons()->buttonFor(QStringLiteral("E"))));

    click(f.buttons(), "A");
    EXPECT_EQ(8, f.mode());
    auto* anio = find<ValidTextBox>(&f, "txtAnio");
    anio->setFocus();
    // Only "2006" reaches the box: the letter and the digit after it are not taken.
    QTest::keyClicks(anio, QStringLiteral("2006x7"));
    EXPECT_EQ(QStringLiteral("2006"), anio->text());
    // Period index 1 ends up as period 2 in the saved row, and type index 0 becomes Original, type
    // 1.
    find<QComboBox>(&f, "cboperiodo")->setCurrentIndex(1);
    find<QComboBox>(&f, "cboSecuencia")->setCurrentIndex(0);
    click(f.buttons(), "O");
    ASSERT_TRUE(messages_.empty()) << messages_.front().text.toStdString();
    EXPECT_EQ(6, f.mode());
    EXPECT_EQ(QStringList{QStringLiteral("2006|2|Original|0|No")}, gridRows(f));
    // Saving makes the new declaration the session's current one.
    EXPECT_EQ((DeclarationKey{kCuit, QStringLiteral("C"), 1, 0, 2006, 2}), s().current);
    EXPECT_TRUE(shown(f.tree()));
    EXPECT_EQ(QStringLiteral("Declaracion Jurada seleccionada"), f.tree()->topLevelItem(0)->text(0));
    QTreeWidgetItem* consu = leaf(f.tree(), QStringLiteral("consu"));
    ASSERT_NE(nullptr, consu);
    EXPECT_EQ(QStringLiteral("Detalle de Corralones"), consu->text(0));
    EXPECT_EQ(QStringLiteral("vacio"), consu->data(0, Qt::UserRole).toString());

    f.abroHoja(consu);
    EXPECT_TRUE(detalleAbierto);
    // abroHoja rebuilds the tree, so the item is fetched again before its state is read.
    consu = leaf(f.tree(), QStringLiteral("consu"));
    EXPECT_EQ(QStringLiteral("lleno"), consu->data(0, Qt::UserRole).toString());
    // No screen is supplied for liq, so opening it only shows the "not implemented" message.
    f.abroHoja(leaf(f.tree(), QStringLiteral("liq")));
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ(QStringLiteral("Función no implementada aún"), messages_[0].text);

    messages_.clear();
    // E asks the question, which the sink answers yes, then confirms. The list empties and the
    // declaration's sale rows go with it.
    click(f.buttons(), "E");
    ASSERT_EQ(2u, messages_.size());
    EXPECT_EQ(msg::Kind::Question, messages_[0].kind);
    EXPECT_EQ(QStringLiteral("Está seguro de eliminar la Declaración Jurada actual?"), messages_[0].text);
    EXPECT_EQ(QStringLiteral("ATENCION !!!"), messages_[0].title);
    EXPECT_EQ(QStringLiteral("La Declaración Jurada ha sido eliminada. "), messages_[1].text);
    EXPECT_EQ(QStringLiteral("Aviso"), messages_[1].title);
    EXPECT_EQ(5, f.mode());
    EXPECT_EQ(0, f.model()->rowCount());
    EXPECT_EQ(0, app().scalar(QStringLiteral("SELECT count(*) FROM DatosCorralones")).toInt());
}

TEST_F(Screens, ListRefusesBefore2005_3)
{
    FrmListaDDJJ f(s(), {});
    f.show();
    click(f.buttons(), "A");
    // setText skips the key filter, so a year of exactly "2005" is set directly.
    find<ValidTextBox>(&f, "txtAnio")->setText(QStringLiteral("2005"));
    auto* periodo = find<QComboBox>(&f, "cboperiodo");
    periodo->setCurrentIndex(1);
    find<QComboBox>(&f, "cboSecuencia")->setCurrentIndex(0);
    click(f.buttons(), "O");
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ(msg::Kind::Warning, messages_[0].kind);
    EXPECT_EQ(QStringLiteral("La declaración jurada se presenta a partir del período 2005-3."), messages_[0].text);
    EXPECT_EQ(QStringLiteral("Atención"), messages_[0].title);
    // The refusal keeps the entry open with its fields and adds no row.
    EXPECT_EQ(8, f.mode());
    EXPECT_EQ(0, f.model()->rowCount());
    // Esc drops the entry.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(5, f.mode());
}

TEST_F(Screens, ListSortsByHeaderAndRefusesCopyingFines)
{
    add(2007, 1, 1);
    add(2006, 3, 3);
    add(2006, 1, 2, 1);
    FrmListaDDJJ f(s(), {});
    f.show();
    // The form opens in the default order: year, then period, then type.
    EXPECT_EQ((QStringList{QStringLiteral("2006|1|Rectificativa|1|No"), QStringLiteral("2006|3|Pago de multas|0|No"),
                           QStringLiteral("2007|1|Original|0|No")}),
              gridRows(f));
    // Choosing a row makes it the current declaration. For the fines declaration, the tree shows
    // only the "Pago de multas" node.
    f.grid()->setCurrentIndex(f.model()->index(1, 0));
    EXPECT_EQ(3, s().current.tipo);
    ASSERT_EQ(1, f.tree()->topLevelItem(0)->childCount());
    EXPECT_EQ(QStringLiteral("Pago de multas"), f.tree()->topLevelItem(0)->child(0)->text(0));
    // R is refused for a fines declaration, and the message box has an empty title.
    click(f.buttons(), "R");
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ(QStringLiteral("No puede copiar MULTAS."), messages_[0].text);
    EXPECT_EQ(QString(), messages_[0].title);

    // Sorting by period ascending with year as the tie-break: 2006-1, 2007-1, 2006-3.
    emit f.grid()->horizontalHeader()->sectionClicked(1); // "Período"
    EXPECT_EQ((QStringList{QStringLiteral("2006|1|Rectificativa|1|No"), QStringLiteral("2007|1|Original|0|No"),
                           QStringLiteral("2006|3|Pago de multas|0|No")}),
              gridRows(f));
    // The same declaration stays current after the reload.
    EXPECT_EQ(3, s().current.tipo);
    // After the reload the selection follows the same declaration to its new row, 2.
    EXPECT_EQ(2, f.grid()->currentIndex().row());
    // A second click on the same header reverses the order, which puts 2006-3 first.
    emit f.grid()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(QStringLiteral("2006|3|Pago de multas|0|No"), gridRows(f).front());
    // By the rectification number, the one of the header "Rectif.".
    EXPECT_EQ(f.model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Rectif."));
    // Column 3 sorts by rectif number. Ascending puts the only rectification, number 1, last, and
    // the next click puts it first.
    emit f.grid()->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(QStringLiteral("2006|1|Rectificativa|1|No"), gridRows(f).back());
    emit f.grid()->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(QStringLiteral("2006|1|Rectificativa|1|No"), gridRows(f).front());
}

TEST_F(Screens, ListBranchDeletionResetsPresentation)
{
    const DeclarationKey k = add(2006, 2, 1);
    fillDetail(k);
    markGenerated(k);
    // Changed after its generation: the list says so.
    app().execute(QStringLiteral("UPDATE ddjj SET Dj_Modificada = '2006-06-01 09:00:00'"));
    FrmListaDDJJ f(s(), {});
    f.show();
    // A Dj_Modificada later than the generation date turns the Generada cell into "Si
    // (modificada)", with a tooltip giving that date.
    EXPECT_EQ(QStringLiteral("2006|2|Original|0|Si (modificada)"), gridRows(f).front());
    EXPECT_EQ(f.model()->index(0, 4).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Se modificó el 01/06/2006, después de generarla: el archivo generado no contiene los cambios."));
    f.tree()->setCurrentItem(leaf(f.tree(), QStringLiteral("liq")));
    // T clears the branch under the selected tree item. Clearing liq resets the presentation to a
    // plain "No" and leaves the sale rows, so consu stays "lleno".
    click(f.buttons(), "T");
    ASSERT_EQ(2u, messages_.size());
    EXPECT_EQ(QStringLiteral("Está usted seguro de eliminar la información contenida en la rama dependiente del objeto seleccionado?"),
              messages_[0].text);
    EXPECT_EQ(QStringLiteral("Los datos fueron eliminados. "), messages_[1].text);
    EXPECT_EQ(QStringLiteral("2006|2|Original|0|No"), gridRows(f).front());
    EXPECT_EQ(QStringLiteral("lleno"), leaf(f.tree(), QStringLiteral("consu"))->data(0, Qt::UserRole).toString());
}

// A leaf takes only its own data, decided before anything is deleted, and the
// tree is rebuilt once. The root holds no data of its own: it deletes nothing.
TEST_F(Screens, ListBranchDeletionFromTheRootOrALeaf)
{
    struct Case {
        const char* node;
        int details;           // sales left under the declaration
        int addresses;         // their addresses left
        const char* generated; // the list's "Generada" column afterwards
        int fines;             // rows of the fines declaration left
    } cases[] = {
        {"main", 1, 1, "Si", 1},
        {"consu", 0, 0, "No", 1},
        {"liq", 1, 1, "No", 1},
    };
    // Each pass builds a fresh declaration and a fines declaration and deletes both at the end.
    // Otherwise the next pass's add would be refused as a duplicate.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const DeclarationKey k = add(2006, 2, 1);
        fillDetail(k);
        markGenerated(k);
        const DeclarationKey multas = add(2006, 3, 3);
        fillFine(multas, kCuit);
        messages_.clear();
        {
            // The form lives only in this block, so it is destroyed before the table counts below
            // are read.
            FrmListaDDJJ f(s(), {});
            f.show();
            ASSERT_EQ(QStringLiteral("2006|2|Original|0|Si"), gridRows(f).front());
            const QString node = QString::fromLatin1(c.node);
            // The root is the top-level item itself, because leaf() searches only its children.
            QTreeWidgetItem* item = node == kNodoRaiz ? f.tree()->topLevelItem(0) : leaf(f.tree(), node);
            ASSERT_NE(nullptr, item);
            f.tree()->setCurrentItem(item);
            click(f.buttons(), "T");
            const bool deletes = node != kNodoRaiz;
            // main only asks the question: no rows are removed, no confirmation follows and
            // Generada stays "Si". In every case the fines declaration keeps its fine.
            ASSERT_EQ(deletes ? 2u : 1u, messages_.size());
            EXPECT_EQ(
                QStringLiteral("Está usted seguro de eliminar la información contenida en la rama dependiente del objeto seleccionado?"),
                messages_[0].text);
            if (deletes) {
                EXPECT_EQ(QStringLiteral("Los datos fueron eliminados. "), messages_[1].text);
            }
            EXPECT_EQ(QStringLiteral("2006|2|Original|0|%1").arg(QString::fromLatin1(c.generated)), gridRows(f).front());
            // The rebuilt tree shows the declaration's state as stored.
            EXPECT_EQ(c.details ? QStringLiteral("lleno") : QStringLiteral("vacio"),
                      leaf(f.tree(), QStringLiteral("consu"))->data(0, Qt::UserRole).toString());
        }
        EXPECT_EQ(c.details, count(QStringLiteral("DatosCorralones"), k));
        EXPECT_EQ(c.addresses, count(QStringLiteral("Domicilio"), k));
        EXPECT_EQ(c.fines, count(QStringLiteral("liqMulta"), multas));
        eliminoDeclaracion(app(), k);
        eliminoDeclaracion(app(), multas);
    }
}

// Nothing under the root holds data: nothing is asked to be deleted, nothing changes.
TEST_F(Screens, ListBranchDeletionOfAnEmptyBranchDoesNothing)
{
    const DeclarationKey k = add(2006, 2, 1);
    FrmListaDDJJ f(s(), {});
    f.show();
    f.tree()->setCurrentItem(f.tree()->topLevelItem(0));
    // On a declaration with no data, the root still asks the question but shows no confirmation,
    // and the row and its state stay as they were.
    click(f.buttons(), "T");
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ(QStringLiteral("Está usted seguro de eliminar la información contenida en la rama dependiente del objeto seleccionado?"),
              messages_[0].text);
    EXPECT_EQ(QStringLiteral("2006|2|Original|0|No"), gridRows(f).front());
    EXPECT_EQ(1, count(QStringLiteral("ddjj"), k));
}

class AgentScreen : public ::testing::Test {
protected:
    // No agent is saved here, so FrmDatosAI opens in its first-run state. The sink always answers
    // yes.
    void SetUp() override
    {
        session_ = &host_.start(kCuit);
        msg::setSink([this](msg::Kind kind, const QString& text, const QString& title) {
            messages_.push_back({kind, text, title});
            // A real box runs its own event loop: whatever was queued runs while it shows.
            QApplication::processEvents();
            return true;
        });
    }
    void TearDown() override { msg::setSink({}); }
    TestHost host_;
    Session* session_ = nullptr;
    std::vector<Message> messages_;
};

TEST_F(AgentScreen, FirstRunRecordsSignerThenOpensList)
{
    FrmDatosAI f(*session_, {});
    f.show();
    ASSERT_TRUE(f.cargado());
    EXPECT_EQ(QStringLiteral("Datos generales C.U.I.T. 30712345671"), f.windowTitle());
    // On first run the important-notice frame is shown and the declarations button is hidden. The
    // CUIT label shows the hyphenated form.
    EXPECT_EQ(10, f.mode());
    EXPECT_TRUE(f.findChild<QGroupBox*>(QStringLiteral("fraImportante"))->isVisibleTo(&f));
    EXPECT_FALSE(f.declaraciones()->isVisibleTo(&f));
    EXPECT_EQ(QStringLiteral("30-71234567-1"), f.findChild<QLabel*>(QStringLiteral("lblCuit"))->text());

    f.buttons()->buttonFor(QStringLiteral("M"))->click();
    EXPECT_EQ(1, f.mode());
    f.tabs()->setCurrentIndex(1);
    auto* nombre = f.findChild<ValidTextBox*>(QStringLiteral("txtNombre"));
    nombre->setFocus();
    // The name box uppercases what is typed, accents included, and does not take the '?'.
    typeText(nombre, QStringLiteral("pérez?"));
    EXPECT_EQ(QStringLiteral("PÉREZ"), nombre->text());
    auto* caracter = f.findChild<QComboBox*>(QStringLiteral("cboCaracter"));
    caracter->setCurrentIndex(0);
    auto* tipo = f.findChild<QComboBox*>(QStringLiteral("cboTipoDoc"));
    // Choosing the CUIT document type shows the CUIT field and hides the plain number field.
    tipo->setCurrentIndex(tipo->findText(QStringLiteral("CUIT")));
    auto* cuit = f.findChild<CuitEdit*>(QStringLiteral("txtDocCUIT"));
    EXPECT_TRUE(cuit->isVisibleTo(&f));
    EXPECT_FALSE(f.findChild<ValidTextBox*>(QStringLiteral("txtNroDoc"))->isVisibleTo(&f));
    cuit->setText(QStringLiteral("20123456786"));
    f.buttons()->buttonFor(QStringLiteral("O"))->click();
    ASSERT_TRUE(messages_.empty()) << messages_.front().text.toStdString();
    EXPECT_EQ(10, f.mode());
    // With no activity chosen on this run, the saved activity is "E". The signer's number is
    // stored hyphenated and its role as the combo's item data.
    EXPECT_EQ(QStringLiteral("E"), session_->agent.actividad);
    const DatosAgente d = leoAgente(session_->db.aplicacion, kCuit);
    ASSERT_TRUE(d.firmante.has_value());
    EXPECT_EQ(QStringLiteral("20-12345678-6"), d.firmante->nroDoc);
    EXPECT_EQ(caracter->itemData(0).toInt(), *d.firmante->caracter);
    EXPECT_TRUE(f.declaraciones()->isVisibleTo(&f));
    EXPECT_FALSE(f.findChild<QGroupBox*>(QStringLiteral("fraImportante"))->isVisibleTo(&f));
    EXPECT_EQ(QStringLiteral("20-12345678-6"), cuit->text());

    // The list opens modally and closes with Salir.
    bool listaVista = false;
    // The zero-delay timer runs inside the list's modal event loop. It checks that the
    // declarations button is disabled while the list is open, then presses S to close the list.
    // Because click() returns only after that, listaVista is already set when it is checked.
    QTimer::singleShot(0, [&] {
        auto* lista = qobject_cast<FrmListaDDJJ*>(QApplication::activeModalWidget());
        listaVista = lista != nullptr;
        if (lista) {
            EXPECT_FALSE(f.declaraciones()->isEnabled());
            lista->buttons()->buttonFor(QStringLiteral("S"))->click();
        }
    });
    f.declaraciones()->click();
    EXPECT_TRUE(listaVista);
    EXPECT_TRUE(f.declaraciones()->isEnabled());
}

TEST_F(AgentScreen, MissingRoleRefusedActivityUnchanged)
{
    // Saves an agent with activity "C" first, so the test can show that a refused edit leaves that
    // activity in both the session and the database.
    guardoAgente(*session_, QStringLiteral("C"), Firmante{QStringLiteral("PEREZ"), 1, 4, QStringLiteral("1234"), {}});
    FrmDatosAI f(*session_, {});
    f.show();
    EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("optCorralones"))->isChecked());
    f.buttons()->buttonFor(QStringLiteral("M"))->click();
    f.findChild<QRadioButton*>(QStringLiteral("optEmpresas"))->setChecked(true);
    f.findChild<QComboBox*>(QStringLiteral("cboCaracter"))->setCurrentIndex(-1);
    f.buttons()->buttonFor(QStringLiteral("O"))->click();
    ASSERT_EQ(1u, messages_.size());
    // The refusal names the missing role and switches to the tab holding that field. The form
    // stays in mode 1 and nothing is saved.
    EXPECT_EQ(QStringLiteral("Debe Ingresar en Caracter de "), messages_[0].text);
    EXPECT_EQ(QStringLiteral("Atención"), messages_[0].title);
    EXPECT_EQ(1, f.mode());
    EXPECT_EQ(1, f.tabs()->currentIndex()); // the field's tab is shown
    EXPECT_EQ(QStringLiteral("C"), session_->agent.actividad);
    EXPECT_EQ(QStringLiteral("C"), leoAgente(session_->db.aplicacion, kCuit).actividad);
    // Esc cancels: the stored values come back.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(10, f.mode());
    EXPECT_TRUE(f.findChild<QRadioButton*>(QStringLiteral("optCorralones"))->isChecked());
    EXPECT_EQ(QStringLiteral("Titular"), f.findChild<QComboBox*>(QStringLiteral("cboCaracter"))->currentText());
}

TEST_F(AgentScreen, WrongSignerCuitRefusedOnceTypeBoxReachable)
{
    FrmDatosAI f(*session_, {});
    f.show();
    // The window must be active for the Tab, Backtab and mouse focus moves below to land where the
    // checks expect.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.buttons()->buttonFor(QStringLiteral("M"))->click();
    f.tabs()->setCurrentIndex(1);
    auto* nombre = f.findChild<ValidTextBox*>(QStringLiteral("txtNombre"));
    nombre->setFocus();
    typeText(nombre, QStringLiteral("perez"));
    f.findChild<QComboBox*>(QStringLiteral("cboCaracter"))->setCurrentIndex(0);
    auto* tipo = f.findChild<QComboBox*>(QStringLiteral("cboTipoDoc"));
    tipo->setCurrentIndex(tipo->findText(QStringLiteral("CUIT")));
    auto* cuit = f.findChild<CuitEdit*>(QStringLiteral("txtDocCUIT"));
    tipo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tipo, Qt::Key_Tab);
    ASSERT_EQ(cuit, QApplication::focusWidget());
    // 20123456787 is shown hyphenated as typed, but unlike 20123456786 in the first-run test it is
    // refused when the form is accepted.
    QTest::keyClicks(cuit, QStringLiteral("20123456787"));
    EXPECT_EQ(QStringLiteral("20-12345678-7"), cuit->displayText());

    // Back to the type box to choose another type: no message on the way.
    QTest::keyClick(cuit, Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_TRUE(messages_.empty()) << messages_.front().text.toStdString();
    EXPECT_EQ(tipo, QApplication::focusWidget());

    // Accepting with the mouse from the wrong number: one message.
    QTest::mouseClick(cuit, Qt::LeftButton);
    ASSERT_EQ(cuit, QApplication::focusWidget());
    // Accepting with the mouse while the field still holds the wrong number raises the message
    // exactly once and keeps the form in mode 1.
    QTest::mouseClick(f.buttons()->buttonFor(QStringLiteral("O")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ(QStringLiteral("El número de documento ingresado es incorrecto."), messages_[0].text);
    EXPECT_EQ(1, f.mode());
}

} // namespace
