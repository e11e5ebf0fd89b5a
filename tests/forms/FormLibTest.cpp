/*
 * Tests the form helpers that drive widgets from semicolon-separated Tag strings. applyMode
 * enables and shows widgets by mode, and clearFrame restores DEF values. loadFrame and saveFrame
 * move values between widgets and rows, keyed by each widget's data field. checkRequired reports
 * the first empty REQ=SI field through the message sink, and ButtonColumn emits the ACC code of
 * the button pressed. The SmallForm fixture builds one form for most tests and captures messages
 * instead of showing them. Later tests cover action icons, combo helpers, window placement and the
 * fixed screen frame.
 */
#include "forms/ui/FormLib.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/Icons.h"
#include "forms/ui/MsgLib.h"
#include "store/Database.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace velda {
namespace {

// One message caught by the sink: its kind and its text.
struct Message {
    msg::Kind kind;
    QString text;
};

// A data-entry form in the shape the screens build: a data frame, an operation
// frame and the button column, with the Tags of the yard screen.
class SmallForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each message is recorded instead of being shown, so the tests can check its wording.
        msg::setSink([this](msg::Kind kind, const QString& text, const QString&) {
            messages.push_back({kind, text});
            return true;
        });
        auto* layout = new QVBoxLayout(&form);
        datos = new QGroupBox(QStringLiteral("Datos del comprador "), &form);
        // The object name is what the ";fraDatos;" selector passed to clearFrame matches.
        datos->setObjectName(QStringLiteral("fraDatos"));
        auto* dl = new QVBoxLayout(datos);
        // checkRequired names a field by its buddy label without "&" or ":", so this label gives
        // "Apellido y Nombre".
        auto* lblNombre = new QLabel(QStringLiteral("Apellido y &Nombre:"), datos);
        nombre = new QLineEdit(datos);
        lblNombre->setBuddy(nombre);
        tipo = new QComboBox(datos);
        tipo->addItem(QStringLiteral("CUIT"), 1);
        tipo->addItem(QStringLiteral("DNI"), 4);
        auto* lblTipo = new QLabel(QStringLiteral("Tipo de document&o:"), datos);
        lblTipo->setBuddy(tipo);
        oculto = new QLineEdit(datos);
        sinDef = new QLineEdit(datos);
        for (QWidget* w : std::initializer_list<QWidget*>{lblNombre, nombre, lblTipo, tipo, oculto, sinDef})
            dl->addWidget(w);

        operacion = new QGroupBox(QStringLiteral("Datos de la operación "), &form);
        operacion->setObjectName(QStringLiteral("FraDatosOperacion"));
        auto* ol = new QVBoxLayout(operacion);
        importe = new QLineEdit(operacion);
        // importe has no buddy label, so the required-field message takes its name from this
        // "label" property, again without the colon.
        importe->setProperty("label", QStringLiteral("Importe total de la factura:"));
        ph = new QCheckBox(QStringLiteral("Obra afectada al régimen de PH"), operacion);
        corralones = new QRadioButton(QStringLiteral("Corralones"), operacion);
        empresas = new QRadioButton(QStringLiteral("Empresas Constructoras"), operacion);
        for (QWidget* w : std::initializer_list<QWidget*>{importe, ph, corralones, empresas})
            ol->addWidget(w);

        botones = new ButtonColumn(&form);
        // VISIBLE and ENABLED list modes between percent signs: %0%4% covers modes 0 and 4. A bare
        // 3 covers mode 3 only, and !7 covers every mode except 7.
        agregar = botones->addButton(QStringLiteral("Agregar"), QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;"));
        aceptar = botones->addButton(QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;VISIBLE=%1%3%;ENABLED=%1%3%;"));
        cancelar = botones->addButton(QStringLiteral("Cancelar"), QStringLiteral("3;ACC=C;VISIBLE=3;"));
        // The third argument becomes the tooltip. Without it the caption is used, as the Aceptar
        // check shows.
        salir = botones->addButton(QStringLiteral("Salir"), QStringLiteral(";ACC=S;ENABLED=!7;"), QStringLiteral("Salir de la pantalla"));
        layout->addWidget(datos);
        layout->addWidget(operacion);
        layout->addWidget(botones);

        // DTA=dtaDatos puts the field in the group that saveFrame can ask for. An empty DEF clears
        // it to empty text.
        setTag(nombre, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;"));
        setField(nombre, QStringLiteral("Com_ApellidoNombre"));
        // Clearing this combo leaves no item selected, index -1. Retagging with DEF=1 later
        // selects item 1, so DEF is read as an index.
        setTag(tipo, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;DEF=-1;"));
        setField(tipo, QStringLiteral("Com_TipoDocume"));
        // An empty VISIBLE lists no mode, so the field is hidden, and a hidden field's REQ=SI is
        // not demanded.
        setTag(oculto, QStringLiteral(";VISIBLE=;DTA=dtaDatos;REQ=SI;"));
        // With no DEF, clearFrame leaves this field alone. With no DTA, it is left out of the
        // dtaDatos group, yet its data field is still loaded and saved.
        setTag(sinDef, QStringLiteral(";ENABLED=%1%3%;REQ=NO;"));
        setField(sinDef, QStringLiteral("Com_NroRemito"));
        setTag(importe, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=0;REQ=SI;"));
        setField(importe, QStringLiteral("Com_Importe"));
        setTag(ph, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=0;REQ=SI;"));
        setField(ph, QStringLiteral("Com_RegimenPH"));
        // The radio buttons have no data field. Both DEF=0 and an empty DEF leave them unchecked
        // after clearFrame.
        setTag(corralones, QStringLiteral(";ENABLED=1;DTA=datos;DEF=0;"));
        setTag(empresas, QStringLiteral(";Enabled=1;DTA=datos;DEF=;"));
    }
    // Drops the sink so later tests do not write into this fixture's vector once it is destroyed.
    void TearDown() override { msg::setSink({}); }

    QWidget form;
    QGroupBox* datos;
    QGroupBox* operacion;
    QLineEdit* nombre;
    QComboBox* tipo;
    QLineEdit* oculto;
    QLineEdit* sinDef;
    QLineEdit* importe;
    QCheckBox* ph;
    QRadioButton* corralones;
    QRadioButton* empresas;
    ButtonColumn* botones;
    QToolButton* agregar;
    QToolButton* aceptar;
    QToolButton* cancelar;
    QToolButton* salir;
    std::vector<Message> messages;
};

TEST_F(SmallForm, ApplyModeFollowsTheTags)
{
    struct Expect {
        QWidget* w;
        bool enabled;
        bool visible;
    };
    struct ModeCase {
        int mode;
        std::vector<Expect> expect;
    };
    const std::vector<ModeCase> cases = {
        {0,
         {{agregar, true, true},
          {aceptar, false, false},
          {cancelar, true, false},
          {salir, true, true},
          {nombre, false, true},
          {corralones, false, true}}},
        {1,
         {{agregar, false, false},
          {aceptar, true, true},
          {cancelar, true, false},
          {nombre, true, true},
          {corralones, true, true},
          {empresas, true, true}}},
        {3,
         {{agregar, false, false},
          {aceptar, true, true},
          {cancelar, true, true},
          {nombre, true, true},
          {tipo, true, true},
          {corralones, false, true}}},
        {4, {{agregar, true, true}, {aceptar, false, false}, {cancelar, true, false}, {importe, false, true}}},
        {7, {{salir, false, true}, {oculto, true, false}}},
    };
    // The modes are applied one after another to the same form, and each expected state follows
    // only from the tags and the current mode.
    for (const auto& c : cases) {
        applyMode(&form, c.mode);
        for (const auto& e : c.expect) {
            EXPECT_EQ(e.w->isEnabled(), e.enabled)
                << "mode " << c.mode << " " << e.w->metaObject()->className() << " " << tagOf(e.w).toStdString();
            // isVisibleTo(&form) is used because the form is never shown, so plain isVisible would
            // be false for every widget.
            EXPECT_EQ(e.w->isVisibleTo(&form), e.visible) << "mode " << c.mode << " " << tagOf(e.w).toStdString();
        }
    }
}

TEST_F(SmallForm, ApplyModeLeavesChildDialogsAlone)
{
    QDialog editor(&form);
    auto* alta = new QPushButton(QStringLiteral("Alta"), &editor);
    setTag(alta, QStringLiteral(";ACC=A;ENABLED=3;"));
    // A QDialog child is a window of its own, and applyMode on the form does not reach into it.
    applyMode(&form, 0);
    EXPECT_TRUE(alta->isEnabled());
    // Applied to the dialog itself, ENABLED=3 excludes mode 0, so the button is disabled.
    applyMode(&editor, 0);
    EXPECT_FALSE(alta->isEnabled());
}

TEST_F(SmallForm, ApplyModeReadsTagsAtCallTime)
{
    // A bare 10 does not cover mode 4, so the button stays hidden until it is retagged.
    QToolButton* modificar = botones->addButton(QStringLiteral("Modificar"), QStringLiteral(";ACC=M;VISIBLE=10;ENABLED=10;"));
    applyMode(&form, 4);
    EXPECT_FALSE(modificar->isVisibleTo(&form));
    // Tags are read each time applyMode runs, so the new %10%4% takes effect on the next call.
    setTag(modificar, QStringLiteral(";ACC=M;VISIBLE=%10%4%;ENABLED=%10%4%;"));
    applyMode(&form, 4);
    EXPECT_TRUE(modificar->isVisibleTo(&form));
    EXPECT_TRUE(modificar->isEnabled());
}

TEST_F(SmallForm, ClearFrameTakesTheDefaults)
{
    nombre->setText(QStringLiteral("PEREZ"));
    tipo->setCurrentIndex(1);
    sinDef->setText(QStringLiteral("0001-00000001"));
    importe->setText(QStringLiteral("12,5"));
    ph->setChecked(true);
    corralones->setChecked(true);

    // The selector names frames by object name, and only the frames listed are cleared.
    clearFrame(&form, QStringLiteral(";fraDatos;"));
    EXPECT_EQ(nombre->text(), QString());
    EXPECT_EQ(tipo->currentIndex(), -1);
    EXPECT_EQ(sinDef->text(), QStringLiteral("0001-00000001")); // no DEF: left alone
    EXPECT_EQ(importe->text(), QStringLiteral("12,5"));         // other frame

    // Given a single frame, clearFrame resets the fields that frame holds.
    clearFrame(operacion);
    EXPECT_EQ(importe->text(), QStringLiteral("0"));
    EXPECT_FALSE(ph->isChecked());
    EXPECT_FALSE(corralones->isChecked());
    empresas->setChecked(true);
    clearFrame(operacion);
    EXPECT_FALSE(empresas->isChecked());

    setTag(tipo, QStringLiteral(";DEF=1;"));
    clearFrame(datos);
    EXPECT_EQ(tipo->currentIndex(), 1);
}

TEST_F(SmallForm, LoadAndSaveByDataField)
{
    QTemporaryDir dir;
    Database db;
    // Each test uses its own database file, in a temporary folder that goes away with the test.
    db.open(QDir(dir.path()).filePath(QStringLiteral("a.db")), OpenOptions{false, false, true, {}});
    db.execute(QStringLiteral("CREATE TABLE DatosCorralones (Com_Codigo INTEGER, Com_ApellidoNombre TEXT, Com_TipoDocume INTEGER, "
                              "Com_NroRemito TEXT, Com_Importe DOUBLE, Com_RegimenPH INTEGER)"));
    // The doubled quote is SQL escaping, so the stored name is O'HARA.
    db.execute(QStringLiteral("INSERT INTO DatosCorralones VALUES (1, 'O''HARA', 4, NULL, 1500.5, 1)"));
    const Rows rows = db.query(QStringLiteral("SELECT * FROM DatosCorralones"));
    sinDef->setText(QStringLiteral("algo"));
    // Columns are matched to widgets by data field. Com_Codigo has no widget and is ignored, and
    // the combo is set by item data, so 4 selects "DNI".
    loadFrame(&form, rows.front());
    EXPECT_EQ(nombre->text(), QStringLiteral("O'HARA"));
    EXPECT_EQ(tipo->currentText(), QStringLiteral("DNI"));
    // A NULL column clears the field, replacing the text "algo".
    EXPECT_EQ(sinDef->text(), QString());
    // The stored double 1500.5 is shown with a decimal comma.
    EXPECT_EQ(importe->text(), QStringLiteral("1500,5"));
    EXPECT_TRUE(ph->isChecked());

    nombre->setText(QStringLiteral("GOMEZ"));
    tipo->setCurrentIndex(0);
    ph->setChecked(false);
    // With no group given, every widget with a data field is saved. The combo gives its item data
    // and the checkbox gives 0 or 1.
    QVariantMap saved = saveFrame(&form);
    EXPECT_EQ(saved.value(QStringLiteral("Com_ApellidoNombre")), QVariant(QStringLiteral("GOMEZ")));
    EXPECT_EQ(saved.value(QStringLiteral("Com_TipoDocume")).toInt(), 1);
    // The empty remito field is saved as null, not as an empty string.
    EXPECT_TRUE(saved.value(QStringLiteral("Com_NroRemito")).isNull());
    EXPECT_EQ(saved.value(QStringLiteral("Com_RegimenPH")).toInt(), 0);
    EXPECT_FALSE(saved.contains(QStringLiteral("Com_Codigo")));

    // Only the group asked for.
    EXPECT_FALSE(saveFrame(&form, QStringLiteral("dtaDatos")).contains(QStringLiteral("Com_NroRemito")));

    QVariantMap values;
    values.insert(QStringLiteral("com_apellidonombre"), QStringLiteral("LOPEZ"));
    // The lowercase key still reaches Com_ApellidoNombre, so field names are matched without
    // regard to case.
    loadFrame(&form, values);
    EXPECT_EQ(nombre->text(), QStringLiteral("LOPEZ"));
}

TEST_F(SmallForm, CheckRequiredNamesAndFocusesTheFirstEmptyField)
{
    applyMode(&form, 3);
    clearFrame(datos);
    // Only the first empty required field is reported, in one message, and focus moves to it.
    EXPECT_FALSE(checkRequired(datos));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Debe completar el campo Apellido y Nombre."));
    EXPECT_EQ(form.focusWidget(), nombre);

    // Text made only of spaces counts as empty.
    nombre->setText(QStringLiteral("  "));
    EXPECT_FALSE(checkRequired(datos));
    nombre->setText(QStringLiteral("PEREZ"));
    EXPECT_FALSE(checkRequired(datos));
    EXPECT_EQ(messages.back().text, QStringLiteral("Debe completar el campo Tipo de documento."));
    EXPECT_EQ(form.focusWidget(), tipo);

    tipo->setCurrentIndex(0);
    messages.clear();
    EXPECT_TRUE(checkRequired(datos)); // the hidden required field is not demanded
    EXPECT_TRUE(messages.empty());

    importe->clear();
    EXPECT_FALSE(checkRequired(operacion));
    // The message takes its field name from importe's "label" property, since importe has no buddy
    // label.
    EXPECT_EQ(messages.back().text, QStringLiteral("Debe completar el campo Importe total de la factura."));

    // REQ=NO before REQ=SI: optional.
    setTag(importe, QStringLiteral(";ENABLED=%1%3%;REQ=NO;;REQ=SI;"));
    EXPECT_TRUE(checkRequired(operacion));
}

TEST_F(SmallForm, ButtonsDispatchTheirActionCode)
{
    // The spy records the action code that each button press emits.
    QSignalSpy spy(botones, &ButtonColumn::action);
    // Mode 3 makes Aceptar and Cancelar visible and enabled so they can be clicked.
    applyMode(&form, 3);
    aceptar->click();
    cancelar->click();
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("O"));
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("C"));

    // The code is read from the tag at click time, so the retagged Cancelar emits "S".
    setTag(cancelar, QStringLiteral(";ACC=S;"));
    cancelar->click();
    EXPECT_EQ(spy.at(2).at(0).toString(), QStringLiteral("S"));

    // Return pressed on the button triggers it just as a click does.
    QTest::keyClick(aceptar, Qt::Key_Return);
    EXPECT_EQ(spy.at(3).at(0).toString(), QStringLiteral("O"));
    spy.clear();

    // trigger refuses a button that the current mode hides, and returns false.
    EXPECT_FALSE(botones->trigger(QStringLiteral("A"))); // hidden in mode 3
    EXPECT_TRUE(botones->trigger(QStringLiteral("O")));
    EXPECT_EQ(spy.count(), 1);
    // buttonFor finds a button by its action code, and button(0) is the first one added.
    EXPECT_EQ(botones->buttonFor(QStringLiteral("O")), aceptar);
    EXPECT_EQ(botones->button(0), agregar);

    EXPECT_EQ(aceptar->toolTip(), QStringLiteral("Aceptar"));
    EXPECT_EQ(salir->toolTip(), QStringLiteral("Salir de la pantalla"));
    // The caption does not show as text on the button, so it appears as an icon only.
    EXPECT_TRUE(aceptar->text().isEmpty() || aceptar->toolButtonStyle() == Qt::ToolButtonIconOnly);
    EXPECT_FALSE(aceptar->icon().isNull());

    // An unknown code such as XYZ gets no picture.
    QToolButton* raro = botones->addButton(QStringLiteral("&Raro"), QStringLiteral(";ACC=XYZ;"));
    EXPECT_TRUE(raro->icon().isNull());
}

TEST(Icons, EveryCodeOfTheSetHasItsOwnPicture)
{
    for (const char* c : {"A",        "Bus",      "M", "Bu", "B", "E", "I", "O",     "C",       "S",   "T",  "BUSCAR",
                          "IMPORTAR", "EXPORTAR", "R", "FG", "G", "F", "D", "TODOS", "NINGUNO", "POS", "ES", "TA"})
        EXPECT_FALSE(actionIcon(QString::fromLatin1(c)).isNull()) << c;
    // Codes are matched exactly: "buscar" in lowercase and "CAN" are unknown, though "BUSCAR" and
    // "C" are known.
    for (const char* unknown : {"", "X", "a", "buscar", "CAN"})
        EXPECT_TRUE(actionIcon(QString::fromLatin1(unknown)).isNull()) << unknown;
    const QImage a = actionIcon(QStringLiteral("A")).pixmap(32).toImage();
    const QImage m = actionIcon(QStringLiteral("M")).pixmap(32).toImage();
    // Different codes must draw different pictures, not a shared placeholder.
    EXPECT_NE(a, m);
    EXPECT_FALSE(iconoLista().isNull());
    EXPECT_FALSE(iconoAyuda().isNull());
    EXPECT_TRUE(iconoSvg(QStringLiteral("no-existe")).isNull());
}

TEST(ComboHelpers, FillAndFind)
{
    struct Caracter {
        int id;
        const char* descrip;
    };
    const Caracter caracteres[] = {{1, "Apoderado"}, {7, "Responsable"}};
    QComboBox combo;
    combo.addItem(QStringLiteral("viejo"));
    combo.setCurrentIndex(0);
    // fillCombo replaces the old items and leaves nothing selected.
    fillCombo(&combo, caracteres,
              [](const Caracter& c) { return std::pair<QString, QVariant>(QString::fromUtf8(c.descrip), qlonglong(c.id)); });
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Responsable"));
    EXPECT_EQ(findComboItem(&combo, 7), 1);
    // The lookup matches across types, so the string "7" finds the item whose data is qlonglong 7.
    // A null variant finds nothing.
    EXPECT_EQ(findComboItem(&combo, QStringLiteral("7")), 1);
    EXPECT_EQ(findComboItem(&combo, qlonglong(1)), 0);
    EXPECT_EQ(findComboItem(&combo, 2), -1);
    EXPECT_EQ(findComboItem(&combo, QVariant()), -1);
}

TEST(PlaceWindow, CentredAcrossAndAThirdDown)
{
    QWidget w;
    w.resize(300, 200);
    // With 2 and 3, the window is centred across and sits a third of the free height down. On a
    // 1920x1080 area at the origin that is (810, 293).
    placeWindow(&w, 2, 3);
    const QRect area = w.screen()->availableGeometry();
    EXPECT_EQ(w.pos(), QPoint(area.left() + (area.width() - 300) / 2, area.top() + (area.height() - 200) / 3));
}

// A screen's frame keeps the size it shows with: no resize border under it.
TEST(ScreenFrame, KeepsTheSizeItShowsWith)
{
    QDialog d;
    setScreenFrame(&d);
    auto* l = new QVBoxLayout(&d);
    l->addWidget(new QLineEdit(&d));
    // Before showing, the dialog can still be resized, since its minimum and maximum sizes differ.
    EXPECT_NE(d.minimumSize(), d.maximumSize());
    d.show();
    QApplication::processEvents();
    // Once shown, the minimum and maximum are both fixed to the size the dialog showed with.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_EQ(d.size(), d.minimumSize());
    // The title bar is kept, but there is no maximize button.
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

} // namespace
} // namespace velda
