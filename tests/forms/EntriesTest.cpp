/*
 * Tests the entry widgets by typing into them as a user does: ValidTextBox with its digit, decimal
 * and text modes, masks, ranges and key filters, CuitEdit with its prefix flags, DateEdit,
 * EmailEdit's check and checkRequired over tagged entries. EntryForm shows a real active window so
 * focus changes fire each entry's leave handling, and it records every message through msg's sink.
 * leaveTo moves the focus to a second field to trigger that handling, and a cancel button shows
 * that leaving toward a cancel action skips it. DocumentoForm adds a temporary database of
 * document types and checks how choosing a type shows, limits and binds the number or CUIT entry.
 */
#include "forms/ui/Entries.h"
#include "forms/General.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/MsgLib.h"
#include "store/Database.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velda {
namespace {

// Types text the way a keyboard does, accents included (QTest::keyClicks takes ASCII only).
void typeText(QWidget* w, const QString& text)
{
    // The key code is the upper-case character's code point while the event text keeps the
    // character as typed, so 'ñ' arrives as key Ñ with text "ñ".
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// A shown, active window holding the entry under test and a second field to
// move the focus to, with every message caught.
class EntryForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every message is recorded and answered true, so tests assert on messages instead of
        // dialogs blocking.
        msg::setSink([this](msg::Kind, const QString& text, const QString&) {
            messages << text;
            return true;
        });
        // The layout, otro and cancelar belong to form. otro is the neutral field focus moves to,
        // and cancelar's ";ACC=C;" tag marks it as a cancel action, so leaving an entry toward it
        // raises no refusal (see InvalidCuitRefusedOnLeavingButNotOnCancel).
        layout = new QVBoxLayout(&form);
        otro = new QLineEdit(&form);
        cancelar = new QPushButton(QStringLiteral("Cancelar"), &form);
        setTag(cancelar, QStringLiteral(";ACC=C;"));
        layout->addWidget(otro);
        layout->addWidget(cancelar);
    }
    void TearDown() override { msg::setSink({}); }

    template <typename W> W* add()
    {
        // Each added entry goes to the top of the layout, above otro and cancelar, and is owned by
        // form.
        auto* w = new W(&form);
        layout->insertWidget(0, w);
        return w;
    }
    void showForm()
    {
        form.show();
        // Focus events reach widgets only in the active window, so the tests wait until form is
        // really active.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void leaveTo(QWidget* w)
    {
        // Events are processed twice, so the FocusOut and whatever the entry's leave handling
        // queues in turn both run before the test checks focus or messages.
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    QWidget form;
    QVBoxLayout* layout;
    QLineEdit* otro;
    QPushButton* cancelar;
    QStringList messages;
};

TEST_F(EntryForm, DigitsWithZeroMask)
{
    auto* sucursal = add<ValidTextBox>();
    sucursal->setDataType(ValidTextBox::Digitos);
    sucursal->setMaxValue(9999);
    sucursal->setMask(QStringLiteral("0000"));
    showForm();
    focus(sucursal);
    // Letters, commas and dots are dropped: "1a2,3.45" keeps "1234", which fills the four-digit
    // mask.
    QTest::keyClicks(sucursal, QStringLiteral("1a2,3.45"));
    EXPECT_EQ(sucursal->QLineEdit::text(), QStringLiteral("1234"));
    sucursal->clear();
    QTest::keyClicks(sucursal, QStringLiteral("12"));
    leaveTo(otro);
    // On leaving, mask "0000" pads "12" to "0012", while value() and fieldValue() still give the
    // number 12.
    EXPECT_EQ(sucursal->QLineEdit::text(), QStringLiteral("0012"));
    EXPECT_EQ(sucursal->value(), std::optional<double>(12));
    EXPECT_EQ(sucursal->fieldValue(), QVariant(qlonglong(12)));
    EXPECT_EQ(sucursal->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    focus(sucursal);
    // Getting the focus back shows the bare "12" for editing, and typing after it continues the
    // number.
    EXPECT_EQ(sucursal->QLineEdit::text(), QStringLiteral("12"));
    QTest::keyClick(sucursal, Qt::Key_End);
    QTest::keyClicks(sucursal, QStringLiteral("34"));
    EXPECT_EQ(sucursal->QLineEdit::text(), QStringLiteral("1234"));
}

TEST_F(EntryForm, DecimalAmountIndependentOfTheLocale)
{
    const QLocale previous;
    // The default locale is switched to US English to show that the comma stays the decimal mark
    // and the dot the thousands mark whatever the locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto* importe = add<ValidTextBox>();
    importe->setDataType(ValidTextBox::Decimal);
    importe->setDecimals(1);
    importe->setMask(QStringLiteral("###,###,###,##0.0"));
    showForm();
    focus(importe);
    QTest::keyClicks(importe, QStringLiteral("1234,56"));
    // One decimal is allowed, so the "6" of "1234,56" is dropped, and a later "." or "," after the
    // decimal is ignored.
    EXPECT_EQ(importe->QLineEdit::text(), QStringLiteral("1234,5"));
    QTest::keyClicks(importe, QStringLiteral(".,"));
    EXPECT_EQ(importe->QLineEdit::text(), QStringLiteral("1234,5"));
    leaveTo(otro);
    // On leaving, the mask adds the thousands dot: "1234,5" becomes "1.234,5", i.e. 12345 tenths.
    EXPECT_EQ(importe->QLineEdit::text(), QStringLiteral("1.234,5"));
    EXPECT_EQ(importe->importe(), std::optional<Importe>(Importe::deDecimos(12345)));
    EXPECT_EQ(importe->fieldValue().toDouble(), 1234.5);
    focus(importe);
    EXPECT_EQ(importe->QLineEdit::text(), QStringLiteral("1234,5"));
    importe->setValue(0);
    leaveTo(otro);
    // A value of 0 still shows the mask's fixed part "0,0".
    EXPECT_EQ(importe->QLineEdit::text(), QStringLiteral("0,0"));
    QLocale::setDefault(previous);
}

TEST(ValidTextBoxMask, FormattedValues)
{
    struct Case {
        int type;
        const char* mask;
        double value;
        const char* text;
    };
    // '0' pads with zeros and '#' does not, so 0 with "#####" shows nothing. Decimals are rounded
    // to the mask's places, 1234567.25 becoming "1.234.567,3", and dashes in a mask place digits,
    // turning 30712345671 into "30-71234567-1".
    const std::vector<Case> cases = {
        {ValidTextBox::Digitos, "0000", 7, "0007"},
        {ValidTextBox::Digitos, "00000000", 12345, "00012345"},
        {ValidTextBox::Digitos, "#####", 123, "123"},
        {ValidTextBox::Digitos, "#####", 0, ""},
        {ValidTextBox::Digitos, "####", 2006, "2006"},
        {ValidTextBox::Digitos, "", 2006, "2006"},
        {ValidTextBox::Digitos, "##-########-#", 30712345671.0, "30-71234567-1"},
        {ValidTextBox::Decimal, "###,###,###,##0.0", 1234567.25, "1.234.567,3"},
        {ValidTextBox::Decimal, "###,###,###,##0.0", 0, "0,0"},
        {ValidTextBox::Decimal, "#,###,###,##0.00", 1500.5, "1.500,50"},
        {ValidTextBox::Decimal, "", 2.5, "2,5"},
    };
    for (const auto& c : cases) {
        ValidTextBox box;
        box.setDataType(c.type);
        // With no mask a decimal entry takes its places from setDecimals, giving 2.5 as "2,5".
        if (c.type == ValidTextBox::Decimal && QString::fromLatin1(c.mask).isEmpty())
            box.setDecimals(1);
        box.setMask(QString::fromLatin1(c.mask));
        EXPECT_EQ(box.formatted(c.value), QString::fromUtf8(c.text)) << c.mask << " " << c.value;
        // setValue must show the same text that formatted returns.
        box.setValue(c.value);
        EXPECT_EQ(box.QLineEdit::text(), QString::fromUtf8(c.text));
    }
}

TEST_F(EntryForm, NameFieldKeysUpperCasedAndFiltered)
{
    auto* nombre = add<ValidTextBox>();
    nombre->setMaxLength(8);
    nombre->setKeyFilter(filtroNombre);
    showForm();
    focus(nombre);
    // Lower-case letters are upper-cased, "*?!" are filtered out and the dots kept; the result
    // "PEÑAS.A." just fills the eight allowed characters.
    typeText(nombre, QStringLiteral("peña*?!s.a."));
    EXPECT_EQ(nombre->QLineEdit::text(), QStringLiteral("PEÑAS.A."));
    EXPECT_EQ(nombre->fieldValue(), QVariant(QStringLiteral("PEÑAS.A.")));
    nombre->clear();
    // An empty name gives a null field value, not an empty string.
    EXPECT_TRUE(nombre->fieldValue().isNull());
}

TEST_F(EntryForm, YearBoxWithTheNumericKeyFilterAndRange)
{
    auto* anio = add<ValidTextBox>();
    anio->setDataType(ValidTextBox::Digitos);
    anio->setMaxLength(4);
    anio->setMinValue(2005);
    anio->setMaxValue(2500);
    anio->setMask(QStringLiteral("####"));
    anio->setTeclaNumerica(4, 0);
    showForm();
    focus(anio);
    // "2a0,067" keeps only digits and stops at four, giving "2006" with the 7 refused.
    QTest::keyClicks(anio, QStringLiteral("2a0,067"));
    EXPECT_EQ(anio->QLineEdit::text(), QStringLiteral("2006"));
    anio->setCursorPosition(2);
    // Backspace with the caret at 2 removes the first "0", leaving "206".
    QTest::keyClick(anio, Qt::Key_Backspace);
    EXPECT_EQ(anio->QLineEdit::text(), QStringLiteral("206"));
    anio->selectAll();
    QTest::keyClick(anio, Qt::Key_Backspace);
    // Selecting all and pressing Backspace leaves the text as it was.
    EXPECT_EQ(anio->QLineEdit::text(), QStringLiteral("206"));
    anio->selectAll();
    QTest::keyClicks(anio, QStringLiteral("2004"));
    EXPECT_EQ(anio->QLineEdit::text(), QStringLiteral("2004"));
    // 2004 fits the box but is below the minimum 2005, so the range check and validar both fail,
    // validar showing one message that names the range.
    EXPECT_FALSE(anio->dentroDeRango());
    EXPECT_FALSE(anio->validar());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("El valor debe estar entre 2005 y 2500."));
    anio->selectAll();
    QTest::keyClicks(anio, QStringLiteral("2006"));
    EXPECT_TRUE(anio->validar());
}

TEST_F(EntryForm, CuitTypedShownAndReturnedInItsForm)
{
    auto* cuit = add<CuitEdit>();
    showForm();
    EXPECT_EQ(cuit->text(), QString());
    focus(cuit);
    // Typing starts at the first mask place; the eleven digits are shown and returned with the
    // dashes, 13 characters in all.
    cuit->setCursorPosition(0);
    QTest::keyClicks(cuit, QStringLiteral("30712345671"));
    EXPECT_EQ(cuit->displayText(), QStringLiteral("30-71234567-1"));
    EXPECT_EQ(cuit->text(), QStringLiteral("30-71234567-1"));
    EXPECT_EQ(cuit->text().size(), 13);
    leaveTo(otro);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(cuit->fieldValue(), QVariant(QStringLiteral("30-71234567-1")));
}

TEST_F(EntryForm, InvalidCuitRefusedOnLeavingButNotOnCancel)
{
    auto* cuit = add<CuitEdit>();
    showForm();
    focus(cuit);
    cuit->setCursorPosition(0);
    // "30712345672" differs from the valid "30712345671" only in its last digit, and the entry
    // holds no text or value for it.
    QTest::keyClicks(cuit, QStringLiteral("30712345672"));
    EXPECT_EQ(cuit->text(), QString());
    EXPECT_FALSE(cuit->hasValue());
    leaveTo(otro);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("El número de documento ingresado es incorrecto."));
    // Leaving toward otro is refused with one message, and the focus returns to the CUIT entry.
    EXPECT_EQ(QApplication::focusWidget(), cuit);

    messages.clear();
    // Leaving toward the cancel button raises no message, yet validar still fails and reports the
    // same refusal.
    leaveTo(cancelar);
    EXPECT_TRUE(messages.isEmpty());

    EXPECT_FALSE(cuit->validar());
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(EntryForm, CheckRequiredRefusesAWrongCuitWithItsOwnText)
{
    auto* cuit = add<CuitEdit>();
    auto* fecha = add<DateEdit>();
    // Both entries are tagged with field data; only the CUIT is required, while the date is
    // optional.
    setTag(cuit, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;REQ=SI;"));
    setTag(fecha, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=NO;"));
    cuit->setText(QStringLiteral("30712345672"));
    EXPECT_EQ(cuit->digits(), QStringLiteral("30712345672"));
    // The wrong CUIT's digits are kept, so checkRequired refuses it with the CUIT's own message
    // instead of a missing-value one, and gives it the focus.
    EXPECT_FALSE(checkRequired(&form));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("El número de documento ingresado es incorrecto."));
    EXPECT_EQ(form.focusWidget(), cuit);

    cuit->setText(QStringLiteral("30712345671"));
    // An optional date still has to be a real date when filled; empty, it passes.
    fecha->setText(QStringLiteral("30/02/2006")); // optional, but not a date
    EXPECT_FALSE(checkRequired(&form));
    EXPECT_EQ(messages.back(), QStringLiteral("La fecha ingresada no es válida."));
    fecha->clear();
    EXPECT_TRUE(checkRequired(&form));
}

TEST(CuitEditFlags, PrefixesAdmittedByEachFlag)
{
    struct Case {
        bool extPF, extPJ, nacPF, nacPJ;
        const char* cuit;
        bool accepted;
    };
    // Each case sets the four flags in the order extPF, extPJ, nacPF, nacPJ. With all flags off,
    // both "20…" and "30…" are accepted; with all on, a wrong check digit or a "21…" number is
    // still refused. A refused number leaves the entry's text empty.
    const std::vector<Case> cases = {
        {false, false, true, false, "20123456786", true},  {false, false, true, false, "27123456780", true},
        {false, false, true, false, "30712345671", false}, {false, false, false, true, "30712345671", true},
        {false, false, false, true, "33123456780", true},  {false, false, false, true, "23123456785", false},
        {true, false, false, false, "24123456781", true},  {true, false, false, false, "34123456787", false},
        {false, true, false, false, "34123456787", true},  {false, true, false, false, "20123456786", false},
        {false, false, false, false, "20123456786", true}, {false, false, false, false, "30712345671", true},
        {true, true, true, true, "30712345672", false},    {true, true, true, true, "21123456782", false},
    };
    for (const auto& c : cases) {
        CuitEdit e;
        e.setFlags(c.extPF, c.extPJ, c.nacPF, c.nacPJ);
        e.setText(QString::fromLatin1(c.cuit));
        EXPECT_EQ(e.aceptado(QString::fromLatin1(c.cuit)), c.accepted) << c.cuit;
        EXPECT_EQ(e.text().isEmpty(), !c.accepted) << c.cuit;
    }
    CuitEdit e;
    // An already dashed number is accepted as it is, while "123" is too short and leaves no
    // digits.
    e.setText(QStringLiteral("30-71234567-1"));
    EXPECT_EQ(e.text(), QStringLiteral("30-71234567-1"));
    e.setText(QStringLiteral("123"));
    EXPECT_EQ(e.digits(), QString());
    // nacPJ is also reachable as a Qt property.
    e.setProperty("nacPJ", true);
    EXPECT_TRUE(e.nacPJ());
}

TEST_F(EntryForm, DateTypedIntoTheMask)
{
    auto* fecha = add<DateEdit>();
    fecha->setMinimumDate(QDate(1900, 1, 1));
    showForm();
    EXPECT_EQ(fecha->text(), QString());
    EXPECT_FALSE(fecha->date().isValid());
    focus(fecha);
    fecha->setCursorPosition(0);
    // The eight digits fill the "dd/MM/yyyy" mask, so "02052006" shows as "02/05/2006", i.e. 2 May
    // 2006.
    QTest::keyClicks(fecha, QStringLiteral("02052006"));
    EXPECT_EQ(fecha->text(), QStringLiteral("02/05/2006"));
    EXPECT_EQ(fecha->date(), QDate(2006, 5, 2));
    leaveTo(otro);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(fecha->fieldValue(), QVariant(QDate(2006, 5, 2)));

    fecha->clear();
    focus(fecha);
    fecha->setCursorPosition(0);
    // A partial "0205" is neither a valid date nor a value.
    QTest::keyClicks(fecha, QStringLiteral("0205"));
    EXPECT_FALSE(fecha->date().isValid());
    EXPECT_FALSE(fecha->hasValue());
}

// However a masked entry gets the focus, the first key typed lands in its first
// blank place; a full entry is selected so the keys replace it.
TEST_F(EntryForm, MaskedEntriesTakeTheFirstKeyHoweverFocused)
{
    auto* fecha = add<DateEdit>();
    auto* cuit = add<CuitEdit>();
    showForm();
    struct Case {
        const char* reason;
        Qt::FocusReason value;
    };
    const Case reasons[] = {{"program", Qt::OtherFocusReason},
                            {"tab", Qt::TabFocusReason},
                            {"backtab", Qt::BacktabFocusReason},
                            {"shortcut", Qt::ShortcutFocusReason}};
    struct Typing {
        const char* start; // what the entry holds before
        const char* keys;
        QDate date;
    };
    // Three starting contents for each focus reason: empty, partly typed "0205" (which "2006"
    // completes), and a full date (which the eight new digits replace).
    const Typing dates[] = {
        {"", "02052006", QDate(2006, 5, 2)}, {"0205", "2006", QDate(2006, 5, 2)}, {"01/01/2006", "03032007", QDate(2007, 3, 3)}};
    for (const Case& r : reasons) {
        for (const Typing& t : dates) {
            leaveTo(otro);
            fecha->setText(QString::fromLatin1(t.start));
            fecha->setFocus(r.value);
            QTest::keyClicks(fecha, QString::fromLatin1(t.keys));
            EXPECT_EQ(fecha->date(), t.date) << r.reason << " from '" << t.start << "': " << fecha->displayText().toStdString();
        }
        leaveTo(otro);
        // The CUIT entry is cleared before each focus reason, then all eleven digits are typed.
        cuit->clear();
        cuit->setFocus(r.value);
        QTest::keyClicks(cuit, QStringLiteral("30712345671"));
        EXPECT_EQ(cuit->text(), QStringLiteral("30-71234567-1")) << r.reason;
        leaveTo(otro);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();

    // A click past the typed part puts the caret back at the first blank place.
    fecha->clear();
    leaveTo(otro);
    // The click lands 3 pixels from the right edge, well past the typed part of the empty mask.
    QTest::mouseClick(fecha, Qt::LeftButton, {}, QPoint(fecha->width() - 3, fecha->height() / 2));
    QTest::keyClicks(fecha, QStringLiteral("02052006"));
    EXPECT_EQ(fecha->date(), QDate(2006, 5, 2));
}

// Clicks on the character at `pos` of what the entry shows, as a user points at it.
void clickAt(QLineEdit* e, int pos)
{
    const QFontMetrics fm = e->fontMetrics();
    const QString shown = e->displayText();
    // The text margin is 2 pixels plus the frame width when the entry has a frame.
    const int margin = 2 + (e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0);
    const QRect r = e->contentsRect().adjusted(margin, 0, -margin, 0);
    // A right-aligned entry draws its text ending at the right margin, so it starts the full
    // text's width before that margin; otherwise it starts at the left margin.
    const int start = (e->alignment() & Qt::AlignRight) ? r.right() - fm.horizontalAdvance(shown) : r.left();
    // The click hits the middle of character pos: the width of the text before it plus half the
    // width of that character.
    const int x = start + fm.horizontalAdvance(shown.left(pos)) + fm.horizontalAdvance(shown.mid(pos, 1)) / 2;
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(x, e->height() / 2));
}

ValidTextBox* amountEntry(ValidTextBox* e)
{
    // Gives the entry the one-decimal amount setup used by the amount tests.
    e->setDataType(ValidTextBox::Decimal);
    e->setDecimals(1);
    e->setMask(QStringLiteral("###,###,###,##0.0"));
    return e;
}

// A click that brings the focus into a filled masked entry selects it all, so
// the keys replace it (typing over its middle could make another valid CUIT or
// date); Tab does the same; a further click places the caret.
TEST_F(EntryForm, FilledMaskedEntriesReplacedWhenReachedByClickOrTab)
{
    auto* cuit = add<CuitEdit>();
    auto* fecha = add<DateEdit>();
    auto* importe = amountEntry(add<ValidTextBox>());
    showForm();
    struct Case {
        const char* name;
        QLineEdit* entry;
        QWidget* before; // the widget Tab leaves to reach it
        std::function<void()> fill;
        int middle;
        const char* keys;
        std::function<QString()> read;
        const char* expected;
    };
    // Each case is filled, reached by a click at its middle position or by Tab from the entry
    // before it, then typed over. The amount case reads back in tenths, -1 meaning no amount, so
    // "987,6" must give 9876.
    const Case cases[] = {
        {"cuit", cuit, cancelar, [&] { cuit->setText(QStringLiteral("30709123455")); }, 9, "30711111111", [&] { return cuit->text(); },
         "30-71111111-1"},
        {"fecha", fecha, cuit, [&] { fecha->setDate(QDate(2006, 6, 15)); }, 4, "20062006", [&] { return fecha->text(); }, "20/06/2006"},
        {"importe", importe, fecha, [&] { importe->setImporte(Importe::deDecimos(12345)); }, 2, "987,6",
         [&] { return QString::number(importe->importe().value_or(Importe::deDecimos(-1)).decimos()); }, "9876"},
    };
    for (const Case& c : cases) {
        for (bool byTab : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byTab ? " by Tab" : " by click"));
            leaveTo(otro);
            c.fill();
            if (byTab) {
                focus(c.before);
                QTest::keyClick(c.before, Qt::Key_Tab);
            } else {
                clickAt(c.entry, c.middle);
            }
            ASSERT_TRUE(c.entry->hasFocus());
            // Reaching a filled entry must select the whole text, so the keys replace it instead
            // of mixing with the old value.
            EXPECT_EQ(c.entry->selectedText(), c.entry->text());
            QTest::keyClicks(c.entry, QString::fromLatin1(c.keys));
            EXPECT_EQ(c.read(), QString::fromLatin1(c.expected)) << c.entry->displayText().toStdString();
        }
        // Once in the entry, a click places the caret where it points.
        c.entry->setCursorPosition(c.middle);
        // The target point is the caret's rectangle at position middle, moved 1 pixel right; the
        // caret is then sent to the end, so only the click can bring it back.
        const QPoint there = c.entry->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(1, 0);
        c.entry->end(false);
        QTest::mouseClick(c.entry, Qt::LeftButton, {}, there);
        EXPECT_FALSE(c.entry->hasSelectedText()) << c.name;
        // The click must leave no selection and put the caret within one place of middle.
        EXPECT_NEAR(c.entry->cursorPosition(), c.middle, 1) << c.name;
    }
    leaveTo(otro);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

// A new sale's amount shows 0,0: wherever a click puts the caret, the number
// typed is the amount, never that number with the zero's digits around it.
TEST_F(EntryForm, ZeroAmountGivesWayToTheNumberTyped)
{
    auto* importe = amountEntry(add<ValidTextBox>());
    showForm();
    for (int pos : {0, 1, 2, 3}) {
        SCOPED_TRACE(pos);
        leaveTo(otro);
        // The default 0 shows as "0,0"; positions 0 to 3 of that text are each clicked in turn.
        importe->applyDefault(QStringLiteral("0"));
        EXPECT_EQ(importe->text(), QStringLiteral("0,0"));
        clickAt(importe, pos);
        QTest::keyClicks(importe, QStringLiteral("1234,5"));
        // Wherever the click put the caret, "1234,5" becomes exactly 12345 tenths.
        EXPECT_EQ(importe->importe(), std::optional<Importe>(Importe::deDecimos(12345))) << importe->text().toStdString();
        // Already in the entry, a further click only places the caret: the zero still gives way.
        importe->setImporte(Importe{});
        clickAt(importe, pos);
        EXPECT_FALSE(importe->hasSelectedText());
        QTest::keyClicks(importe, QStringLiteral("1234,5"));
        EXPECT_EQ(importe->importe(), std::optional<Importe>(Importe::deDecimos(12345))) << importe->text().toStdString();
    }
    // A zero the user typed is a number like any other.
    leaveTo(otro);
    importe->applyDefault(QStringLiteral("0"));
    focus(importe);
    // A zero typed by the user is not a placeholder: "0,5" gives 5 tenths and shows as "0,5" after
    // leaving.
    QTest::keyClicks(importe, QStringLiteral("0,5"));
    EXPECT_EQ(importe->importe(), std::optional<Importe>(Importe::deDecimos(5)));
    leaveTo(otro);
    EXPECT_EQ(importe->text(), QStringLiteral("0,5"));
}

// A Partido holding its placeholder zeros: a click anywhere, then the digits.
TEST_F(EntryForm, PlaceholderZerosGiveWayToTheFirstDigit)
{
    auto* partido = add<ValidTextBox>();
    partido->setDataType(ValidTextBox::Digitos);
    partido->setMaxLength(3);
    showForm();
    // Clicks at 2 and 20 pixels from the left and 3 from the right edge; from each, "102" must
    // replace the placeholder zeros.
    for (int x : {2, 20, -3}) {
        partido->setText(QStringLiteral("000"));
        leaveTo(otro);
        EXPECT_EQ(partido->text(), QStringLiteral("000")); // shown as typed, not as the number 0
        QTest::mouseClick(partido, Qt::LeftButton, {}, QPoint(x < 0 ? partido->width() + x : x, partido->height() / 2));
        QTest::keyClicks(partido, QStringLiteral("102"));
        EXPECT_EQ(partido->text(), QStringLiteral("102")) << x;
    }
    partido->setText(QStringLiteral("102"));
    leaveTo(otro);
    // Even focus given by the program, with a real number "102" in the box, lets the first key
    // replace the content, leaving "7".
    partido->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(partido, QStringLiteral("7"));
    EXPECT_EQ(partido->text(), QStringLiteral("7"));
}

TEST_F(EntryForm, DateBeforeTheMinimumRefused)
{
    auto* fecha = add<DateEdit>();
    fecha->setMinimumDate(QDate(1900, 1, 1));
    showForm();
    focus(fecha);
    fecha->setCursorPosition(0);
    // 31 December 1899 is one day before the minimum, so leaving is refused with one message and
    // the focus stays in the date.
    QTest::keyClicks(fecha, QStringLiteral("31121899"));
    leaveTo(otro);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("La fecha ingresada no alcanza el mínimo permitido"));
    EXPECT_EQ(QApplication::focusWidget(), fecha);

    // 31 February is not a date, so validar fails with the invalid-date message.
    fecha->setText(QStringLiteral("31/02/2006"));
    EXPECT_FALSE(fecha->validar());
    EXPECT_EQ(messages.back(), QStringLiteral("La fecha ingresada no es válida."));
    // A date-time field value shows only its date part and passes validation.
    fecha->setFieldValue(QDateTime(QDate(2006, 1, 1), QTime(0, 0)));
    EXPECT_TRUE(fecha->validar());
    EXPECT_EQ(fecha->text(), QStringLiteral("01/01/2006"));
}

TEST(EmailEdit, LightCheck)
{
    struct Case {
        const char* address;
        bool valid;
    };
    // An empty address counts as valid and surrounding spaces are tolerated. An address needs one
    // '@' with text before it, no space inside, and a domain containing a dot that is neither its
    // first nor its last character.
    const std::vector<Case> cases = {
        {"", true},
        {"firmante@empresa.com.ar", true},
        {" a@b.ar ", true},
        {"a.b-c@d.e.f", true},
        {"sin-arroba", false},
        {"a@b", false},
        {"a@@b.ar", false},
        {"a b@c.ar", false},
        {"@b.ar", false},
        {"a@.ar", false},
        {"a@b.", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmailEdit::esValido(QString::fromUtf8(c.address)), c.valid) << c.address;
}

// The pair of number entries of a detail screen over a small document type table.
class DocumentoForm : public EntryForm {
protected:
    void SetUp() override
    {
        EntryForm::SetUp();
        // The database lives in the temporary directory, so each test starts from fresh tables.
        db.open(QDir(dir.path()).filePath(QStringLiteral("s.db")), OpenOptions{false, false, true, {}});
        db.execute(QStringLiteral("CREATE TABLE TipoDocumento (IdTipoDoc INTEGER PRIMARY KEY, descrip TEXT, controlCUIT INTEGER, "
                                  "idTipoClaveDoc INTEGER, extPF INTEGER, extPJ INTEGER, nacPF INTEGER, nacPJ INTEGER, "
                                  "soloNumeros INTEGER, largoMaximo INTEGER, mascara TEXT)"));
        // Flags are stored as -1 for true and 0 for false: CUIL's row -1, 0, -1, 0 becomes extPF
        // and nacPF on, extPJ and nacPJ off. DNI allows 8 characters here and 6 in the signer
        // table; Pasaporte's soloNumeros 0 makes it text.
        db.execute(QStringLiteral("INSERT INTO TipoDocumento VALUES (1, 'CUIT', -1, 1, -1, -1, -1, -1, -1, 13, '##-########-#'), "
                                  "(2, 'CUIL', -1, 1, -1, 0, -1, 0, -1, 13, '##-########-#'), (4, 'DNI', 0, 1, 0, 0, -1, 0, -1, 8, ''), "
                                  "(7, 'Pasaporte', 0, 2, -1, 0, -1, 0, 0, 9, '')"));
        db.execute(QStringLiteral(
            "CREATE TABLE DocumentoFirmante (idTipoDoc INTEGER PRIMARY KEY, descrip TEXT, controlCUIT INTEGER, "
            "extPF INTEGER, extPJ INTEGER, nacPF INTEGER, nacPJ INTEGER, soloNumeros INTEGER, largoMaximo INTEGER, mascara TEXT)"));
        db.execute(QStringLiteral("INSERT INTO DocumentoFirmante VALUES (4, 'DNI', 0, 0, 0, -1, 0, -1, 6, '')"));
        tipos = add<QComboBox>();
        lista = loadDocumentTypes(db, TablaDocumentos::Registros);
        llenoTiposDocumento(tipos, lista);
        etiqueta = new QLabel(QStringLiteral("Número :"), &form);
        // The number caption goes at layout index 1, and the two entries added next go to the top.
        layout->insertWidget(1, etiqueta);
        numero = add<ValidTextBox>();
        cuit = add<CuitEdit>();
    }
    std::optional<DocumentType> elegir(const char* descrip)
    {
        // Picks the combo item with that text, then configuroDocumento shows, limits and binds the
        // entry that fits that type to field Com_CUIT, returning the chosen type or nothing.
        tipos->setCurrentIndex(tipos->findText(QString::fromUtf8(descrip)));
        return configuroDocumento(tipos, lista, numero, cuit, etiqueta, QStringLiteral("Com_CUIT"));
    }

    QTemporaryDir dir;
    Database db;
    QComboBox* tipos;
    std::vector<DocumentType> lista; // the list's items
    QLabel* etiqueta;
    ValidTextBox* numero;
    CuitEdit* cuit;
};

TEST_F(DocumentoForm, NoTypeShowsNeither)
{
    numero->setText(QStringLiteral("123"));
    // With no type chosen both entries are hidden, disabled and unbound, and the text typed
    // earlier is cleared.
    const auto t = elegir("");
    EXPECT_FALSE(t.has_value());
    EXPECT_FALSE(numero->isVisibleTo(&form));
    EXPECT_FALSE(cuit->isVisibleTo(&form));
    EXPECT_FALSE(numero->isEnabled());
    EXPECT_FALSE(cuit->isEnabled());
    EXPECT_EQ(fieldOf(numero), QString());
    EXPECT_EQ(fieldOf(cuit), QString());
    EXPECT_EQ(numero->QLineEdit::text(), QString());
}

TEST_F(DocumentoForm, CuitTypeShowsOnlyTheCuitEntryWithItsFlags)
{
    // CUIL checks the number as a CUIT and takes its flags from the table row; the caption's buddy
    // moves to the CUIT entry.
    const auto t = elegir("CUIL");
    ASSERT_TRUE(t.has_value());
    EXPECT_TRUE(t->controlCUIT);
    EXPECT_TRUE(cuit->isVisibleTo(&form));
    EXPECT_TRUE(cuit->isEnabled());
    EXPECT_FALSE(numero->isVisibleTo(&form));
    EXPECT_EQ(fieldOf(cuit), QStringLiteral("Com_CUIT"));
    EXPECT_EQ(fieldOf(numero), QString());
    EXPECT_TRUE(cuit->extPF());
    EXPECT_FALSE(cuit->extPJ());
    EXPECT_TRUE(cuit->nacPF());
    EXPECT_FALSE(cuit->nacPJ());
    EXPECT_EQ(etiqueta->buddy(), cuit);
    cuit->setText(QStringLiteral("30712345671"));
    // nacPJ is off for CUIL, so the company number "30…" is refused and a "20…" one accepted.
    EXPECT_EQ(cuit->text(), QString()); // a company's CUIT is not a CUIL
    cuit->setText(QStringLiteral("20123456786"));
    EXPECT_EQ(cuit->text(), QStringLiteral("20-12345678-6"));
}

TEST_F(DocumentoForm, NumberTypeLimitsTheEntryAndChangingTypeEmptiesIt)
{
    const auto t = elegir("DNI");
    ASSERT_TRUE(t.has_value());
    EXPECT_FALSE(t->controlCUIT);
    EXPECT_TRUE(numero->isVisibleTo(&form));
    EXPECT_FALSE(cuit->isVisibleTo(&form));
    EXPECT_EQ(numero->dataType(), int(ValidTextBox::Digitos));
    EXPECT_EQ(numero->maxLength(), 8);
    // Eight digits allowed means a maximum value of 99999999, and "12a3456789" keeps its first
    // eight digits.
    EXPECT_EQ(numero->maxValue(), std::optional<double>(99999999));
    EXPECT_EQ(fieldOf(numero), QStringLiteral("Com_CUIT"));
    EXPECT_EQ(etiqueta->buddy(), numero);
    showForm();
    focus(numero);
    QTest::keyClicks(numero, QStringLiteral("12a3456789"));
    EXPECT_EQ(numero->QLineEdit::text(), QStringLiteral("12345678"));

    const auto p = elegir("Pasaporte");
    ASSERT_TRUE(p.has_value());
    // Changing the type empties the entry; Pasaporte then takes up to nine characters of any kind,
    // and saveFrame reports them under Com_CUIT.
    EXPECT_EQ(numero->QLineEdit::text(), QString());
    EXPECT_EQ(numero->dataType(), int(ValidTextBox::Texto));
    EXPECT_EQ(numero->maxLength(), 9);
    focus(numero);
    QTest::keyClicks(numero, QStringLiteral("AB1234567890"));
    EXPECT_EQ(numero->QLineEdit::text(), QStringLiteral("AB1234567"));
    EXPECT_EQ(saveFrame(&form).value(QStringLiteral("Com_CUIT")), QVariant(QStringLiteral("AB1234567")));

    // Reloading from the signer table replaces the list, and the same "DNI" is now limited to 6
    // characters.
    lista = loadDocumentTypes(db, TablaDocumentos::Firmante);
    llenoTiposDocumento(tipos, lista);
    const auto f = elegir("DNI");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(numero->maxLength(), 6);
}

} // namespace
} // namespace velda
