/*
 * Table-driven tests of the declaration rules that need no database: entry validation with
 * validoDeclaracion, sort-state cycling with marcoColumna and the ORDER BY text from
 * clausulaOrden, the tree nodes for each type, and the window captions. Each case struct has a
 * name that PrintTo prints and that the instantiation uses as the test name. kTipos is the type
 * list handed to validation, so any type outside 1, 2 and 3 is unknown.
 */
#include "declarations/Declaraciones.h"

#include <gtest/gtest.h>

using namespace velda;

namespace {

const std::vector<TipoDDJJ> kTipos = {
    {1, QStringLiteral("Original")}, {2, QStringLiteral("Rectificativa")}, {3, QStringLiteral("Pago de multas")}};

// A validation case. An empty message means the entry must be accepted, field is the entry field
// the error must point to, and rectif is the number the accepted key must carry.
struct ValidationCase {
    const char* name;
    EntradaDDJJ entrada;
    QString message; // empty: accepted
    std::optional<declaracion::Campo> field;
    int rectif = 0; // the stored number when accepted
};
// Shown by its name in the test log, not as raw bytes.
void PrintTo(const ValidationCase& c, std::ostream* os)
{
    *os << c.name;
}

// The cases fix the order of the checks. Year presence and range come first: blanks count as
// empty, 2501 fails even with nothing else filled in, and "20x6" counts as out of range. Period
// presence and range follow, and period 0 fails before the missing type is reported. A
// rectification with no number is reported before the 2005-3 rule, as 2005-1 shows. Originals and
// fines must not carry a number other than 0, and a rectification's number must lie between 1 and
// 32767, with text refused under that same message.
const ValidationCase kValidation[] = {
    {"todoVacio",
     {{}, {}, std::nullopt, {}},
     QStringLiteral("Debe Ingresar el año de la Declaración Jurada que desea presentar."),
     declaracion::Campo::Anio},
    {"anioEnBlanco",
     {QStringLiteral("   "), QStringLiteral("1"), 1, QStringLiteral("0")},
     QStringLiteral("Debe Ingresar el año de la Declaración Jurada que desea presentar."),
     declaracion::Campo::Anio},
    {"sinPeriodoNiTipo",
     {QStringLiteral("2006"), {}, std::nullopt, {}},
     QStringLiteral("Debe Seleccionar el Período de la Declaración Jurada que desea presentar."),
     declaracion::Campo::Periodo},
    {"sinTipo",
     {QStringLiteral("2006"), QStringLiteral("2"), std::nullopt, {}},
     QStringLiteral("Debe Seleccionar el tipo de Declaración Jurada."),
     declaracion::Campo::Tipo},
    {"rectificativaSinNumero",
     {QStringLiteral("2006"), QStringLiteral("2"), 2, {}},
     QStringLiteral("Debe Ingresar el Número de Rectificativa."),
     declaracion::Campo::Rectif},
    {"rectificativaSinNumeroEn2005",
     {QStringLiteral("2005"), QStringLiteral("1"), 2, {}},
     QStringLiteral("Debe Ingresar el Número de Rectificativa."),
     declaracion::Campo::Rectif},
    {"antesDe2005_3",
     {QStringLiteral("2005"), QStringLiteral("2"), 1, QStringLiteral("0")},
     QStringLiteral("La declaración jurada se presenta a partir del período 2005-3."),
     declaracion::Campo::Periodo},
    {"periodo1de2005",
     {QStringLiteral("2005"), QStringLiteral("1"), 1, {}},
     QStringLiteral("La declaración jurada se presenta a partir del período 2005-3."),
     declaracion::Campo::Periodo},
    {"2005_3aceptada", {QStringLiteral("2005"), QStringLiteral("3"), 1, QStringLiteral("0")}, {}, {}},
    {"originalSinNumeroEsCero", {QStringLiteral("2006"), QStringLiteral("1"), 1, {}}, {}, {}, 0},
    // Only a rectification carries a number, from 1 on.
    {"originalConNumero",
     {QStringLiteral("2006"), QStringLiteral("1"), 1, QStringLiteral("4")},
     QStringLiteral("Sólo una declaración jurada Rectificativa lleva número de rectificativa."),
     declaracion::Campo::Rectif},
    {"rectificativaNegativa",
     {QStringLiteral("2006"), QStringLiteral("1"), 2, QStringLiteral("-3")},
     QStringLiteral("El Número de Rectificativa debe ser un número entero entre 1 y 32767."),
     declaracion::Campo::Rectif},
    {"rectificativaCero",
     {QStringLiteral("2006"), QStringLiteral("1"), 2, QStringLiteral("0")},
     QStringLiteral("El Número de Rectificativa debe ser un número entero entre 1 y 32767."),
     declaracion::Campo::Rectif},
    {"multasConNumero",
     {QStringLiteral("2006"), QStringLiteral("1"), 3, QStringLiteral("1")},
     QStringLiteral("Sólo una declaración jurada Rectificativa lleva número de rectificativa."),
     declaracion::Campo::Rectif},
    {"rectificativa2", {QStringLiteral("2500"), QStringLiteral("3"), 2, QStringLiteral("2")}, {}, {}, 2},
    {"anio2004",
     {QStringLiteral("2004"), QStringLiteral("3"), 1, {}},
     QStringLiteral("El año debe estar entre 2005 y 2500."),
     declaracion::Campo::Anio},
    {"anio2501",
     {QStringLiteral("2501"), {}, std::nullopt, {}},
     QStringLiteral("El año debe estar entre 2005 y 2500."),
     declaracion::Campo::Anio},
    {"anioConLetras",
     {QStringLiteral("20x6"), QStringLiteral("1"), 1, {}},
     QStringLiteral("El año debe estar entre 2005 y 2500."),
     declaracion::Campo::Anio},
    {"periodo4",
     {QStringLiteral("2006"), QStringLiteral("4"), 1, {}},
     QStringLiteral("El período debe ser 1, 2 o 3."),
     declaracion::Campo::Periodo},
    {"periodo0",
     {QStringLiteral("2006"), QStringLiteral("0"), std::nullopt, {}},
     QStringLiteral("El período debe ser 1, 2 o 3."),
     declaracion::Campo::Periodo},
    {"tipoDesconocido",
     {QStringLiteral("2006"), QStringLiteral("1"), 9, {}},
     QStringLiteral("No existe el tipo de Declaración Jurada 9."),
     declaracion::Campo::Tipo},
    {"rectificativaNoNumerica",
     {QStringLiteral("2006"), QStringLiteral("1"), 2, QStringLiteral("1'; DROP TABLE ddjj")},
     QStringLiteral("El Número de Rectificativa debe ser un número entero entre 1 y 32767."),
     declaracion::Campo::Rectif},
};

class Validation : public ::testing::TestWithParam<ValidationCase> {};

// On acceptance, the key's year is the trimmed text as a number and the period and type are taken
// as entered. On refusal, the message, the field and the Rule kind must all match. An accepted
// case that expected a message fails on the first check.
TEST_P(Validation, FirstFailingCheckWins)
{
    const ValidationCase& c = GetParam();
    try {
        const DeclarationKey k = validoDeclaracion(c.entrada, kTipos);
        EXPECT_EQ(QString(), c.message) << "accepted";
        EXPECT_EQ(c.rectif, k.rectif);
        EXPECT_EQ(c.entrada.anio.trimmed().toInt(), k.anio);
        EXPECT_EQ(c.entrada.periodo.toInt(), k.periodo);
        EXPECT_EQ(*c.entrada.tipo, k.tipo);
    } catch (const Error& e) {
        EXPECT_EQ(c.message, e.message());
        EXPECT_EQ(c.field, campoDe<declaracion::Campo>(e));
        EXPECT_EQ(err::Rule, e.kind());
    }
}

INSTANTIATE_TEST_SUITE_P(Declarations, Validation, ::testing::ValuesIn(kValidation),
                         [](const auto& info) { return std::string(info.param.name); });

struct SortCase {
    const char* name;
    // Each click is applied with marcoColumna, starting from the opening state.
    std::vector<int> clicks; // header columns clicked, in order, from the opening state
    QString clause;
};
// Shown by its name in the test log, not as raw bytes.
void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << c.name;
}

// The list opens sorted by year ascending, so one click on year turns it descending and a second
// click restores ascending. Any other column starts ascending, even right after a descending sort
// on a different column. Each column has its own fixed tie-break list, and the spacing is compared
// exactly.
const SortCase kSort[] = {
    {"inicial", {}, QStringLiteral("Dj_Anio ASC,Dj_Periodo ,Dj_TipoDj,Dj_Generada")},
    {"anioDosVeces", {kColAnio}, QStringLiteral("Dj_Anio DESC,Dj_Periodo ,Dj_TipoDj,Dj_Generada")},
    {"anioTresVeces", {kColAnio, kColAnio}, QStringLiteral("Dj_Anio ASC,Dj_Periodo ,Dj_TipoDj,Dj_Generada")},
    {"periodo", {kColPeriodo}, QStringLiteral("Dj_Periodo ASC,Dj_Anio, Dj_TipoDj,Dj_Generada")},
    {"periodoDosVeces", {kColPeriodo, kColPeriodo}, QStringLiteral("Dj_Periodo DESC,Dj_Anio, Dj_TipoDj,Dj_Generada")},
    {"tipo", {kColTipo}, QStringLiteral("Dj_TipoDj ASC,Dj_Anio,Dj_Periodo,Dj_Generada")},
    {"tipoDosVeces", {kColTipo, kColTipo}, QStringLiteral("Dj_TipoDj DESC,Dj_Anio,Dj_Periodo,Dj_Generada")},
    {"generada", {kColGenerada}, QStringLiteral("Dj_Generada ASC,Dj_Anio,Dj_Periodo,Dj_TipoDj")},
    {"generadaDosVeces", {kColGenerada, kColGenerada}, QStringLiteral("Dj_Generada DESC,Dj_Anio,Dj_Periodo,Dj_TipoDj")},
    {"otraColumnaTrasDesc", {kColGenerada, kColGenerada, kColPeriodo}, QStringLiteral("Dj_Periodo ASC,Dj_Anio, Dj_TipoDj,Dj_Generada")},
};

class Sorting : public ::testing::TestWithParam<SortCase> {};

TEST_P(Sorting, OrderClause)
{
    // kColAnio is the opening state, which gives "Dj_Anio ASC". Every click replaces the state
    // with what marcoColumna returns.
    int state = kColAnio;
    for (int col : GetParam().clicks)
        state = marcoColumna(state, col);
    EXPECT_EQ(GetParam().clause, clausulaOrden(state));
}

INSTANTIATE_TEST_SUITE_P(Declarations, Sorting, ::testing::ValuesIn(kSort), [](const auto& info) { return std::string(info.param.name); });

struct TreeCase {
    const char* name;
    int tipo;
    QString actividad;
    QStringList keys;
    QStringList texts;
};
// Shown by its name in the test log, not as raw bytes.
void PrintTo(const TreeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Types 1 and 2 get a detail node and a presentation node. The detail text depends on the
// activity, "C" or "E". Type 3 gets only the fines node, and type 4 gets no nodes.
const TreeCase kTree[] = {
    {"originalCorralon",
     1,
     QStringLiteral("C"),
     {QStringLiteral("consu"), QStringLiteral("liq")},
     {QStringLiteral("Detalle de Corralones"), QStringLiteral("Presentación de la Declaración Jurada")}},
    {"rectificativaConstructora",
     2,
     QStringLiteral("E"),
     {QStringLiteral("consu"), QStringLiteral("liq")},
     {QStringLiteral("Detalle de Emp. Constructoras"), QStringLiteral("Presentación de la Declaración Jurada")}},
    {"multas", 3, QStringLiteral("C"), {QStringLiteral("mul")}, {QStringLiteral("Pago de multas")}},
    {"otroTipo", 4, QStringLiteral("C"), {}, {}},
};

class Tree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(Tree, NodesByType)
{
    QStringList keys, texts;
    for (const NodoArbol& n : nodosArbol(GetParam().tipo, GetParam().actividad)) {
        keys << n.key;
        texts << n.text;
    }
    EXPECT_EQ(GetParam().keys, keys);
    EXPECT_EQ(GetParam().texts, texts);
}

INSTANTIATE_TEST_SUITE_P(Declarations, Tree, ::testing::ValuesIn(kTree), [](const auto& info) { return std::string(info.param.name); });

TEST(Captions, AsTheScreensShowThem)
{
    const DeclarationKey k{QStringLiteral("30712345671"), QStringLiteral("C"), 3, 0, 2006, 2};
    // Captions are compared with their exact padding. The period comes before the year, so period
    // 2 of 2006 shows as "2-2006".
    EXPECT_EQ(QStringLiteral("Declaración Jurada            C.U.I.T. 30712345671             2-2006"), tituloPresentacion(k));
    EXPECT_EQ(QStringLiteral("Pago de multas   C.U.I.T. 30712345671   2-2006"), tituloMultas(QStringLiteral("Pago de multas"), k));
    // The list caption keeps trailing spaces after the CUIT.
    EXPECT_EQ(QStringLiteral("Datos de la Declaración Jurada                        C.U.I.T. 30712345671  "), tituloLista(k.cuit));
}

} // namespace
