// The check sequences of sales, works and addresses as tables of cases; the
// first failing check wins, so each case breaks one or two things on purpose.
#include "common/Declaraciones.h"

#include "details/Corralones.h"
#include "details/Domicilios.h"
#include "details/EmpConstructoras.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velda;
using namespace velda::detalle;

namespace {

// The range for period 1 of 2006, January through April, which is the period of the key used by
// every sale case unless the case changes it.
const QString kRango1 = QStringLiteral("La fecha de emisón debe estar en el rango del 01/01/2006 al 30/04/2006");

// An empty mensaje means the check must return nothing; otherwise message, field and box must all
// match. caja defaults to Error, so a case whose check answers in the info box must name
// Caja::Info.
struct Esperado {
    QString mensaje; // empty: passes
    std::optional<Campo> campo;
    Caja caja = Caja::Error;
};

void compara(const Resultado& r, const Esperado& e)
{
    if (e.mensaje.isEmpty()) {
        // gtest evaluates the streamed message only when the expectation fails, that is, when r
        // holds a value, so r is dereferenced only then.
        EXPECT_FALSE(r.has_value()) << r->mensaje.toStdString();
        return;
    }
    // ASSERT ends the test here when nothing came back, before r is dereferenced below.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->mensaje, e.mensaje);
    EXPECT_EQ(r->campo, e.campo);
    EXPECT_EQ(r->caja, e.caja);
}

// A sale that passes every check; the valida case expects no result from it.
Venta ventaBase()
{
    Venta v;
    v.apellidoNombre = QStringLiteral("PEREZ JUAN");
    v.tipoDocume = 1;
    v.controlCUIT = true;
    v.documento = QStringLiteral("20-12345678-6");
    v.fechaEmision = QDate(2006, 2, 15);
    v.sucursal = 1;
    v.nroEmision = 123;
    v.importe = Importe::deDecimos(12345);
    return v;
}

struct CasoVenta {
    const char* nombre;
    // cambio gets the key as well as the sale, so a case can move to another period.
    std::function<void(Venta&, DeclarationKey&)> cambio;
    Esperado esperado;
};
// Shown by its name in the test log, not as raw bytes.
void PrintTo(const CasoVenta& c, std::ostream* os)
{
    *os << c.nombre;
}

class ChequeoVenta : public ::testing::TestWithParam<CasoVenta> {};

TEST_P(ChequeoVenta, PrimeraFallaGana)
{
    // The agent CUIT here is the same number as kAgente in the fixture, with activity C and period
    // 1 of 2006.
    DeclarationKey key{QStringLiteral("30712345671"), QStringLiteral("C"), 1, 0, 2006, 1};
    Venta v = ventaBase();
    // The case's change is applied before the check, on a fresh copy of the base sale.
    GetParam().cambio(v, key);
    compara(chequeoVentaDatos(key, v), GetParam().esperado);
}

// A buyer equal to the agent is refused with or without dashes, but only while the type is checked
// as a CUIT; a DNI with the same digits passes. With no type and no number this check passes, and
// requeridosVenta catches it instead. Periods 1, 2 and 3 span 1 Jan to 30 Apr, 1 May to 31 Aug and
// 1 Sep to 31 Dec; with period 4 no range is checked, so even a date in 1990 passes.
const QString kCuitOblig = QStringLiteral("El campo C.U.I.T. es obligatorio.");
const QString kMismoAgente = QStringLiteral("El C.U.I.T. del Comprador no puede ser el mismo que el del Agente.");
const QString kNroDoc = QStringLiteral("El campo número de documento es obligatorio.");
const QString kEmision = QStringLiteral("Debe ingresar el número de emision.");
const QString kImporte = QStringLiteral("El Importe es obligatorio.");

// The checks run document, then date, then emission number, then amount. The last three cases each
// break two of these to show which one is reported. A date out of range and a zero emission number
// go to the info box. An amount of zero is refused the same way as a missing one.
INSTANTIATE_TEST_SUITE_P(
    Casos, ChequeoVenta,
    ::testing::Values(
        CasoVenta{"valida", [](Venta&, DeclarationKey&) {}, {}},
        CasoVenta{"cuitVacio", [](Venta& v, DeclarationKey&) { v.documento.clear(); }, {kCuitOblig, Campo::Documento}},
        CasoVenta{"cuitEnBlanco", [](Venta& v, DeclarationKey&) { v.documento = QStringLiteral("   "); }, {kCuitOblig, Campo::Documento}},
        CasoVenta{"cuitDelAgenteConGuiones", [](Venta& v, DeclarationKey&) { v.documento = QStringLiteral("30-71234567-1"); }, {kMismoAgente, Campo::Documento}},
        CasoVenta{"cuitDelAgenteSinGuiones", [](Venta& v, DeclarationKey&) { v.documento = QStringLiteral("30712345671"); }, {kMismoAgente, Campo::Documento}},
        CasoVenta{"dniVacio", [](Venta& v, DeclarationKey&) { v.tipoDocume = 4; v.controlCUIT = false; v.documento.clear(); }, {kNroDoc, Campo::Documento}},
        CasoVenta{"dniIgualAlAgenteNoSeCompara", [](Venta& v, DeclarationKey&) { v.tipoDocume = 4; v.controlCUIT = false; v.documento = QStringLiteral("30712345671"); }, {}},
        CasoVenta{"sinTipoNiNumero", [](Venta& v, DeclarationKey&) { v.tipoDocume.reset(); v.documento.clear(); }, {}},
        CasoVenta{"primerDiaDelPeriodo", [](Venta& v, DeclarationKey&) { v.fechaEmision = QDate(2006, 1, 1); }, {}},
        CasoVenta{"ultimoDiaDelPeriodo", [](Venta& v, DeclarationKey&) { v.fechaEmision = QDate(2006, 4, 30); }, {}},
        CasoVenta{"diaAnterior", [](Venta& v, DeclarationKey&) { v.fechaEmision = QDate(2005, 12, 31); }, {kRango1, Campo::FechaEmision, Caja::Info}},
        CasoVenta{"diaPosterior", [](Venta& v, DeclarationKey&) { v.fechaEmision = QDate(2006, 5, 1); }, {kRango1, Campo::FechaEmision, Caja::Info}},
        CasoVenta{"periodo2", [](Venta& v, DeclarationKey& k) { k.periodo = 2; v.fechaEmision = QDate(2006, 9, 1); },
                  {QStringLiteral("La fecha de emisón debe estar en el rango del 01/05/2006 al 31/08/2006"), Campo::FechaEmision, Caja::Info}},
        CasoVenta{"periodo3", [](Venta& v, DeclarationKey& k) { k.periodo = 3; v.fechaEmision = QDate(2006, 8, 31); },
                  {QStringLiteral("La fecha de emisón debe estar en el rango del 01/09/2006 al 31/12/2006"), Campo::FechaEmision, Caja::Info}},
        CasoVenta{"periodoFueraDeRangoNoControla", [](Venta& v, DeclarationKey& k) { k.periodo = 4; v.fechaEmision = QDate(1990, 1, 1); }, {}},
        CasoVenta{"emisionCero", [](Venta& v, DeclarationKey&) { v.nroEmision = 0; }, {kEmision, Campo::NroEmision, Caja::Info}},
        CasoVenta{"importeCero", [](Venta& v, DeclarationKey&) { v.importe = Importe{}; }, {kImporte, Campo::Importe}},
        CasoVenta{"importeVacio", [](Venta& v, DeclarationKey&) { v.importe.reset(); }, {kImporte, Campo::Importe}},
        CasoVenta{"cuitAntesQueFecha", [](Venta& v, DeclarationKey&) { v.documento.clear(); v.fechaEmision = QDate(2007, 1, 1); }, {kCuitOblig, Campo::Documento}},
        CasoVenta{"fechaAntesQueEmision", [](Venta& v, DeclarationKey&) { v.fechaEmision = QDate(2007, 1, 1); v.nroEmision = 0; }, {kRango1, Campo::FechaEmision, Caja::Info}},
        CasoVenta{"emisionAntesQueImporte", [](Venta& v, DeclarationKey&) { v.nroEmision = 0; v.importe = Importe{}; }, {kEmision, Campo::NroEmision, Caja::Info}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// What the entries refuse while typing, refused the same way below the screen.
const QString kNombre = QStringLiteral("Apellido y Nombre / Razón Social");
const QString kDocIncorrecto = QStringLiteral("El número de documento ingresado es incorrecto.");
// Bounds in tenths: deDecimos(1) is 0,1 and deDecimos(999999999) is 99999999,9.
const QString kImporteRango = QStringLiteral("El valor debe estar entre 0,1 y 99999999,9.");
const QString kUnDecimal = QStringLiteral("El campo Importe total de la factura admite un solo decimal.");

// Gives the sale a document that is not checked as a CUIT. The cases expect soloNumeros to refuse
// letters and a minus sign, and largoMaximo to cap the number of characters: with 8, eight digits
// pass and nine are refused.
void documento(Venta& v, int tipo, bool soloNumeros, int largo, const char* numero)
{
    v.tipoDocume = tipo;
    v.controlCUIT = false;
    v.soloNumeros = soloNumeros;
    v.largoMaximo = largo;
    v.documento = QString::fromUtf8(numero);
}

// A name of 50 characters passes even when every one is Ñ. A control character is reported by its
// code, and any other refused character, including the euro sign and one outside the basic plane,
// is reported as itself. A branch number above 9999 and one below 0 get different messages. With
// importeExacto false the amount is refused for its second decimal even when its tenths are in
// range. The last case shows that limits are checked before the date.
INSTANTIATE_TEST_SUITE_P(
    Limites, ChequeoVenta,
    ::testing::Values(
        CasoVenta{"nombreDe50", [](Venta& v, DeclarationKey&) { v.apellidoNombre = QString(50, u'Ñ'); }, {}},
        CasoVenta{"nombreDe51", [](Venta& v, DeclarationKey&) { v.apellidoNombre = QString(51, u'A'); },
                  {QStringLiteral("El campo Apellido y Nombre / Razón Social admite hasta 50 caracteres."), Campo::ApellidoNombre}},
        CasoVenta{"nombreConControl", [](Venta& v, DeclarationKey&) { v.apellidoNombre = QStringLiteral("PEREZ\x01JUAN"); },
                  {QStringLiteral("El campo %1 contiene un caracter no válido: 'código 1'.").arg(kNombre), Campo::ApellidoNombre}},
        CasoVenta{"nombreConEuro", [](Venta& v, DeclarationKey&) { v.apellidoNombre = QStringLiteral("PEREZ €"); },
                  {QStringLiteral("El campo %1 contiene un caracter no válido: '€'.").arg(kNombre), Campo::ApellidoNombre}},
        CasoVenta{"nombreConEmoji", [](Venta& v, DeclarationKey&) { v.apellidoNombre = QStringLiteral("PEREZ \U0001F600"); },
                  {QStringLiteral("El campo %1 contiene un caracter no válido: '\U0001F600'.").arg(kNombre), Campo::ApellidoNombre}},
        CasoVenta{"cuitConDigitoErroneo", [](Venta& v, DeclarationKey&) { v.documento = QStringLiteral("20-12345678-0"); }, {kDocIncorrecto, Campo::Documento}},
        CasoVenta{"cuitIncompleto", [](Venta& v, DeclarationKey&) { v.documento = QStringLiteral("20-1234"); }, {kDocIncorrecto, Campo::Documento}},
        CasoVenta{"cuitSinGuionesValido", [](Venta& v, DeclarationKey&) { v.documento = QStringLiteral("20123456786"); }, {}},
        CasoVenta{"dniConLetras", [](Venta& v, DeclarationKey&) { documento(v, 4, true, 8, "ABC"); }, {kDocIncorrecto, Campo::Documento}},
        CasoVenta{"dniNegativo", [](Venta& v, DeclarationKey&) { documento(v, 4, true, 8, "-5"); }, {kDocIncorrecto, Campo::Documento}},
        CasoVenta{"dniDeNueveDigitos", [](Venta& v, DeclarationKey&) { documento(v, 4, true, 8, "123456789"); }, {kDocIncorrecto, Campo::Documento}},
        CasoVenta{"dniDeOchoDigitos", [](Venta& v, DeclarationKey&) { documento(v, 4, true, 8, "12345678"); }, {}},
        CasoVenta{"pasaporteMasLargoQueSuTipo", [](Venta& v, DeclarationKey&) { documento(v, 7, false, 9, "AB1234567890C"); }, {kDocIncorrecto, Campo::Documento}},
        CasoVenta{"numeroMasLargoQueElRegistro", [](Venta& v, DeclarationKey&) { documento(v, 7, false, 13, "AB123456789C"); }, {kDocIncorrecto, Campo::Documento}},
        CasoVenta{"sucursalMaxima", [](Venta& v, DeclarationKey&) { v.sucursal = 9999; }, {}},
        CasoVenta{"sucursalExcedida", [](Venta& v, DeclarationKey&) { v.sucursal = 123456; },
                  {QStringLiteral("El valor no puede ser mayor que 9999."), Campo::Sucursal}},
        CasoVenta{"sucursalNegativa", [](Venta& v, DeclarationKey&) { v.sucursal = -1; },
                  {QStringLiteral("El valor debe estar entre 0 y 9999."), Campo::Sucursal}},
        CasoVenta{"emisionExcedida", [](Venta& v, DeclarationKey&) { v.nroEmision = 1234567890123; },
                  {QStringLiteral("El valor no puede ser mayor que 99999999."), Campo::NroEmision}},
        CasoVenta{"remitoExcedido", [](Venta& v, DeclarationKey&) { v.remito1 = 1; v.remito2 = 123456789; },
                  {QStringLiteral("El valor no puede ser mayor que 99999999."), Campo::Remito2}},
        CasoVenta{"importeNegativo", [](Venta& v, DeclarationKey&) { v.importe = Importe::deDecimos(-100); }, {kImporteRango, Campo::Importe}},
        CasoVenta{"importeNegativoDeUnDecimal", [](Venta& v, DeclarationKey&) { v.importe = Importe::deDecimos(-1); }, {kImporteRango, Campo::Importe}},
        CasoVenta{"importeMinimo", [](Venta& v, DeclarationKey&) { v.importe = Importe::deDecimos(1); }, {}},
        CasoVenta{"importeConCentavos", [](Venta& v, DeclarationKey&) { v.importe = Importe::deDecimos(12346); v.importeExacto = false; }, {kUnDecimal, Campo::Importe}},
        CasoVenta{"importeDeCincoCentavos", [](Venta& v, DeclarationKey&) { v.importe = Importe::deDecimos(1); v.importeExacto = false; }, {kUnDecimal, Campo::Importe}},
        CasoVenta{"importeConCeroCentavos", [](Venta& v, DeclarationKey&) { v.importe = Importe::deDecimos(15205); }, {}},
        CasoVenta{"importeMaximo", [](Venta& v, DeclarationKey&) { v.importe = Importe::deDecimos(999999999); }, {}},
        CasoVenta{"importeDeCienMillones", [](Venta& v, DeclarationKey&) { v.importe = Importe::deDecimos(1000000000); }, {kImporteRango, Campo::Importe}},
        CasoVenta{"limitesAntesQueFecha", [](Venta& v, DeclarationKey&) { v.sucursal = 10000; v.fechaEmision = QDate(2007, 1, 1); },
                  {QStringLiteral("El valor no puede ser mayor que 9999."), Campo::Sucursal}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Requeridos, TipoDeDocumento)
{
    // Without a type the record would drop out of the presentation's join.
    Venta v = ventaBase();
    // The same sale passes chequeoVentaDatos as sinTipoNiNumero; only requeridosVenta reports the
    // missing type.
    v.tipoDocume.reset();
    v.documento.clear();
    ASSERT_TRUE(requeridosVenta(v).has_value());
    EXPECT_EQ(requeridosVenta(v)->mensaje, QStringLiteral("Debe completar el campo Tipo de documento."));
    EXPECT_EQ(requeridosVenta(v)->campo, Campo::TipoDocume);
    Obra o;
    o.apellidoNombre = QStringLiteral("X");
    // A work with only a name also reports the type first, before its other empty fields.
    ASSERT_TRUE(requeridosObra(o).has_value());
    EXPECT_EQ(requeridosObra(o)->campo, Campo::TipoDocume);
}

TEST(RequeridosVenta, NombreFechaSucursalYEmision)
{
    // Each reset adds one more empty field, and the reported field moves to the earlier one. The
    // order is therefore name, date, branch, emission, and a name of blanks counts as empty.
    Venta v = ventaBase();
    EXPECT_FALSE(requeridosVenta(v).has_value());
    v.nroEmision.reset();
    EXPECT_EQ(requeridosVenta(v)->campo, Campo::NroEmision);
    v.sucursal.reset();
    EXPECT_EQ(requeridosVenta(v)->campo, Campo::Sucursal);
    v.fechaEmision = QDate();
    EXPECT_EQ(requeridosVenta(v)->campo, Campo::FechaEmision);
    v.apellidoNombre = QStringLiteral("  ");
    EXPECT_EQ(requeridosVenta(v)->campo, Campo::ApellidoNombre);
}

TEST(Remito, Composicion)
{
    struct C {
        std::optional<qint64> a, b;
        QVariant esperado;
    } casos[] = {
        {12, 345, QStringLiteral("0012-00000345")}, {std::nullopt, 23, QStringLiteral("0000-00000023")}, {12, std::nullopt, QVariant()},
        {std::nullopt, std::nullopt, QVariant()},   {9999, 99999999, QStringLiteral("9999-99999999")},
    };
    for (const C& c : casos)
        EXPECT_EQ(nroRemito(c.a, c.b), c.esperado);
}

// ---- works -------------------------------------------------------------------

Obra obraBase()
{
    // A work that passes every check, with no file number and dates inside 2006.
    Obra o;
    o.apellidoNombre = QStringLiteral("CONSTRUCTORA SUR");
    o.tipoDocume = 1;
    o.controlCUIT = true;
    o.documento = QStringLiteral("30-71234567-1"); // the agent's own: allowed for works
    o.fechaInicio = QDate(2006, 3, 1);
    o.fechaFin = QDate(2006, 9, 1);
    o.porcEjecucion = 10;
    o.supCub = 100;
    o.supSemiCub = 0;
    return o;
}

struct CasoObra {
    const char* nombre;
    // Works are not checked against the declaration period, so cambio takes only the work.
    std::function<void(Obra&)> cambio;
    Esperado esperado;
};
// Shown by its name in the test log, not as raw bytes.
void PrintTo(const CasoObra& c, std::ostream* os)
{
    *os << c.nombre;
}
class ChequeoObra : public ::testing::TestWithParam<CasoObra> {};

TEST_P(ChequeoObra, PrimeraFallaGana)
{
    Obra o = obraBase();
    GetParam().cambio(o);
    // chequeoObraDatos takes no key, which is why the agent's own CUIT and dates outside the year
    // pass.
    compara(chequeoObraDatos(o), GetParam().esperado);
}

const QString kFechas = QStringLiteral("La fecha tentativa de terminación no puede ser anterior a la de inicio.");
const QString kDosLetras = QStringLiteral("Debe ingresar dos letras.");
const QString kMayorCero = QStringLiteral("Debe ingresar un número mayor a cero.");

// Sets the three parts of the municipal file number from UTF-8 text.
void exp(Obra& o, const char* a, const char* b, const char* c)
{
    o.expediente1 = QString::fromUtf8(a);
    o.expediente2 = QString::fromUtf8(b);
    o.expediente3 = QString::fromUtf8(c);
}

// An end date on the start date passes, and one a day earlier is refused. A file number whose
// parts are all blank passes. Otherwise part 1 must be two letters and parts 2 and 3 must be
// numbers above zero, checked in that order, so the first wrong part is the one reported. Dates
// are checked before the file number.
INSTANTIATE_TEST_SUITE_P(
    Casos, ChequeoObra,
    ::testing::Values(CasoObra{"validaSinExpediente", [](Obra&) {}, {}},
                      CasoObra{"cuitDelAgentePermitido", [](Obra& o) { o.documento = QStringLiteral("30712345671"); }, {}},
                      CasoObra{"cuitVacio", [](Obra& o) { o.documento.clear(); }, {kCuitOblig, Campo::Documento}},
                      CasoObra{"numeroVacio",
                               [](Obra& o) {
                                   o.tipoDocume = 4;
                                   o.controlCUIT = false;
                                   o.documento.clear();
                               },
                               {kNroDoc, Campo::Documento}},
                      CasoObra{"mismoDia", [](Obra& o) { o.fechaFin = o.fechaInicio; }, {}},
                      CasoObra{
                          "finUnDiaAntes", [](Obra& o) { o.fechaFin = o.fechaInicio.addDays(-1); }, {kFechas, Campo::FechaFin}},
                      CasoObra{"fechasFueraDelPeriodoPermitidas", [](Obra& o) { o.fechaInicio = QDate(1999, 1, 1); }, {}},
                      CasoObra{"expedienteCompleto", [](Obra& o) { exp(o, "AB", "12", "5"); }, {}},
                      CasoObra{"expedienteEnBlanco", [](Obra& o) { exp(o, " ", "  ", ""); }, {}},
                      CasoObra{"unaLetra", [](Obra& o) { exp(o, "A", "12", "5"); }, {kDosLetras, Campo::Expediente1}},
                      CasoObra{"soloLetras", [](Obra& o) { exp(o, "AB", "", ""); }, {kMayorCero, Campo::Expediente2}},
                      CasoObra{"parte2Cero", [](Obra& o) { exp(o, "AB", "000000", "5"); }, {kMayorCero, Campo::Expediente2}},
                      CasoObra{"parte3Vacia", [](Obra& o) { exp(o, "AB", "12", ""); }, {kMayorCero, Campo::Expediente3}},
                      CasoObra{"parte3Cero", [](Obra& o) { exp(o, "AB", "12", "0000"); }, {kMayorCero, Campo::Expediente3}},
                      CasoObra{"soloNumeros", [](Obra& o) { exp(o, "", "12", "5"); }, {kDosLetras, Campo::Expediente1}},
                      CasoObra{"fechasAntesQueExpediente",
                               [](Obra& o) {
                                   // Both the dates and part 1 are wrong; the date message is the
                                   // one expected.
                                   o.fechaFin = QDate(2000, 1, 1);
                                   exp(o, "A", "", "");
                               },
                               {kFechas, Campo::FechaFin}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Percentage up to 99. Covered surface from 1 to 9999999, so 0 gets the range message;
// semi-covered surface up to 9999999. A letter in part 2 or 3 is treated like zero. A digit in
// part 1, or a third letter, fails the two-letter rule. Part 2 allows up to six digits and part 3
// up to four.
INSTANTIATE_TEST_SUITE_P(
    Limites, ChequeoObra,
    ::testing::Values(
        CasoObra{"nombreConControl",
                 [](Obra& o) { o.apellidoNombre = QStringLiteral("SUR\x1f"); },
                 {QStringLiteral("El campo Apellido y Nombre / Razón Social contiene un caracter no válido: 'código 31'."),
                  Campo::ApellidoNombre}},
        CasoObra{"porcentajeMaximo", [](Obra& o) { o.porcEjecucion = 99; }, {}},
        CasoObra{"porcentaje150",
                 [](Obra& o) { o.porcEjecucion = 150; },
                 {QStringLiteral("El valor no puede ser mayor que 99."), Campo::PorcEjecucion}},
        CasoObra{"superficieCubiertaCero",
                 [](Obra& o) { o.supCub = 0; },
                 {QStringLiteral("El valor debe estar entre 1 y 9999999."), Campo::SupCub}},
        CasoObra{"semicubiertaExcedida",
                 [](Obra& o) { o.supSemiCub = 12345678; },
                 {QStringLiteral("El valor no puede ser mayor que 9999999."), Campo::SupSemiCub}},
        CasoObra{"letrasEnLaParte2", [](Obra& o) { exp(o, "AB", "12C456", "1234"); }, {kMayorCero, Campo::Expediente2}},
        CasoObra{"letrasEnLaParte3", [](Obra& o) { exp(o, "AB", "123456", "12X"); }, {kMayorCero, Campo::Expediente3}},
        CasoObra{"digitoEnLaParte1", [](Obra& o) { exp(o, "A1", "123456", "1234"); }, {kDosLetras, Campo::Expediente1}},
        CasoObra{"tresLetras", [](Obra& o) { exp(o, "ABC", "123456", "1234"); }, {kDosLetras, Campo::Expediente1}},
        CasoObra{"parte2DeSieteDigitos",
                 [](Obra& o) { exp(o, "AB", "1234567", "1234"); },
                 {QStringLiteral("El valor no puede ser mayor que 999999."), Campo::Expediente2}},
        CasoObra{"parte3DeCincoDigitos",
                 [](Obra& o) { exp(o, "AB", "123456", "12345"); },
                 {QStringLiteral("El valor debe estar entre 1 y 9999."), Campo::Expediente3}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Expediente, ComposicionYPartes)
{
    // expedienteMun pads part 2 to six digits and part 3 to four behind the two letters. That
    // makes 12 and 000012 the same 12-character value, AB0000120005.
    EXPECT_EQ(expedienteMun(QStringLiteral("AB"), QStringLiteral("12"), QStringLiteral("5")), QVariant(QStringLiteral("AB0000120005")));
    EXPECT_EQ(expedienteMun(QStringLiteral("AB"), QStringLiteral("000012"), QStringLiteral("0005")),
              QVariant(QStringLiteral("AB0000120005")));
    // Parts that are blank or null give a null QVariant rather than a padded string.
    EXPECT_TRUE(expedienteMun(QStringLiteral(" "), QString(), QStringLiteral("  ")).isNull());
    QString a, b, c;
    // partesExpediente splits at 2 and 8 characters and keeps the leading zeros: XY, 123456, 0789.
    partesExpediente(QStringLiteral("XY1234560789"), a, b, c);
    EXPECT_EQ(a, QStringLiteral("XY"));
    EXPECT_EQ(b, QStringLiteral("123456"));
    EXPECT_EQ(c, QStringLiteral("0789"));
    // A null value clears all three outputs.
    partesExpediente(QVariant(), a, b, c);
    EXPECT_EQ(a + b + c, QString());
}

TEST(Expediente, FiltroDeLetrasYFormatos)
{
    // filtroExpediente turns an ASCII lowercase letter to uppercase and returns 0 for anything it
    // refuses: digits, blanks and á.
    EXPECT_EQ(filtroExpediente('a'), int('A'));
    EXPECT_EQ(filtroExpediente('B'), int('B'));
    EXPECT_EQ(filtroExpediente('5'), 0);
    EXPECT_EQ(filtroExpediente(' '), 0);
    EXPECT_EQ(filtroExpediente(0xE1), 0); // á
}

// ---- addresses ---------------------------------------------------------------

void ruta(Domicilio& d, const char* r, const char* km)
{
    // The route form clears street and number first; otherwise the street-and-route rule would
    // fire before the route checks.
    d.calle.clear();
    d.numero.clear();
    d.ruta = QString::fromUtf8(r);
    d.km = QString::fromUtf8(km);
}

struct CasoDom {
    const char* nombre;
    // The tipo passed to chequeoDomicilio; cases named for yards use 1 and those named for works
    // use 2.
    int tipo;
    std::function<void(Domicilio&)> cambio;
    Esperado esperado;
};
// Shown by its name in the test log, not as raw bytes.
void PrintTo(const CasoDom& c, std::ostream* os)
{
    *os << c.nombre;
}
class ChequeoDomicilio : public ::testing::TestWithParam<CasoDom> {};

TEST_P(ChequeoDomicilio, PrimeraFallaGana)
{
    // The base address has street, number, postal code 1900, and partido, partida and digit all
    // made of zeros.
    Domicilio d = velda::test::domicilioDePrueba();
    GetParam().cambio(d);
    // The postal codes allowed for the address's province; a code outside this list is invalid.
    const QList<int> codigos = {1900, 1902, 1910};
    compara(chequeoDomicilio(d, codigos, GetParam().tipo), GetParam().esperado);
}

// Beside an address already passed, what reads as it did passes unjudged, and what differs gets
// the verdict it gets alone.
TEST_P(ChequeoDomicilio, JuntoAUnoAdmitidoElMismoVeredicto)
{
    const Domicilio admitido = velda::test::domicilioDePrueba();
    const QList<int> codigos = {1900, 1902, 1910};
    // The admitted address must pass on its own first, or comparing against it proves nothing.
    ASSERT_FALSE(chequeoDomicilio(admitido, codigos, 1));
    // a holds a pointer to admitido, which must outlive it.
    const DomicilioAdmitido a{&admitido, codigos, 1};
    Domicilio d = admitido;
    GetParam().cambio(d);
    // Field checks run first, and the rule checks run only if the fields pass, so the verdict can
    // match the single chequeoDomicilio call.
    Resultado f = chequeoCamposDomicilio(d, a);
    if (!f)
        f = chequeoReglasDomicilio(d, codigos, GetParam().tipo, a);
    compara(f, GetParam().esperado);
}

const QString kCalleORuta = QStringLiteral("Debe Ingresar la Calle o la Ruta y el Kilómetro del domicilio!");
const QString kNroCasa = QStringLiteral("Debe Ingresar el Nro. de Casa o bien completar 'S/N' en el domicilio!");
const QString kCalleYRuta = QStringLiteral("Si Ingresa la Calle y el Número No debe indicar la Ruta y/o el Kilómetro, del domicilio!");
const QString kRutaYKm = QStringLiteral("Debe Ingresar la Ruta y el Kilómetro del domicilio!");
const QString kObs = QStringLiteral("Debe Ingresar Alguna Observación para el domicilio!");
const QString kCpVacio = QStringLiteral("Debe Ingresar el Código Postal del domicilio!");
const QString kCpInvalido = QStringLiteral("Debe Ingresar un Código Postal válido!");
const QString kLocalidad = QStringLiteral("Debe Ingresar la Localidad del domicilio!");
const QString kMail = QStringLiteral("Debe Ingresar una Dirección de Mail Válida del domicilio!");
const QString kPartido0 = QStringLiteral("Debe Ingresar el número del Partido!");
const QString kPartido3 = QStringLiteral("El Partido debe tener tres (3) dígitos!");
const QString kPartida0 = QStringLiteral("Debe Ingresar una Partida Válida!");
const QString kPartida6 = QStringLiteral("La Partida debe tener tres (6) dígitos!");
const QString kDigito = QStringLiteral("Debe Ingresar el Dígito Verificador!");
const QString kPdoPda1 = QStringLiteral("Debe Ingresar el número de Partido-Partida o tildar No Informa Partido-Partida.!");
const QString kPdoPda2 = QStringLiteral("Debe Ingresar el número de Partido-Partida.!");

// A street with a number, or a route with a km, but not both. A route of 0 with no km counts as no
// route, yet beside a street it counts as given. A number that is empty or 0 needs sinNumero, and
// both S/N and a route need an observation. The postal code must be numeric and in the list, and
// an e-mail must contain @. With tipo 1, partido, partida and digit all zero mean not informed,
// while all empty fails. With tipo 2 both forms fail. Once any of them is non-zero, the partido
// needs three non-zero digits, the partida six, and the digit must be present.
INSTANTIATE_TEST_SUITE_P(
    Casos, ChequeoDomicilio,
    ::testing::Values(
        CasoDom{"calleYNumero", 1, [](Domicilio&) {}, {}},
        CasoDom{"sinCalleNiRuta", 1, [](Domicilio& d) { d.calle.clear(); }, {kCalleORuta, Campo::Calle, Caja::Info}},
        CasoDom{"rutaCeroCuentaComoNinguna", 1, [](Domicilio& d) { ruta(d, "0", ""); }, {kCalleORuta, Campo::Calle, Caja::Info}},
        CasoDom{"sinNumeroNiSN", 1, [](Domicilio& d) { d.numero.clear(); }, {kNroCasa, Campo::Numero, Caja::Info}},
        CasoDom{"numeroCeroSinSN", 1, [](Domicilio& d) { d.numero = QStringLiteral("0"); }, {kNroCasa, Campo::Numero, Caja::Info}},
        CasoDom{"snSinObservacion", 1, [](Domicilio& d) { d.numero = QStringLiteral("0"); d.sinNumero = true; }, {kObs, Campo::Observacion, Caja::Info}},
        CasoDom{"snConObservacion", 1, [](Domicilio& d) { d.numero.clear(); d.sinNumero = true; d.observacion = QStringLiteral("FRENTE A LA PLAZA"); }, {}},
        CasoDom{"calleConRuta", 1, [](Domicilio& d) { d.ruta = QStringLiteral("2"); }, {kCalleYRuta, Campo::Calle, Caja::Info}},
        CasoDom{"calleConKm", 1, [](Domicilio& d) { d.km = QStringLiteral("35"); }, {kCalleYRuta, Campo::Calle, Caja::Info}},
        CasoDom{"calleConRutaCeroEsRutaDada", 1, [](Domicilio& d) { d.ruta = QStringLiteral("0"); }, {kCalleYRuta, Campo::Calle, Caja::Info}},
        CasoDom{"numeroConRuta", 1, [](Domicilio& d) { d.calle.clear(); d.ruta = QStringLiteral("2"); d.km = QStringLiteral("35"); }, {kCalleYRuta, Campo::Calle, Caja::Info}},
        CasoDom{"rutaSinKm", 1, [](Domicilio& d) { ruta(d, "2", ""); }, {kRutaYKm, Campo::Ruta, Caja::Info}},
        CasoDom{"kmSinRuta", 1, [](Domicilio& d) { ruta(d, "", "35"); }, {kRutaYKm, Campo::Ruta, Caja::Info}},
        CasoDom{"rutaYKmSinObservacion", 1, [](Domicilio& d) { ruta(d, "2", "35"); }, {kObs, Campo::Observacion, Caja::Info}},
        CasoDom{"rutaYKmConObservacion", 1, [](Domicilio& d) { ruta(d, "2", "35"); d.observacion = QStringLiteral("ACCESO NORTE"); }, {}},
        CasoDom{"rutaCeroConKm", 1, [](Domicilio& d) { ruta(d, "0", "35"); d.observacion = QStringLiteral("X"); }, {}},
        CasoDom{"cpVacio", 1, [](Domicilio& d) { d.cPostal.clear(); }, {kCpVacio, Campo::CPostal, Caja::Info}},
        CasoDom{"cpDeOtraProvincia", 1, [](Domicilio& d) { d.cPostal = QStringLiteral("1001"); }, {kCpInvalido, Campo::CPostal, Caja::Info}},
        CasoDom{"cpNoNumerico", 1, [](Domicilio& d) { d.cPostal = QStringLiteral("19A"); }, {kCpInvalido, Campo::CPostal, Caja::Info}},
        CasoDom{"localidadVacia", 1, [](Domicilio& d) { d.localidad = QStringLiteral(" "); }, {kLocalidad, Campo::Localidad, Caja::Info}},
        CasoDom{"mailSinArroba", 1, [](Domicilio& d) { d.email = QStringLiteral("ventas.ejemplo.com"); }, {kMail, Campo::Email, Caja::Info}},
        CasoDom{"mailConArroba", 1, [](Domicilio& d) { d.email = QStringLiteral("ventas@ejemplo.com"); }, {}},
        CasoDom{"partidoCeroConPartida", 1, [](Domicilio& d) { d.partida = QStringLiteral("123456"); }, {kPartido0, Campo::Partido, Caja::Info}},
        CasoDom{"partidoCorto", 1, [](Domicilio& d) { d.partido = QStringLiteral("12"); }, {kPartido3, Campo::Partido, Caja::Info}},
        CasoDom{"partidaCero", 1, [](Domicilio& d) { d.partido = QStringLiteral("012"); }, {kPartida0, Campo::Partida, Caja::Info}},
        CasoDom{"partidaCorta", 1, [](Domicilio& d) { d.partido = QStringLiteral("012"); d.partida = QStringLiteral("12345"); }, {kPartida6, Campo::Partida, Caja::Info}},
        CasoDom{"digitoVacio", 1, [](Domicilio& d) { d.partido = QStringLiteral("012"); d.partida = QStringLiteral("123456"); d.digito.clear(); }, {kDigito, Campo::Digito, Caja::Info}},
        CasoDom{"partidoPartidaCompleto", 2, [](Domicilio& d) { d.partido = QStringLiteral("012"); d.partida = QStringLiteral("123456"); d.digito = QStringLiteral("7"); }, {}},
        CasoDom{"soloDigitoNoCero", 1, [](Domicilio& d) { d.digito = QStringLiteral("5"); }, {kPartido0, Campo::Partido, Caja::Info}},
        CasoDom{"corralonNoInforma", 1, [](Domicilio&) {}, {}},
        CasoDom{"corralonTodoVacio", 1, [](Domicilio& d) { d.partido.clear(); d.partida.clear(); d.digito.clear(); }, {kPdoPda1, Campo::Partido, Caja::Info}},
        CasoDom{"obraSinPartidoPartida", 2, [](Domicilio&) {}, {kPdoPda2, Campo::Partido, Caja::Info}},
        CasoDom{"obraTodoVacio", 2, [](Domicilio& d) { d.partido.clear(); d.partida.clear(); d.digito.clear(); }, {kPdoPda2, Campo::Partido, Caja::Info}},
        CasoDom{"calleAntesQueCp", 1, [](Domicilio& d) { d.calle.clear(); d.cPostal.clear(); }, {kCalleORuta, Campo::Calle, Caja::Info}},
        CasoDom{"cpAntesQuePartido", 2, [](Domicilio& d) { d.cPostal = QStringLiteral("9999"); }, {kCpInvalido, Campo::CPostal, Caja::Info}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Upper-limit message; each case fills in the maximum it expects.
const QString kMayorQue = QStringLiteral("El valor no puede ser mayor que %1.");

// House number up to 99999 and digits only; phone number up to ten digits; a fax prefix with a
// sign is refused. Street up to 40 characters and observation up to 25. Latin-1 accents pass,
// while CJK characters and emoji are refused by name and a bell character by its code. A
// seven-digit partida gets the upper-limit message rather than the six-digit one.
INSTANTIATE_TEST_SUITE_P(
    Limites, ChequeoDomicilio,
    ::testing::Values(
        CasoDom{"numeroMaximo", 1, [](Domicilio& d) { d.numero = QStringLiteral("99999"); }, {}},
        CasoDom{"numeroExcedido",
                1,
                [](Domicilio& d) { d.numero = QStringLiteral("99999999"); },
                {kMayorQue.arg(99999), Campo::Numero, Caja::Info}},
        CasoDom{"numeroConLetras",
                1,
                [](Domicilio& d) { d.numero = QStringLiteral("12B"); },
                {QStringLiteral("El campo Número admite sólo dígitos."), Campo::Numero, Caja::Info}},
        CasoDom{"telefonoDe20Digitos",
                1,
                [](Domicilio& d) { d.telNro = QStringLiteral("12345678901234567890"); },
                {kMayorQue.arg(9999999999), Campo::TelNro, Caja::Info}},
        CasoDom{"telefonoDe10Digitos", 1, [](Domicilio& d) { d.telNro = QStringLiteral("9999999999"); }, {}},
        CasoDom{"prefijoConSigno",
                1,
                [](Domicilio& d) { d.faxPref = QStringLiteral("-11"); },
                {QStringLiteral("El campo Fax admite sólo dígitos."), Campo::FaxPref, Caja::Info}},
        CasoDom{"calleDe41",
                1,
                [](Domicilio& d) { d.calle = QString(41, u'C'); },
                {QStringLiteral("El campo Calle admite hasta 40 caracteres."), Campo::Calle, Caja::Info}},
        CasoDom{"calleConCampana",
                1,
                [](Domicilio& d) { d.calle = QStringLiteral("SAN\aMARTIN"); },
                {QStringLiteral("El campo Calle contiene un caracter no válido: 'código 7'."), Campo::Calle, Caja::Info}},
        CasoDom{"localidadEnChino",
                1,
                [](Domicilio& d) { d.localidad = QStringLiteral("北京"); },
                {QStringLiteral("El campo Localidad contiene un caracter no válido: '北'."), Campo::Localidad, Caja::Info}},
        CasoDom{"mailConEmoji",
                1,
                [](Domicilio& d) { d.email = QStringLiteral("A\U0001F600@X.COM"); },
                {QStringLiteral("El campo E-Mail contiene un caracter no válido: '\U0001F600'."), Campo::Email, Caja::Info}},
        CasoDom{"observacionDe26",
                1,
                [](Domicilio& d) { d.observacion = QString(26, u'O'); },
                {QStringLiteral("El campo Observaciones admite hasta 25 caracteres."), Campo::Observacion, Caja::Info}},
        CasoDom{"acentosLatin1", 1, [](Domicilio& d) { d.calle = QStringLiteral("AVDA. GÜEMES ÑANDÚ"); }, {}},
        CasoDom{"partidaDeSieteDigitos",
                2,
                [](Domicilio& d) {
                    d.partido = QStringLiteral("012");
                    d.partida = QStringLiteral("1234567");
                    d.digito = QStringLiteral("1");
                },
                {kMayorQue.arg(999999), Campo::Partida, Caja::Info}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(CodigoPostal, CompletaPorCodigoOPorLocalidad)
{
    // The last entry has no locality, to show how texto and the search treat a code alone.
    const std::vector<CodigoPostal> codigos = {{1900, QStringLiteral("PUERTO VALDORA")}, {1902, QStringLiteral("SAN CIRILO")},
                                               {1910, QStringLiteral("LOS MIMBRES")},    {2000, QStringLiteral("VILLA SAN CIRILO")},
                                               {2100, QStringLiteral("CÓRDOBA")},        {2200, {}}};
    // texto joins code and locality with a dash, or gives the code alone when the locality is
    // empty.
    EXPECT_EQ(codigos[0].texto(), QStringLiteral("1900 - PUERTO VALDORA"));
    EXPECT_EQ(codigos[5].texto(), QStringLiteral("2200"));
    struct C {
        const char* tipeado;
        int fila;
    } casos[] = {{"19", 0},     {"191", 2},      {"2", 3},          {"3", -1},   {"", -1},
                 {"19021", -1}, {"puerto v", 0}, {"san", 1}, // a locality that begins so before one that holds it
                 {"cirilo", 1}, {"cordoba", 4},  {"  mimbres ", 2}, {"xyz", -1}, {"  ", -1}};
    // Digits match code prefixes, and the first matching row in list order wins, so 19 picks 1900
    // and 191 picks 1910. Other text matches localities, ignoring case, accents and outer blanks.
    // A locality that starts with the text wins over one that only contains it. No match, or blank
    // text, gives -1.
    for (const C& c : casos)
        EXPECT_EQ(completoCodigo(codigos, QString::fromUtf8(c.tipeado)), c.fila) << c.tipeado;
    // codigosDeLocalidad returns every row whose locality contains the text: SAN CIRILO and VILLA
    // SAN CIRILO.
    EXPECT_EQ(codigosDeLocalidad(codigos, QStringLiteral("SAN")), (std::vector<int>{1, 3}));
    // codigoDeTexto returns the code whether the text has the locality after it or not.
    EXPECT_EQ(codigoDeTexto(codigos, QStringLiteral("1902 - SAN CIRILO")), QStringLiteral("1902"));
    EXPECT_EQ(codigoDeTexto(codigos, QStringLiteral("1902")), QStringLiteral("1902"));
}

TEST(Partido, DeLaProvincia)
{
    // Province 2, the one domicilioDePrueba uses, expects 555; province 1 expects 0.
    EXPECT_EQ(partidoDeProvincia(1), 0);
    EXPECT_EQ(partidoDeProvincia(2), 555);
    EXPECT_EQ(partidoDeProvincia(7), 999);
}

} // namespace
