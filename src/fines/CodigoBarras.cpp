/*
 * Builds the digit string of a payment barcode and turns it into the characters that the codBarras
 * table pairs with those digits. numerosCodigoBarras checks its inputs, picks the pay date and
 * joins fixed-width fields into 49 digits, then appends a check digit from darDigVerificadorSPPOT.
 * darCodigoBarras maps each digit pair through the table that cargoTablaBarras loads and wraps the
 * result in braces. obtenerCodigoBarras runs both steps, returning the characters and writing the
 * digits to its out parameter.
 */
#include "CodigoBarras.h"

#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Validacion.h"

#include <array>

namespace velda {

namespace {
// Only pads on the left with zeros and never truncates, so a longer value keeps all of its digits.
QString relleno(qint64 n, int ancho)
{
    return QString::number(n).rightJustified(ancho, u'0');
}
} // namespace

TablaBarras cargoTablaBarras(const Database& sistema)
{
    TablaBarras t;
    for (const Row& r : sistema.query(QStringLiteral("select digitos, caracter from codBarras")))
        t.insert(r.text(u"digitos").trimmed(), r.text(u"caracter"));
    return t;
}

QString diaJuliano(const QDate& fecha)
{
    // Counts days from December 31 of the previous year, so January 1 gives 1 and February 1 gives
    // 32.
    return QString::number(QDate(fecha.year() - 1, 12, 31).daysTo(fecha));
}

int darDigVerificadorSPPOT(const QString& digitos)
{
    // The weights repeat every four digits. For "12": 1·1 + 2·3 = 7, 7 % 11 = 7, and the digit is
    // 11 − 7 = 4. Remainders 0 and 1 map to 1 and 0, so the result is always a single digit.
    static constexpr std::array<int, 4> kPesos{1, 3, 9, 7};
    int suma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i)
        suma += digitos[i].digitValue() * kPesos[size_t(i % 4)];
    const int r = suma % 11;
    if (r == 0)
        return 1;
    if (r == 1)
        return 0;
    return 11 - r;
}

QString darCodigoBarras(const QString& digitos, const TablaBarras& tabla)
{
    // Digits are read two at a time, so an odd count cannot be mapped.
    if (digitos.size() % 2 != 0)
        throw Error::rule(QStringLiteral("El código de barras debe tener una cantidad par de dígitos."));
    QString r = QStringLiteral("{");
    for (qsizetype i = 0; i < digitos.size(); i += 2) {
        const QString par = digitos.mid(i, 2);
        const auto c = tabla.constFind(par);
        // A pair that is missing from the table or maps to empty text stops the build, rather than
        // yielding a shorter code.
        if (c == tabla.cend() || c->isEmpty())
            throw Error::rule(QStringLiteral("La tabla de caracteres del código de barras (codBarras) no tiene el par %1.").arg(par));
        r += *c;
    }
    return r + u'}';
}

qint64 importeEnDecimos(Importe importe)
{
    if (importe.decimos() < 0)
        throw Error::rule(barras::kImporteInvalido);
    if (importe.decimos() > kImporteMaximoDecimos)
        throw Error::rule(barras::kImporteExcedido);
    return importe.decimos();
}

QString numerosCodigoBarras(const QString& cuit, const QString& actividad, Importe total, Importe saldo, const QDate& fechaVencimiento,
                            const QDate& fechaDeposito, int periodoDJ, int anioDJ, int tipoBarra)
{
    static const char* const kCodigos[] = {"36", "38", "39", "40", "46", "41", "37"};
    if (tipoBarra < 1 || tipoBarra > 7)
        throw Error::rule(QStringLiteral("El tipo de barra debe estar entre 1 y 7."));
    const QString digitosCuit = soloDigitos(cuit);
    if (digitosCuit.size() != 11)
        throw Error::rule(QStringLiteral("La C.U.I.T. del código de barras debe tener 11 dígitos."));
    if (!validarCuit(digitosCuit))
        throw Error::rule(QStringLiteral("La C.U.I.T. del código de barras no es válida."));
    QDate pago = fechaVencimiento;
    // Uses the due date unless it is invalid or a valid deposit date falls after it. For example,
    // due March 10 and deposit March 15 gives March 15.
    if (!pago.isValid() || (fechaDeposito.isValid() && fechaDeposito > pago))
        pago = fechaDeposito;
    if (!pago.isValid())
        throw Error::rule(QStringLiteral("Falta la fecha de pago del código de barras."));
    const qint64 decSaldo = importeEnDecimos(saldo);
    // Only bar type 1 carries the total in its own field; every other type repeats the balance
    // there.
    const qint64 decTotal = tipoBarra == 1 ? importeEnDecimos(total) : decSaldo;

    QString n;
    n.reserve(50);
    n += digitosCuit;
    n += u'8';
    n += actividad == u"C" ? QStringLiteral("38") : QStringLiteral("37");
    n += QStringLiteral("18");
    n += QLatin1StringView(kCodigos[tipoBarra - 1]);
    n += QStringLiteral("00000");
    n += u'1';
    n += relleno(pago.year() % 100, 2);
    // Padded to three, so January 5 becomes "005".
    n += diaJuliano(pago).rightJustified(3, u'0');
    // Adding 100 before the second modulo keeps the result between 0 and 99 even for a negative
    // year; 2024 gives "24".
    n += relleno(((anioDJ % 100) + 100) % 100, 2);
    n += relleno(periodoDJ, 2);
    n += relleno(decSaldo, 8);
    n += relleno(decTotal, 8);
    // The fields add up to 11+1+2+2+2+5+1+2+3+2+2+8+8 = 49 digits. Since relleno never truncates,
    // a period of three or more digits makes the string longer and stops here.
    if (n.size() != 49)
        throw Error::rule(QStringLiteral("El período %1 no cabe en el código de barras.").arg(periodoDJ));
    n += QString::number(darDigVerificadorSPPOT(n));
    return n;
}

QString obtenerCodigoBarras(const TablaBarras& tabla, const QString& cuit, const QString& actividad, Importe total, Importe saldo,
                            int /*idreg*/, const QDate& fechaVencimiento, const QDate& fechaDeposito, int periodoDJ, int anioDJ,
                            int /*tipoAgente*/, int tipoBarra, QString& numeros)
{
    const QString n = numerosCodigoBarras(cuit, actividad, total, saldo, fechaVencimiento, fechaDeposito, periodoDJ, anioDJ, tipoBarra);
    const QString texto = darCodigoBarras(n, tabla);
    // numeros is assigned only after both steps succeed, so a thrown error leaves the caller's
    // string untouched.
    numeros = n;
    return texto;
}

} // namespace velda
