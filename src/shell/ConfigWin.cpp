/*
 * Checks the desktop's regional settings. The number separators are compared directly; the short
 * date format is tested by writing a known date with it and reading the result back. ordenDe finds
 * where day, month and year fall in the format, and leoFecha uses that order to split a text into
 * numbers. The verifico functions send their fixed messages through the optional callback, and the
 * combined check runs both so that each problem is reported.
 */
#include "ConfigWin.h"

#include <QDate>
#include <QRegularExpression>

namespace velda {

namespace {

// Order of day, month and year in a date format, as the indexes 0..2 of the three numbers.
struct Orden {
    int dia = 0, mes = 1, anio = 2;
};

Orden ordenDe(const QString& formato)
{
    const qsizetype d = formato.indexOf(u'd');
    const qsizetype m = formato.indexOf(u'M');
    const qsizetype y = formato.indexOf(u'y');
    // A format missing any of the three letters falls back to the day, month, year order.
    if (d < 0 || m < 0 || y < 0)
        return {};
    // Each field's index is how many of the three letters come before it: for "dd/MM/yyyy", the
    // positions 0, 3, 6 give 0, 1, 2; for "yyyy-MM-dd", the positions 8, 5, 0 give 2, 1, 0.
    auto rank = [&](qsizetype p) { return int(p > d) + int(p > m) + int(p > y); };
    return Orden{rank(d), rank(m), rank(y)};
}

// Two-digit years as the desktop reads them: 30..99 in the 1900s, 00..29 in the 2000s.
int anioCompleto(int anio, int digitos)
{
    return digitos > 2 ? anio : (anio < 30 ? 2000 + anio : 1900 + anio);
}

QDate leoFecha(const QString& texto, const Orden& orden)
{
    static const QRegularExpression noDigitos(QStringLiteral("[^0-9]+"));
    // Any run of non-digits separates, so "10/12/1990" and "10-12-90" both give three parts; any
    // other count gives an invalid date.
    const QStringList partes = texto.split(noDigitos, Qt::SkipEmptyParts);
    if (partes.size() != 3)
        return {};
    const QString anio = partes[orden.anio];
    // The year's digit count decides the century: "90" becomes 1990, while "1990" stays as it is.
    // Out-of-range parts make the QDate invalid.
    return QDate(anioCompleto(anio.toInt(), int(anio.size())), partes[orden.mes].toInt(), partes[orden.dia].toInt());
}

} // namespace

bool separadoresCorrectos(const QString& miles, const QString& decimales)
{
    return miles == QStringLiteral(".") && decimales == QStringLiteral(",");
}

bool formatoFechaCorrecto(const QString& formatoCorto)
{
    const Orden orden = ordenDe(formatoCorto);
    // With a day-first order, the test text reads as 10 December 1990. With a month-first order it
    // reads as 12 October 1990, which passes this validity test but fails the month test below.
    const QDate fecha = leoFecha(QStringLiteral("10/12/90"), orden);
    if (!fecha.isValid())
        return false;
    // The C locale keeps month names out of the test; the format alone decides.
    const QString texto = QLocale::c().toString(fecha, formatoCorto);
    // "dd/MM/yyyy" writes "10/12/1990", which has ten characters, a "/" and month 12; "dd/MM/yy"
    // writes eight characters and fails.
    return texto.size() == 10 && texto.contains(u'/') && leoFecha(texto, orden).month() == 12;
}

bool verificoSeparadores(const QLocale& locale, const Reporte& reporte)
{
    if (separadoresCorrectos(locale.groupSeparator(), locale.decimalPoint()))
        return true;
    if (reporte)
        reporte(kErrSeparadores);
    return false;
}

bool verificoFormatoFecha(const QLocale& locale, const Reporte& reporte)
{
    if (formatoFechaCorrecto(locale.dateFormat(QLocale::ShortFormat)))
        return true;
    if (reporte)
        reporte(kErrFormatoFecha);
    return false;
}

bool verificoConfiguracionRegional(const QLocale& locale, const Reporte& reporte, bool escritorioWindows)
{
    if (!escritorioWindows)
        return true;
    // Both checks run before the results are combined, so a single start can report both messages.
    const bool separadores = verificoSeparadores(locale, reporte);
    const bool fecha = verificoFormatoFecha(locale, reporte);
    return separadores && fecha;
}

bool verificoFuenteBarras()
{
    return true;
}

} // namespace velda
