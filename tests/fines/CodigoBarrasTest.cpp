// The payment code: day of the year, check digit, the 50 positions and the
// font text.
#include "fines/CodigoBarras.h"
#include "fines/Multas.h"

#include "common/TestHost.h"

#include <gtest/gtest.h>

using namespace velda;

namespace {

// Each case pairs a date with the day-of-year text diaJuliano returns, unpadded, so 1 January is
// "1". The leap year 2004 gives 366 for 31 December and 61 for 1 March, against 60 in 2005, so the
// test fails if 29 February is not counted.
TEST(DiaJuliano, PrimeroYUltimoDelAnio)
{
    const struct {
        QDate fecha;
        const char* dia;
    } casos[] = {
        {QDate(2006, 1, 1), "1"},  {QDate(2006, 12, 31), "365"}, {QDate(2004, 12, 31), "366"},
        {QDate(2004, 3, 1), "61"}, {QDate(2005, 3, 1), "60"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(diaJuliano(c.fecha).toStdString(), c.dia) << c.fecha.toString().toStdString();
}

// The weights cycle 1, 3, 9, 7 from the first digit, and the check digit is 11 minus the weighted
// sum's remainder mod 11, except that remainder 0 gives 1 and remainder 1 gives 0. For example,
// "0001" sums 1*7 = 7, and 11 - 7 gives 4.
TEST(DigitoVerificador, RestosCeroYUnoYPesosRepetidos)
{
    const struct {
        const char* digitos;
        int esperado;
    } casos[] = {
        {"0", 1},             // sum 0: remainder 0
        {"1", 0},             // remainder 1
        {"5", 6},             // 11 - 5
        {"12", 4},            // 1*1 + 2*3 = 7
        {"0001", 4},          // the fourth digit weighs 7
        {"00001", 0},         // the fifth weighs 1 again
        {"0000000000012", 2}, // 1*7 + 2*1 = 9: 11 - 9
        {"1111", 2},          // 1+3+9+7 = 20, r 9
        {"2", 9},             // remainder 2: the largest digit
        // Whole codes, the digits summed by the weight they take (positions 1, 5, 9… weigh 1; 2, 6… 3; 3, 7… 9; 4, 8… 7):
        // 33 + 3*36 + 9*24 + 7*31 = 574 = 52*11 + 2, so 11 - 2 = 9
        {"3071234567183818380000010600105030001234500012345", 9},
        // 24 + 3*26 + 9*20 + 7*29 = 485 = 44*11 + 1, so 0
        {"3071234567183818400000010806107030000000100000001", 0},
    };
    // The two whole-code cases are the first 49 digits of the first and fourth codes in
    // CincuentaDigitosPorCaso, and their expected values are those codes' 50th digit.
    for (const auto& c : casos)
        EXPECT_EQ(darDigVerificadorSPPOT(QString::fromLatin1(c.digitos)), c.esperado) << c.digitos;
}

// The expected strings read as follows. Positions 1-11 hold the CUIT digits with dashes dropped.
// Positions 25-26 hold the payment year's last two digits and 27-29 its day of year, padded to
// three. Positions 30-31 hold the declaration year, 32-33 the period, and 34-41 and 42-49 the two
// amounts in tenths, padded to eight. Position 50 is the check digit. In the first case that gives
// "06", "001", "05", "03" and "00012345". Positions 17-18 change with the bar type.
TEST(CodigoBarras, CincuentaDigitosPorCaso)
{
    const struct {
        const char* cuit;
        const char* actividad;
        int tipoBarra;
        QDate vence;
        QDate deposito;
        int anio;
        int periodo;
        const char* importe;
        const char* total;
        const char* esperado;
    } casos[] = {
        {"30712345671", "C", 2, QDate(2006, 1, 1), QDate(2006, 1, 1), 2005, 3, "1.234,5", "1.234,5",
         "30712345671838183800000106001050300012345000123459"},
        // Bar type 1 carries the total in positions 42 to 49.
        {"20-12345678-6", "E", 1, QDate(2004, 12, 31), QDate(2004, 12, 31), 2004, 3, "100,0", "250,5",
         "20123456786837183600000104366040300001000000025052"},
        // The later of the two dates is the payment date, whichever it is.
        {"30712345671", "E", 3, QDate(2006, 5, 10), QDate(2006, 5, 15), 2006, 1, "9.999.999,9", "9.999.999,9",
         "30712345671837183900000106135060199999999999999999"},
        {"30712345671", "C", 4, QDate(2008, 3, 1), QDate(2008, 2, 29), 2007, 3, "0,1", "0,1",
         "30712345671838184000000108061070300000001000000010"},
        {"33693450239", "E", 5, QDate(2010, 7, 9), QDate(2010, 7, 9), 2010, 2, "52,3", "52,3",
         "33693450239837184600000110190100200000523000005233"},
        {"30712345671", "C", 6, QDate(2012, 12, 31), QDate(2012, 12, 31), 2012, 3, "7.000", "7.000",
         "30712345671838184100000112366120300070000000700001"},
        {"20123456786", "E", 7, QDate(2026, 12, 16), QDate(2026, 12, 16), 2026, 3, "15,5", "15,5",
         "20123456786837183700000126350260300000155000001557"},
    };
    for (const auto& c : casos) {
        // Amounts are parsed with leoImporteMulta and dereferenced, so each text must be a valid,
        // non-empty amount. In the fourth case the deposit is 29 February 2008, but the due date
        // of 1 March is later, so positions 27-29 read "061".
        const QString n =
            numerosCodigoBarras(QString::fromLatin1(c.cuit), QString::fromLatin1(c.actividad), *leoImporteMulta(QString::fromUtf8(c.total)),
                                *leoImporteMulta(QString::fromUtf8(c.importe)), c.vence, c.deposito, c.periodo, c.anio, c.tipoBarra);
        EXPECT_EQ(n.toStdString(), c.esperado) << "tipo de barra " << c.tipoBarra;
    }
}

// Amounts as written and CUITs that would make a code the bank reads otherwise.
TEST(CodigoBarras, ImportesYCuitFueraDelCodigoSeRechazan)
{
    const struct {
        const char* cuit;
        const char* importe;
        const char* mensaje;
    } casos[] = {
        {"30712345671", "10.000.000",
         "El importe no puede ser mayor a 9.999.999,9: el código de barras del formulario de pago no admite "
         "importes mayores."},
        {"30712345671", "9.999.999,95", "El campo Importe de Multa admite un solo decimal."},
        {"30712345671", "1.234,56", "El campo Importe de Multa admite un solo decimal."},
        {"30712345671", "-1", "El importe debe ser un número positivo con un decimal (por ejemplo 1.234,5)."},
        {"30712345671", "mil", "El importe debe ser un número positivo con un decimal (por ejemplo 1.234,5)."},
        {"30712345670", "1.234,5", "La C.U.I.T. del código de barras no es válida."},
        {"3071234567", "1.234,5", "La C.U.I.T. del código de barras debe tener 11 dígitos."},
    };
    for (const auto& c : casos) {
        // The amount cases throw from leoImporteMulta before numerosCodigoBarras runs. The CUIT
        // cases use a valid amount, so their error comes from numerosCodigoBarras. Catching Error
        // receives both kinds.
        try {
            const Importe i = leoImporteMulta(QString::fromUtf8(c.importe)).value();
            // The deposit date is left invalid here, which is accepted while the due date is
            // valid. Only when both dates are invalid does the call throw.
            numerosCodigoBarras(QString::fromLatin1(c.cuit), QStringLiteral("C"), i, i, QDate(2006, 1, 1), {}, 1, 2006, 2);
            // This is reached only if nothing threw, for example if an amount above the maximum
            // were accepted.
            ADD_FAILURE() << c.importe;
        } catch (const Error& e) {
            EXPECT_EQ(e.message().toStdString(), c.mensaje) << c.cuit << " " << c.importe;
        }
    }
    // The maximum, built from tenths and read back as tenths, must round-trip unchanged.
    EXPECT_EQ(importeEnDecimos(Importe::deDecimos(kImporteMaximoDecimos)), kImporteMaximoDecimos);
}

TEST(CodigoBarras, DatosQueNoCabenSeRechazan)
{
    // The five calls in turn: bar types 0 and 8 lie outside the 1 to 7 used in
    // CincuentaDigitosPorCaso, then a 10-digit CUIT, then both dates invalid, then a period of
    // 123, which needs three digits where the code keeps two.
    const QDate d(2006, 1, 1);
    const QString cuit = QStringLiteral("30712345671");
    const Importe uno = Importe::deDecimos(10);
    EXPECT_THROW(numerosCodigoBarras(cuit, QStringLiteral("C"), uno, uno, d, d, 1, 2006, 0), Error);
    EXPECT_THROW(numerosCodigoBarras(cuit, QStringLiteral("C"), uno, uno, d, d, 1, 2006, 8), Error);
    EXPECT_THROW(numerosCodigoBarras(QStringLiteral("3071234567"), QStringLiteral("C"), uno, uno, d, d, 1, 2006, 2), Error);
    EXPECT_THROW(numerosCodigoBarras(cuit, QStringLiteral("C"), uno, uno, {}, {}, 1, 2006, 2), Error);
    EXPECT_THROW(numerosCodigoBarras(cuit, QStringLiteral("C"), uno, uno, d, d, 123, 2006, 2), Error);
}

TEST(CodigoBarras, TextoDeLaFuenteDesdeLaTablaDelSistema)
{
    test::TestHost host;
    Session& s = host.start();
    // TestHost's system database holds the pair table, which cargoTablaBarras reads into a map of
    // the 100 pairs "00" to "99".
    const TablaBarras tabla = cargoTablaBarras(s.db.sistema);
    ASSERT_EQ(tabla.size(), 100);

    QString numeros;
    // obtenerCodigoBarras returns the font text and also writes the digit string into numeros. The
    // digits match the first case of CincuentaDigitosPorCaso.
    const QString texto = obtenerCodigoBarras(tabla, QStringLiteral("30712345671"), QStringLiteral("C"), Importe::deDecimos(12345),
                                              Importe::deDecimos(12345), 0, QDate(2006, 1, 1), QDate(2006, 1, 1), 3, 2005, 8, 2, numeros);
    EXPECT_EQ(numeros, QStringLiteral("30712345671838183800000106001050300012345000123459"));
    // The font draws pair n as the character 33 + n up to 89 (00 '!', 30 '?', 59 '\'),
    // and 90 to 99 as U+00C3 to U+00CC, between its start '{' and stop '}':
    // 30 71 23 45 67 18 38 18 38 00 00 01 06 00 10 50 30 00 12 34 50 00 12 34 59
    EXPECT_EQ(texto, QStringLiteral("{?h8Nd3G3G!!\"'!+S?!-CS!-C\\}"));
    // The pairs 00, 89, 90 and 99 hit both ends of the two ranges described above.
    EXPECT_EQ(darCodigoBarras(QStringLiteral("00899099"), tabla), QStringLiteral("{!zÃÌ}"));
}

TEST(CodigoBarras, UnParFaltanteEsUnError)
{
    // This table maps every pair n to 0x21 + n, so pairs 90 to 99 differ from the system table.
    // Only darCodigoBarras's lookup by pair is under test.
    TablaBarras tabla;
    for (int i = 0; i < 100; ++i)
        tabla.insert(QString::number(i).rightJustified(2, u'0'), QString(QChar(0x21 + i)));
    EXPECT_EQ(darCodigoBarras(QStringLiteral("0099"), tabla), QStringLiteral("{!") + QChar(0x21 + 99) + u'}');
    // With "45" removed, "1245" fails on its second pair, and the message names the pair that is
    // missing. Odd-length text such as "123" also throws.
    tabla.remove(QStringLiteral("45"));
    try {
        darCodigoBarras(QStringLiteral("1245"), tabla);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("La tabla de caracteres del código de barras (codBarras) no tiene el par 45."));
    }
    EXPECT_THROW(darCodigoBarras(QStringLiteral("123"), tabla), Error);
}

} // namespace
