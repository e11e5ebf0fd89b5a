/*
 * Table tests for the text exchanged with the report engine. asignoFormula builds a name=value
 * formula that leoFormula must read back to the same value. leoSeleccion turns a record selection
 * into field conditions or refuses it, and mensajeError maps engine error numbers to messages.
 * Each row carries its input text into failure output.
 */
#include "printing/Formula.h"
#include "forms/General.h"
#include "printing/Errores.h"
#include "printing/Pedidos.h"

#include <gtest/gtest.h>

namespace velda::impresion {
namespace {

// Every value must survive asignoFormula followed by leoFormula, and rows with an expected text
// also pin the exact formula. A single quote is emitted as toText of a double-quoted quote, and a
// double quote as toText of a single-quoted one, so neither closes the string around it. For
// example, O'Brien becomes three pieces joined by +.
TEST(AsignoFormula, QuotesSurviveTheRoundTripThroughTheEngine)
{
    struct Caso {
        const char* valor;
        const char* esperado; // exact formula text; null when only the round trip matters
    };
    const Caso casos[] = {
        {"CORRALON LOS ALAMOS S.A.", "razonsocial='CORRALON LOS ALAMOS S.A.'"},
        {"O'Brien", "razonsocial='O'+toText(\"'\")+'Brien'"},
        {"EL \"TANO\" SRL", "razonsocial='EL '+toText('\"')+'TANO'+toText('\"')+' SRL'"},
        {"", "razonsocial=''"},
        {"'", nullptr},
        {"D'ANGELO & \"HIJOS\" '' + toText(", nullptr},
        {"MUÑOZ ÁNGELA", nullptr},
    };
    for (const Caso& c : casos) {
        const QString valor = QString::fromUtf8(c.valor);
        const QString f = asignoFormula(QStringLiteral("razonsocial"), valor);
        if (c.esperado) {
            EXPECT_EQ(f, QString::fromUtf8(c.esperado)) << c.valor;
        }
        // The round trip runs for every row. Rows with a null expectation, such as the lone quote
        // or the text imitating formula syntax, are checked only here.
        const auto leida = leoFormula(f);
        ASSERT_TRUE(leida) << f.toStdString();
        EXPECT_EQ(leida->nombre, QStringLiteral("razonsocial"));
        EXPECT_EQ(leida->valor, valor) << f.toStdString();
    }
}

// leoFormula accepts single- or double-quoted pieces joined by +, toText of a quoted string or a
// number, and a doubled quote inside single quotes. It refuses text left after the value, an
// unclosed quote or parenthesis, an empty name or value, and a name starting with a digit.
TEST(LeoFormula, ReadsTheFormsCallersWrite)
{
    struct Caso {
        const char* texto;
        const char* nombre; // null: refused
        const char* valor;
    };
    const Caso casos[] = {
        {"Grupo=1", "Grupo", "1"},
        {"datDJ1= toText('C.U.I.T: 30712345671')", "datDJ1", "C.U.I.T: 30712345671"},
        {"datDJ2= toText('Razón Social: O'+toText(\"'\")+'Brien')", "datDJ2", "Razón Social: O'Brien"},
        {"x = 'a' + \"b\" + toText(12)", "x", "ab12"},
        {"x='it''s'", "x", "it's"},
        {"x='sin cerrar", nullptr, nullptr},
        {"x='a' y", nullptr, nullptr},
        {"='a'", nullptr, nullptr},
        {"x=", nullptr, nullptr},
        {"x=toText('a'", nullptr, nullptr},
        {"1x='a'", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        const auto f = leoFormula(QString::fromUtf8(c.texto));
        if (!c.nombre) {
            EXPECT_FALSE(f) << c.texto;
            continue;
        }
        ASSERT_TRUE(f) << c.texto;
        EXPECT_EQ(f->nombre, QString::fromUtf8(c.nombre));
        EXPECT_EQ(f->valor, QString::fromUtf8(c.valor));
    }
}

// The selection built for a declaration detail reads as six conditions on vw_Corralones. Condition
// 4, the year, holds a number, so it is compared through toLongLong.
TEST(LeoSeleccion, ReadsConditionsAndKeepsValuesAsValues)
{
    // The selection the yard screen sends, with its mixed "and"/"And" and trailing blank.
    const auto ok =
        leoSeleccion(pedidos::detalleDeclaracion({QStringLiteral("30712345671"), QStringLiteral("C"), 1, 0, 2006, 1}, {}).seleccion);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->size(), 6u);
    EXPECT_EQ((*ok)[0].tabla, QStringLiteral("vw_Corralones"));
    EXPECT_EQ((*ok)[0].campo, QStringLiteral("CUIT"));
    EXPECT_EQ((*ok)[0].valor, QVariant(QStringLiteral("30712345671")));
    EXPECT_EQ((*ok)[4].campo, QStringLiteral("Dj_Anio"));
    EXPECT_EQ((*ok)[4].valor.toLongLong(), 2006);

    struct Caso {
        const char* texto;
        int condiciones; // -1: refused
        const char* primerValor;
    };
    // Empty or blank text gives zero conditions rather than a refusal. Only equality conditions
    // joined by and are accepted; or, a trailing and, a second comparison, a separator outside
    // quotes, operators other than =, broken braces and unquoted values are refused. A doubled
    // quote stays inside its value, so everything after it belongs to that one value.
    const Caso casos[] = {
        {"", 0, nullptr},
        {"   ", 0, nullptr},
        {"{v.CUIT} = 'x''; DROP TABLE ddjj; --'", 1, "x'; DROP TABLE ddjj; --"},
        {"{v.CUIT} = '1' or '1'='1'", -1, nullptr},
        {"{v.CUIT} = 'x' and 1=1", -1, nullptr},
        {"{v.CUIT} = 'x' and", -1, nullptr},
        {"{v.CUIT} = '1'; DELETE FROM ddjj", -1, nullptr},
        {"{v.Dj_Anio} = 2006 AND {v.Dj_Periodo} = 1", 2, "2006"},
        {"{v.Dj_Anio} > 2006", -1, nullptr},
        {"{v.CUIT = 'x'", -1, nullptr},
        {"{v.CU IT} = 'x'", -1, nullptr},
        {"{v.CUIT} = x", -1, nullptr},
    };
    for (const Caso& c : casos) {
        const auto s = leoSeleccion(QString::fromUtf8(c.texto));
        if (c.condiciones < 0) {
            EXPECT_FALSE(s) << c.texto;
            continue;
        }
        ASSERT_TRUE(s) << c.texto;
        EXPECT_EQ(int(s->size()), c.condiciones) << c.texto;
        if (c.primerValor) {
            EXPECT_EQ(s->front().valor.toString(), QString::fromUtf8(c.primerValor));
        }
    }
}

// Known engine numbers map to fixed messages. 20501 and 20999 share the internal-error text, while
// 20516, 0 and -1 give an empty string.
TEST(MensajeError, TableOfEngineNumbers)
{
    struct Caso {
        int numero;
        const char* mensaje;
    };
    const Caso casos[] = {
        {20504, "Ha especificado un informe que no existe."},
        {20510, "El nombre del fórmula especificado no es válido o no existe."},
        {20501, "Error interno."},
        {20999, "Error interno."},
        {20534, "La DLL de la base de datos está dañada."},
        {20537, "La tabla especificada no se encuentra."},
        {20514, "El nombre especificado para la impresión a archivo ya existe. Debe eliminar el archivo e imprimir otra vez o especificar "
                "otro diferente."},
        {20516, ""},
        {0, ""},
        {-1, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(mensajeError(c.numero), QString::fromUtf8(c.mensaje)) << c.numero;
}

} // namespace
} // namespace velda::impresion
