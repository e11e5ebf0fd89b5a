#pragma once

#include "forms/General.h"
#include "forms/ui/Entries.h"

#include <QGridLayout>
#include <QLabel>

namespace velda {

// Entries configured as the fields of the screens need.

// Text of at most `largo` characters; with the name key filter of the system.
inline ValidTextBox* campoTexto(QWidget* parent, const QString& nombre, int largo, bool filtro = true)
{
    auto* e = new ValidTextBox(parent);
    e->setObjectName(nombre);
    e->setDataType(ValidTextBox::Texto);
    e->setMaxLength(largo);
    if (filtro)
        e->setKeyFilter(filtroNombre);
    return e;
}

// Digits only, at most `digitos`, shown through the mask ("0000" zero-filled).
inline ValidTextBox* campoNumero(QWidget* parent, const QString& nombre, int digitos, const QString& mascara = {})
{
    auto* e = new ValidTextBox(parent);
    e->setObjectName(nombre);
    e->setDataType(ValidTextBox::Digitos);
    e->setMaxLength(digitos);
    e->setMask(mascara);
    return e;
}

inline DateEdit* campoFecha(QWidget* parent, const QString& nombre)
{
    auto* e = new DateEdit(parent);
    e->setObjectName(nombre);
    e->setMinimumDate(QDate(1900, 1, 1), QStringLiteral("La fecha ingresada no alcanza el mínimo permitido"));
    return e;
}

// An amount in pesos with one decimal, as the records carry amounts; a second
// decimal typed or pasted is refused with `mensajeDecimales`, the core's own.
inline ValidTextBox* campoImporte(QWidget* parent, const QString& nombre, const QString& mensajeDecimales)
{
    auto* e = new ValidTextBox(parent);
    e->setObjectName(nombre);
    e->setDataType(ValidTextBox::Decimal);
    e->setDecimals(1);
    e->setMask(QStringLiteral("###,###,###,##0.0"));
    e->setMensajeDecimales(mensajeDecimales);
    return e;
}

// A caption whose mnemonic moves the focus to its field.
inline QLabel* etiqueta(const QString& texto, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    l->setBuddy(buddy);
    return l;
}

// A caption and its field side by side in a grid row, the field spanning
// `ancho` columns; a caption after the first column stands next to its field.
inline QLabel* agregoCampo(QGridLayout* g, int fila, int columna, const QString& texto, QWidget* campo, int ancho = 1)
{
    QLabel* l = etiqueta(texto, campo, g->parentWidget());
    g->addWidget(l, fila, columna, columna > 0 ? Qt::AlignRight : Qt::Alignment());
    g->addWidget(campo, fila, columna + 1, 1, ancho);
    return l;
}

// The whole number an entry holds, nullopt when empty.
inline std::optional<qint64> entero(const ValidTextBox* e)
{
    const auto v = e->value();
    return v ? std::optional<qint64>(qint64(*v)) : std::nullopt;
}
inline void muestroEntero(ValidTextBox* e, std::optional<qint64> v)
{
    e->setValue(v ? std::optional<double>(double(*v)) : std::nullopt);
}

} // namespace velda
