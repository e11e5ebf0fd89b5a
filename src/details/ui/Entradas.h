#pragma once

#include "forms/Formats.h"
#include "forms/ui/FormLib.h"

#include <QDate>
#include <QLineEdit>

#include <optional>

namespace velda::detalle::ui {

// The entries of the detail screens, as QLineEdits the form operations reach.

// Text with a maximum length; with the name key filter every character is
// turned to upper case and those a name may not hold are refused.
class EntradaTexto : public QLineEdit {
    Q_OBJECT
public:
    EntradaTexto(const QString& name, int maxLength, bool filtroNombre, QWidget* parent = nullptr);
};

// Digits (or an amount with decimal comma) right-aligned. With `relleno` the
// value is shown with that many digits ("0000") once the field is left; with
// `vaciaEnCero` a value of 0 empties it.
class EntradaNumero : public QLineEdit {
    Q_OBJECT
public:
    EntradaNumero(const QString& name, int maxDigitos, int relleno = 0, int decimales = 0, QWidget* parent = nullptr);
    void setVaciaEnCero(bool on) { vaciaEnCero_ = on; }
    std::optional<qint64> valor() const;   // nullopt when empty
    std::optional<Cents> importe() const;  // amounts: nullopt when empty or not a number
    void setValor(std::optional<qint64> v);
    void setImporte(std::optional<Cents> v);
    void formateo(); // the look on leaving the field

private:
    int relleno_;
    int decimales_;
    bool vaciaEnCero_ = false;
};

// dd/mm/aaaa; empty when no digit is typed.
class EntradaFecha : public QLineEdit, public FieldWidget {
    Q_OBJECT
public:
    explicit EntradaFecha(const QString& name, QWidget* parent = nullptr);
    QDate fecha() const; // invalid when empty or not a date
    void setFecha(const QDate& d);
    QVariant fieldValue() const override;
    void setFieldValue(const QVariant& v) override;
    void applyDefault(const QString& def) override;
    bool hasValue() const override;
};

// The CUIT entry: 99-99999999-9; refuses a CUIT that fails its check digit with
// "El número de documento ingresado es incorrecto.".
class EntradaCuit : public QLineEdit, public FieldWidget {
    Q_OBJECT
public:
    explicit EntradaCuit(const QString& name, QWidget* parent = nullptr);
    QString cuit() const; // the text as shown, empty when no digit is typed
    void setCuit(const QString& text);
    void setAceptacion(bool extPF, bool extPJ, bool nacPF, bool nacPJ);
    QVariant fieldValue() const override;
    void setFieldValue(const QVariant& v) override;
    void applyDefault(const QString& def) override;
    bool hasValue() const override;

private:
    void controlo();
    bool flags_[4] = {true, true, true, true};
};

} // namespace velda::detalle::ui
