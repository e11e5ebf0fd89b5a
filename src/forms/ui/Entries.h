#pragma once

#include "FormLib.h"
#include "forms/Formats.h"
#include "forms/Importe.h"
#include "forms/TiposDocumento.h"
#include "forms/Validacion.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QValidator;

namespace velda {

// A click that brings the focus into a filled masked entry readies it for
// typing (all selected, or the caret at the first blank place), so the keys
// never land over the middle of a CUIT or a date; the pointer trembling while
// that click is held changes nothing. A further click places the caret as usual.
class ClicDeEntrada {
public:
    void foco(const QFocusEvent* e);
    // After the entry handled the press; `listo` readies it.
    void presion(const QMouseEvent* e, const std::function<void()>& listo);
    // True for a move of the focusing click that the entry must not see.
    bool ignoro(const QMouseEvent* e) const;
    void suelta() { entrando_ = false; }

private:
    bool entrando_ = false;
    bool presionado_ = false;
    QPointF desde_;
};

// A line entry that tells the click giving it the focus apart from the clicks
// after it. Its own press and focus suit a typed mask: back to the first blank,
// the next key typing over it.
class LineEntry : public QLineEdit, public FieldWidget {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    // Says why the typed value is refused and takes the focus back; a wrong
    // document or date (an error) is selected, to be typed again whole.
    // False, for validar().
    bool rehuso(const QString& mensaje, bool error);

    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    ClicDeEntrada clic_;
};

// Text or number entry. Numbers use the
// Argentine forms whatever the machine's locale; typing is filtered; the mask
// formats the shown text when the entry is left or given a value.
class ValidTextBox : public LineEntry {
    Q_OBJECT
public:
    enum DataType { Texto = 1, Digitos = 2, Decimal = 3 };

    explicit ValidTextBox(QWidget* parent = nullptr);

    void setDataType(int type); // 1 any text, 2 digits only, 3 decimal number; numbers right-aligned
    int dataType() const { return type_; }
    void setMaxLength(int length); // characters (digits for numbers); 0 = no limit
    int maxLength() const { return maxLength_; }
    void setMaxValue(std::optional<double> value);
    void setMinValue(std::optional<double> value);
    std::optional<double> maxValue() const { return max_; }
    std::optional<double> minValue() const { return min_; }
    void setDecimals(int decimals); // decimal digits a type 3 entry takes
    int decimals() const { return decimals_; }
    // Said when a key or a paste would bring more decimals than the entry takes
    // (the input is refused either way).
    void setMensajeDecimales(const QString& mensaje);
    // "0000" (zero-filled), "#####", "###,###,###,##0.0" (grouping, decimals),
    // or a template such as "##-########-#"; empty = shown as typed.
    void setMask(const QString& mask);
    const QString& mask() const { return mask_; }
    // Per-key filter of text entries (filtroNombre): returns the key to insert or 0 to drop it.
    void setKeyFilter(std::function<int(int)> filter);
    void setUpperCase(bool upper); // keys turned to upper case before the filter
    // The year-box filter of the declaration list: every key through teclaNumerica.
    void setTeclaNumerica(int maxInt, int maxDec);

    // The number shown (nullopt when empty or not a number) and the same as an exact amount.
    std::optional<double> value() const;
    std::optional<Importe> importe() const;
    // Shows the number through the mask; nullopt empties the entry.
    void setValue(std::optional<double> value);
    // Shows an amount with the entry's decimals.
    void setImporte(std::optional<Importe> value);
    // Re-shows the current text through the mask.
    void reformat();
    // The text the mask gives for a value (for lists and tests).
    QString formatted(double value) const;
    // Integer digits a type 3 entry takes: the mask's, else maxLength, else 15.
    int maxIntegerDigits() const;

    // Within minValue..maxValue (an empty entry passes).
    bool dentroDeRango() const;
    // dentroDeRango, else a message naming the range and the focus back here.
    bool validar();

    // Type 1 and 2 their text (type 2 with a numeric mask its whole number), type 3
    // the number; Null when empty.
    QVariant fieldValue() const override;
    void setFieldValue(const QVariant& v) override;
    void applyDefault(const QString& def) override;
    bool hasValue() const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void updateValidator();
    QString editForm(const QString& shown) const;
    void shown(const QString& text); // the program's text: a zero in a number entry is a placeholder

    int type_ = Texto;
    int maxLength_ = 0;
    std::optional<double> max_;
    std::optional<double> min_;
    int decimals_ = 0;
    QString mensajeDecimales_;
    QString mask_;
    std::function<int(int)> filter_;
    bool upper_ = false;
    int teclaInt_ = -1;
    int teclaDec_ = 0;
    QValidator* numberValidator_ = nullptr; // kept across type changes
    bool placeholder_ = false;              // the zero shown was put there, not typed
};
using NumberEdit = ValidTextBox;

// CUIT entry shown as 99-99999999-9.
// Accepted prefixes by flag: nacPF and extPF persons 20, 23, 24, 27; nacPJ and
// extPJ companies 30, 33, 34 (a foreigner's CUIT carries the same prefixes);
// with no flag set every prefix passes. A CUIT that fails validarCuit or the
// flags is refused on leaving the entry and by validar() with errorText().
class CuitEdit : public LineEntry {
    Q_OBJECT
    Q_PROPERTY(bool extPF READ extPF WRITE setExtPF)
    Q_PROPERTY(bool extPJ READ extPJ WRITE setExtPJ)
    Q_PROPERTY(bool nacPF READ nacPF WRITE setNacPF)
    Q_PROPERTY(bool nacPJ READ nacPJ WRITE setNacPJ)
public:
    explicit CuitEdit(QWidget* parent = nullptr);

    // "30-71234567-1" when the entry holds an accepted CUIT, else empty.
    QString text() const;
    // What is typed, digits only (may be incomplete or wrong).
    QString digits() const;
    // Takes "30712345671" or "30-71234567-1"; anything else empties it.
    void setText(const QString& cuit);
    void clear();

    bool extPF() const { return extPF_; }
    bool extPJ() const { return extPJ_; }
    bool nacPF() const { return nacPF_; }
    bool nacPJ() const { return nacPJ_; }
    void setExtPF(bool on) { extPF_ = on; }
    void setExtPJ(bool on) { extPJ_ = on; }
    void setNacPF(bool on) { nacPF_ = on; }
    void setNacPJ(bool on) { nacPJ_ = on; }
    void setFlags(bool extPF, bool extPJ, bool nacPF, bool nacPJ);

    // True for an accepted CUIT of 11 digits under the flags.
    bool aceptado(const QString& digits) const;
    // Empty or accepted; else the error message and the focus back here.
    bool validar();
    bool entradaValida() override { return validar(); }
    void setErrorText(const QString& text) { errorText_ = text; }
    const QString& errorText() const { return errorText_; }
    // A widget the user may move to without the entry being checked on the way
    // (the document type box, to choose another type for a wrong number).
    void setCompanion(QWidget* w) { companion_ = w; }

    QVariant fieldValue() const override;
    void setFieldValue(const QVariant& v) override;
    void applyDefault(const QString& def) override;
    bool hasValue() const override;

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool extPF_ = false, extPJ_ = false, nacPF_ = false, nacPJ_ = false;
    QPointer<QWidget> companion_;
    QString errorText_ = kDocumentoIncorrecto;
};

// Date entry dd/mm/aaaa: typed digits fill
// the mask; a date before the minimum is refused on leaving and by validar().
class DateEdit : public LineEntry {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    QDate date() const; // invalid when empty or incomplete
    void setDate(const QDate& date);
    // The typed text ("02/05/2006"), empty when nothing is typed.
    QString text() const;
    void setText(const QString& text); // "dd/mm/aaaa" or empty
    void clear();

    void setMinimumDate(const QDate& date, const QString& message = QStringLiteral("La fecha ingresada no alcanza el mínimo permitido"));
    QDate minimumDate() const { return min_; }
    // Empty, or a real date not before the minimum; else the message and the focus back.
    bool validar();
    bool entradaValida() override { return validar(); }

    QVariant fieldValue() const override; // QDate or Null
    void setFieldValue(const QVariant& v) override;
    void applyDefault(const QString& def) override;
    bool hasValue() const override;

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    QDate min_;
    QString minMessage_;
};

// E-mail entry.
class EmailEdit : public QLineEdit, public FieldWidget {
    Q_OBJECT
public:
    explicit EmailEdit(QWidget* parent = nullptr);
    // Empty, or one "@" with text before it and a dotted domain after it, no blanks.
    bool esValido() const;
    static bool esValido(const QString& address);
    bool validar(); // esValido, else a message and the focus back

    QVariant fieldValue() const override;
    void setFieldValue(const QVariant& v) override;
    void applyDefault(const QString& def) override;
    bool hasValue() const override;
};

// The list of types filled from tipos (the screen's core read them): each item
// the type's description, its data the type's id.
void llenoTiposDocumento(QComboBox* types, const std::vector<DocumentType>& tipos);
// Sets the entries for the type chosen in that list: empties both entries; with
// no type chosen hides and unbinds both; otherwise shows and binds to fieldName
// the CUIT entry (controlCUIT, with the type's flags) or the number entry (type 2
// when soloNumeros else 1, largoMaximo characters, that many nines at most, mask
// mascara), enables the label and makes it the shown entry's buddy.
// Returns the chosen type (nullopt when none).
std::optional<DocumentType> configuroDocumento(QComboBox* types, const std::vector<DocumentType>& tipos, ValidTextBox* number,
                                               CuitEdit* cuit, QLabel* label, const QString& fieldName = {});

} // namespace velda
