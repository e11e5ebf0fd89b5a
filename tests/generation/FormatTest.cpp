// Column aliases, value formatting and the fixed-width field formatter.
#include "generation/GeneradorXML.h"
#include "generation/Registros.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace velda;

namespace {

// One row of the alias table: an alias as a query names its column, the stored value, and the
// element name, mask and text expected back.
struct AliasCase {
    const char* nombre;
    QString alias;
    QVariant valor;
    // Element name left once formatoColumna drops the surrounding quotes and everything from the
    // slash on; an alias without a slash, such as N-CUIT, is kept whole.
    QString elemento;
    // Mask formatoColumna writes to its out-parameter: a zero per digit for /LnD0 ("00" for /L02D0
    // and /L2D0 alike), "YYYYMMDD" for a date, "CUIT" for /C, "CDATA" for /X, "0" for text that is
    // not a number ("001" still gets "000"), and empty without a slash.
    QString codigo;
    QString resultado;
};

// Lets gtest print a failing alias case as its nombre instead of the raw contents of its QVariant
// and QString fields.
void PrintTo(const AliasCase& c, std::ostream* os)
{
    *os << c.nombre;
}

class AliasTest : public ::testing::TestWithParam<AliasCase> {};

// Each case chains the two steps the generator uses: formatoColumna splits the alias and picks the
// mask from it and the value, then formatearValor applies that mask to the value after textoValor
// has turned it to text.
TEST_P(AliasTest, ElementoCodigoYValor)
{
    const AliasCase& c = GetParam();
    // Starting from codigo::kDefecto shows whether formatoColumna writes the mask; every row
    // expects a mask of its own, even the empty one for an alias without a slash.
    QString codigo = codigo::kDefecto;
    EXPECT_EQ(formatoColumna(c.alias, c.valor, codigo).toStdString(), c.elemento.toStdString());
    EXPECT_EQ(codigo.toStdString(), c.codigo.toStdString());
    // Worked example: 1234.5 under /L15D1 has mask m151; one decimal scales it to 12345, written
    // in fifteen digits as 000000000012345 with no point. A negative amount loses its sign, 0.25
    // scaled to 2.5 rounds up to 3, and a number wider than its mask, 12345 under "00", is written
    // whole.
    EXPECT_EQ(formatearValor(textoValor(c.valor), codigo).toStdString(), c.resultado.toStdString());
}

// Fifteen zeros: the text of a zero or null amount under /L15D1, and the mask as well when the
// value is null.
const QString z15 = QString(15, u'0');
// The /L15D1 mask when a value is present: fourteen zeros, a point and one decimal place, fifteen
// digit places in all.
const QString m151 = QString(14, u'0') + QStringLiteral(".0");

// Rows cover quoted and bare text aliases, amounts as double, regional text, zero, null and
// negative, integer masks that round or cut, numeric-looking text, dates stored as text or as
// QDate, CUITs with hyphens or as 64-bit integers, CDATA, and attribute names kept with their att
// prefix. The last argument names each instance after nombre, so names must stay unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, AliasTest,
    ::testing::Values(
        AliasCase{"texto_con_comillas", "'C-RAZON-SOCIAL/L50D0'", "Corralón x", "C-RAZON-SOCIAL", "0", "Corralón x"},
        AliasCase{"texto_sin_comillas", "C-RAZON-SOCIAL/L50D0", "Corralón x", "C-RAZON-SOCIAL", "0", "Corralón x"},
        AliasCase{"importe_doble", "I-A-PAGAR/L15D1", 1234.5, "I-A-PAGAR", m151, "000000000012345"},
        AliasCase{"importe_texto_regional", "I-A-PAGAR/L15D1", "1.234,5", "I-A-PAGAR", m151, "000000000012345"},
        AliasCase{"importe_cero", "I-A-PAGAR/L15D1", 0, "I-A-PAGAR", m151, z15},
        AliasCase{"importe_nulo", "I-A-PAGAR/L15D1", QVariant(), "I-A-PAGAR", z15, z15},
        AliasCase{"importe_negativo", "I-A-PAGAR/L15D1", -1234.5, "I-A-PAGAR", m151, "000000000012345"},
        AliasCase{"importe_redondea_05", "I-A-PAGAR/L15D1", 0.25, "I-A-PAGAR", m151, "000000000000003"},
        AliasCase{"dos_digitos", "PERIODO/L02D0", 3, "PERIODO", "00", "03"},
        AliasCase{"dos_digitos_sin_cero", "TIPO-REGIMEN/L2D0", 9, "TIPO-REGIMEN", "00", "09"},
        AliasCase{"dos_digitos_redondea", "X/L02D0", 2.5, "X", "00", "03"},
        AliasCase{"tres_digitos_trunca", "X/L03D0", 2.5, "X", "000", "002"},
        AliasCase{"texto_numerico_001", "C-CONCEP/L03D0", "001", "C-CONCEP", "000", "001"},
        AliasCase{"texto_201B", "C-FORMUL/L04D0", "201B", "C-FORMUL", "0", "201B"},
        AliasCase{"texto_vacio", "C-DESCRIP-MULTA/L20D0", "", "C-DESCRIP-MULTA", "0", ""},
        AliasCase{"texto_no_se_rellena", "C-DESCRIP-PRESENT/L30D0", "Cuatrimestral", "C-DESCRIP-PRESENT", "0", "Cuatrimestral"},
        AliasCase{"un_digito_texto", "TIPO-PRESENTACION/L1D0", "1", "TIPO-PRESENTACION", "0", "1"},
        AliasCase{"un_digito", "X/L1D0", 1, "X", "0", "1"},
        AliasCase{"numero_mas_largo_que_la_mascara", "X/L02D0", 12345, "X", "00", "12345"},
        AliasCase{"fecha_almacenada", "F-VENCIM/", "2006-05-15 00:00:00", "F-VENCIM", "YYYYMMDD", "20060515"},
        AliasCase{"fecha", "F-VENCIM/", QDate(2005, 5, 25), "F-VENCIM", "YYYYMMDD", "20050525"},
        AliasCase{"fecha_nula", "F-VENCIM/", QVariant(), "F-VENCIM", "YYYYMMDD", "00000000"},
        AliasCase{"sin_codigo", "N-CUIT", "30712345671", "N-CUIT", "", "30712345671"},
        AliasCase{"sin_codigo_nulo", "ANIO", QVariant(), "ANIO", "", "0"}, AliasCase{"sin_codigo_negativo", "ANIO", -5, "ANIO", "", "5"},
        AliasCase{"cuit_texto", "N-CUIT/C", "20-12345678-6", "N-CUIT", "CUIT", "20123456786"},
        AliasCase{"cuit_numero_64_bits", "N-CUIT/C", qlonglong(20123456786), "N-CUIT", "CUIT", "20123456786"},
        AliasCase{"cdata_texto", "OBS/X", "texto", "OBS", "CDATA", "texto"}, AliasCase{"cdata_numero", "OBS/X", 12.7, "OBS", "CDATA", "12"},
        AliasCase{"atributo", "attCODIGO/L02D0", 5, "attCODIGO", "00", "05"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// One field of a fixed-width record: the value, the field type as text (matched regardless of
// case), its width and decimal places, and the expected text.
struct CampoCase {
    const char* nombre;
    QVariant valor;
    QString tipo;
    // For TEXTO the output is padded with blanks or cut to exactly this many UTF-16 units; for
    // NUMERO it is the count of integer digits, to which the decimals and any minus sign are
    // added, and a wider number is never cut.
    int largo;
    // Decimal places are kept by scaling before rounding: 1234.55 with one decimal comes out as
    // 12346, padded to nine digits as 000012346.
    int decimales;
    QString resultado;
};
// Shown by its name in the test log, not as raw bytes.
void PrintTo(const CampoCase& c, std::ostream* os)
{
    *os << c.nombre;
}

class CampoTest : public ::testing::TestWithParam<CampoCase> {};

// Numbers round half away from zero as their printed decimal would: 0.1 + 0.2 gives 3 tenths,
// 100.05 gives 1001, -0.05 gives -000000001 and -0.04 gives zeros with no sign. A carry can widen
// the field, 99999.96 at width 5 giving 100000, and huge values such as 1.25e21 are written out in
// digits, never with an exponent.
TEST_P(CampoTest, Resultado)
{
    const CampoCase& c = GetParam();
    // A number in a TEXTO field keeps its own form: a whole double prints without decimals (3.0 as
    // "3") and a fraction with a comma ("-17,25").
    EXPECT_EQ(formatearCampo(c.valor, c.tipo, c.largo, c.decimales).toStdString(), c.resultado.toStdString());
}

// Text is uppercased only where the uppercase letter is itself in Latin-1: ÿ, µ and ß stay, and
// characters beyond Latin-1 pass unchanged. The width counts UTF-16 units, so a cut through a
// surrogate pair leaves "?": "ÿµß " fills four of five places and the fifth is the first half of
// the clef. Dates accept stored, regional, QDate and QDateTime forms, a leading blank is ignored,
// and an impossible date such as 30 February gives eight zeros. An unknown type returns the value
// untouched.
INSTANTIATE_TEST_SUITE_P(
    Casos, CampoTest,
    ::testing::Values(
        CampoCase{"texto", "abc", "TEXTO", 5, 0, "ABC  "}, CampoCase{"texto_vacio", "", "TEXTO", 3, 0, "   "},
        CampoCase{"texto_nulo", QVariant(), "TEXTO", 2, 0, "  "}, CampoCase{"texto_largo_se_corta", "abcdef", "TEXTO", 3, 0, "ABC"},
        CampoCase{"texto_acentos_tipo_en_minusculas", "canción ñ", "texto", 10, 0, "CANCIÓN Ñ "},
        CampoCase{"texto_no_se_recorta", " ab", "TEXTO", 4, 0, " AB "},
        CampoCase{"texto_de_numero", 4567890.0, "TEXTO", 10, 0, "4567890   "},
        CampoCase{"numero_con_decimal", 1234, "NUMERO", 8, 1, "000012340"},
        CampoCase{"numero_redondea_decimal", 1234.55, "NUMERO", 8, 1, "000012346"},
        CampoCase{"numero_redondea_05", 2.5, "NUMERO", 2, 0, "03"}, CampoCase{"numero_texto_regional", "1.234,5", "NUMERO", 6, 0, "001235"},
        CampoCase{"numero_no_numerico", "abc", "NUMERO", 3, 0, "000"}, CampoCase{"numero_nulo", QVariant(), "NUMERO", 2, 1, "000"},
        CampoCase{"numero_mas_largo", 123456, "NUMERO", 3, 0, "123456"},
        CampoCase{"cuit_como_texto_11_digitos", "30712345671", "NUMERO", 11, 0, "30712345671"},
        CampoCase{"cuit_64_bits", qlonglong(30712345671), "NUMERO", 11, 0, "30712345671"},
        CampoCase{"cero_15_1", 0, "NUMERO", 15, 1, QString(16, u'0')},
        CampoCase{"fecha_almacenada", "2005-05-25 00:00:00", "FECHA", 8, 0, "20050525"},
        CampoCase{"fecha_regional", "25/05/2005", "FECHA", 8, 0, "20050525"},
        CampoCase{"fecha_qdate", QDate(2005, 5, 25), "FECHA", 8, 0, "20050525"}, CampoCase{"fecha_vacia", "", "FECHA", 8, 0, "00000000"},
        CampoCase{"fecha_invalida", "abc", "FECHA", 8, 0, "00000000"}, CampoCase{"cuit", "20-12345678-6", "CUIT", 11, 0, "20123456786"},
        CampoCase{"otro_tipo", "xyz", "OTRO", 3, 0, "xyz"},
        // Every kind of value the engine hands back, through each field rule.
        CampoCase{"texto_fuera_de_latin1_sin_mayuscula", QStringLiteral("Ÿ€ ÿµß \U0001D11E calle"), "TEXTO", 12, 0,
                  QStringLiteral("Ÿ€ ÿµß \U0001D11E CA")},
        CampoCase{"texto_corta_un_par_sustituto", QStringLiteral("ÿµß \U0001D11E"), "TEXTO", 5, 0, QStringLiteral("ÿµß ?")},
        CampoCase{"texto_largo_de_acentos", QString(70, u'á'), "TEXTO", 50, 0, QString(50, u'Á')},
        CampoCase{"texto_de_entero_negativo", qlonglong(-9876543), "TEXTO", 10, 0, "-9876543  "},
        CampoCase{"texto_de_entero_cortado", qlonglong(-9876543), "TEXTO", 3, 0, "-98"},
        CampoCase{"texto_de_real_entero", 3.0, "TEXTO", 2, 0, "3 "},
        CampoCase{"texto_de_real_con_decimales", -17.25, "TEXTO", 8, 0, "-17,25  "},
        CampoCase{"numero_real_negativo", -17.25, "NUMERO", 5, 0, "-00017"},
        CampoCase{"numero_real_negativo_un_decimal", -17.25, "NUMERO", 8, 1, "-000000173"},
        CampoCase{"numero_texto_regional_con_decimales", "1.234,56", "NUMERO", 8, 1, "000012346"},
        CampoCase{"numero_real_redondea_arriba", 100.05, "NUMERO", 8, 1, "000001001"},
        CampoCase{"numero_real_acarrea", 99999.96, "NUMERO", 8, 1, "001000000"},
        CampoCase{"numero_real_acarrea_sin_decimales", 99999.96, "NUMERO", 5, 0, "100000"},
        CampoCase{"numero_negativo_que_redondea_a_cero", -0.04, "NUMERO", 8, 1, "000000000"},
        CampoCase{"numero_negativo_que_redondea_lejos", -0.05, "NUMERO", 8, 1, "-000000001"},
        CampoCase{"numero_aproximacion_binaria", 0.1 + 0.2, "NUMERO", 8, 1, "000000003"},
        CampoCase{"numero_diminuto", 1.5e-7, "NUMERO", 8, 1, "000000000"},
        CampoCase{"numero_enorme", 1.25e21, "NUMERO", 5, 0, "1250000000000000000000"},
        CampoCase{"numero_fuera_de_escala", -3.5e300, "NUMERO", 5, 1, QStringLiteral("-35") + QString(300, u'0')},
        CampoCase{"numero_float", QVariant(1.5f), "NUMERO", 3, 1, "0015"},
        CampoCase{"numero_sin_signo", QVariant(uint(42)), "NUMERO", 3, 0, "042"},
        CampoCase{"numero_sin_signo_enorme", QVariant(qulonglong(18446744073709551615ULL)), "NUMERO", 3, 0, "18446744073709551615"},
        CampoCase{"fecha_que_no_existe", "2006-02-30", "FECHA", 8, 0, "00000000"},
        CampoCase{"fecha_con_blancos", " 2006-03-15 00:00:00", "FECHA", 8, 0, "20060315"},
        CampoCase{"fecha_qdatetime", QDateTime(QDate(2006, 3, 15), QTime(10, 30)), "FECHA", 8, 0, "20060315"}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
