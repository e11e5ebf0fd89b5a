/*
 * Drives the import record check one delimited line at a time. A valid sale row (type 1) or work
 * row (type 2) is altered field by field. It is then read with the layout for that type and handed
 * to the matching record check, together with the sales and file numbers already declared.
 * Table-driven cases compare the verdict's message and the layout position it names. Other tests
 * store records first so the check sees repeats, and a last test confirms that values the reading
 * cannot convert yield no verdict at all.
 */
#include "Fixture.h"

#include "details/Corralones.h"
#include "details/EmpConstructoras.h"
#include "import/ChequeoRegistro.h"

namespace velda::test {
namespace {

using namespace importacion;

// One overwrite of the valid row. Changes are applied in list order, so a later change to the same
// position replaces an earlier one.
struct Cambio {
    int campo; // 0-based position in the layout
    const char* valor;
};

// One table row: the field changes, the exact expected message (leading blanks included), and the
// position it should name. The name only labels failures.
struct CasoRegistro {
    const char* nombre;
    std::vector<Cambio> cambios;
    const char* mensaje; // "" when the record passes
    int campo;           // 0-based layout position the message names; -1 when it passes
};

// Builds on the base fixture's valid rows, layout loading and stored declaration, adding the
// helpers that turn a list of changes into a verdict.
class RegistroTest : public ImportTest {
protected:
    // The record check of one delimited line, its values read as the reading reads them.
    std::optional<Veredicto> chequeo(int tipoReg, const std::vector<Cambio>& cambios)
    {
        // Type 1 starts from the valid sale row and any other type from the valid work row. Cambio
        // positions index this list directly, so they follow the layout's order.
        QStringList campos = tipoReg == 1 ? ventaValida() : obraValida();
        for (const Cambio& c : cambios)
            campos[c.campo] = QString::fromUtf8(c.valor);
        // The layout is loaded on each call for the requested type, so the reader and the
        // positions in the expectations both follow it.
        const Diseno d = cargoDiseno(sistema(), tipoReg);
        // The reader is for a semicolon-delimited file. The callback taking a qint64 answers every
        // call with an empty optional.
        LectorLineas lector(d, TipoArchivo::Delimitado, u';', [](qint64) { return std::optional<bool>(); });
        const auto leida = lector.leo(delimitada(campos), 1);
        // The context is filled fresh from the stored data on every call. A sale or work saved
        // earlier in a test therefore counts as already declared in the checks that follow it.
        Contexto c;
        c.sistema = &sistema();
        c.key = key_;
        c.ventas = detalle::VentasDeclaradas(app(), key_);
        c.expedientes = detalle::ExpedientesDeclarados(app(), key_);
        c.ref = Referencias(sistema());
        // A nullopt from the check is passed through unchanged. ValorQueNoSeConvierteNoPasa relies
        // on this for values the reading could not convert.
        return tipoReg == 1 ? datosCorralonCorrectos(c, leida.valores) : datosEmpConstructorasCorrectos(c, leida.valores);
    }
    // Reduces the verdict to its message but keeps nullopt distinct. A passing record is still a
    // verdict, with an empty message, so it compares equal to QString().
    std::optional<QString> mensaje(int tipoReg, const std::vector<Cambio>& cambios)
    {
        const auto r = chequeo(tipoReg, cambios);
        return r ? std::optional<QString>(r->mensaje) : std::nullopt;
    }
    // Every case, passing ones included, must produce a verdict. A pass is a verdict with an empty
    // message and position -1. The ASSERT returns from corro at the first case without a verdict,
    // skipping the rest of the table.
    void corro(int tipoReg, const std::vector<CasoRegistro>& casos)
    {
        for (const auto& c : casos) {
            const auto r = chequeo(tipoReg, c.cambios);
            ASSERT_TRUE(r.has_value()) << c.nombre;
            EXPECT_EQ(r->mensaje, QString::fromUtf8(c.mensaje)) << c.nombre;
            EXPECT_EQ(r->campo, c.campo) << c.nombre;
        }
    }
};

// Sale records. When more than one field fails, the case pins which message wins. In
// FueraDelPeriodoYSucursalCero, a date out of the period plus branch 0 reports only the branch
// rule, at position 4. RutaSinObservacion clears the street and house number and sets route and
// kilometre, so the missing observation is reported at position 25.
TEST_F(RegistroTest, Corralones)
{
    // Leading blanks in several expected messages are part of the exact comparison, so trimming
    // either the message or the expectation would break these cases.
    corro(1,
          {
              {"Valido", {}, "", -1},
              {"SinNombre", {{0, "   "}}, " El nombre del comprador no puede ser vacío.", 0},
              {"NombreConSignos", {{0, "PEREZ*JUAN"}}, " Existen caracteres no permitidos en Apellido y nombre / Razón Social", 0},
              {"SinTipoDeDocumento", {{1, "0"}}, "Debe definir un tipo de documento.", 1},
              {"TipoInexistente", {{1, "9"}}, "No existe el tipo de documento.", 1},
              {"CuitSinGuiones", {{2, "20123456786"}}, "- Nro. de CUIT deben ser de la forma ('99-99999999-9').", 2},
              {"CuitErroneo", {{2, "20-12345678-0"}}, "- Nro. de CUIT erróneo.", 2},
              {"CuitDelAgente", {{2, "30-71234567-1"}}, "CUIT del comprador no puede ser igual al CUIT del agente que declara", 2},
              {"DniConLetras", {{1, "4"}, {2, "12A"}}, "El campo número de documento debe ser numérico.", 2},
              {"DniCero", {{1, "4"}, {2, "0"}}, "El campo número de documento debe ser un número mayor a cero.", 2},
              {"FueraDelPeriodo", {{3, "15/05/2006"}}, "La fecha de emisón debe estar en el rango del 01/01/2006 al 30/04/2006", 3},
              {"FueraDelPeriodoYSucursalCero", {{3, "15/05/2006"}, {4, "0"}}, " El número de sucursal debe estar entre 1 y 9999.", 4},
              {"UltimoDiaDelPeriodo", {{3, "30/04/2006"}}, "", -1},
              {"EmisionCero", {{5, "0"}}, " El número de emisión debe estar entre 1 y 99999999.", 5},
              {"EmisionConComa", {{5, "12,5"}}, " El número de emisión no puede tener coma o punto decimal.", 5},
              {"RemitoMalFormado", {{6, "12-12345678"}}, " El formato para el número de remito debe ser de 9999-99999999.", 6},
              {"RemitoBien", {{6, "0001x00000023"}}, "", -1},
              {"ImporteCero", {{7, "0"}}, " El importe debe estar entre 1 y 999999999.", 7},
              {"ImporteConDecimales", {{7, "12,5"}}, " El importe no puede tener coma o punto decimal.", 7},
              {"SinCalleNiRuta", {{8, ""}}, "La Calle, o la Ruta y el Kilómetro del domicilio no puede ser vacio.", 8},
              {"SinNumeroNiSN", {{9, "0"}}, "El campo Nro. de Casa  y Sin Numero del domicilio no pueden ser vacios los 2.", 9},
              {"NumeroYSN", {{10, "1"}}, "El campo Nro. de Casa  y Sin Numero del domicilio no pueden estar completos los 2.", 10},
              {"CalleYRuta",
               {{11, "2"}, {12, "10"}},
               "Si existe el campo Calle y el Número del domicilio, entonces No debe indicar la Ruta y/o el Kilómetro.",
               11},
              {"NumeroYRuta",
               {{8, ""}, {11, "2"}, {12, "10"}},
               "Si existe la Calle y el Número del domicilio, No debe indicar la Ruta y/o el Kilómetro.",
               11},
              {"RutaSinKm", {{8, ""}, {9, "0"}, {11, "2"}}, "La Ruta y el Kilómetro del domicilio no puede ser vacio o cero.", 12},
              {"RutaSinObservacion", {{8, ""}, {9, "0"}, {11, "2"}, {12, "10"}}, "Debe Ingresar Alguna Observación para el domicilio.", 25},
              {"RutaConObservacion", {{8, ""}, {9, "0"}, {11, "2"}, {12, "10"}, {25, "FRENTE A LA ESTACION"}}, "", -1},
              {"SNConObservacion", {{9, "0"}, {10, "1"}, {25, "CASA AZUL"}}, "", -1},
              {"SinLocalidad", {{17, ""}}, "La Localidad del domicilio no puede ser vacio.", 17},
              {"CodigoPostalAlto", {{19, "99999"}}, "El codigo Postal del domicilio del sumistro es incorrecto.", 19},
              {"ProvinciaTres", {{18, "3"}}, "El codigo de Provincia del domicilio debe ser 2, Valdora.", 18},
              {"ProvinciaAlta", {{18, "26"}}, "El codigo de Provincia del domicilio es incorrecto.", 18},
              {"MailSinArroba", {{24, "JUAN"}}, "La Dirección de Mail no es válida.", 24},
              {"PartidaCorta", {{26, "123456789"}}, "La longitud del Número de Partida es incorrecto.", 26},
              {"PartidaCompleta", {{26, "1234567890"}}, "", -1},
              {"PartidaVacia", {{26, ""}}, "", -1},
              {"TelefonoDeDiezDigitos", {{21, "4412345678"}}, "", -1},
              // Past the file's own rules, the limits of the entry screens.
              {"PasaporteMasLargoQueSuTipo", {{1, "7"}, {2, "1234567890"}}, "El número de documento ingresado es incorrecto.", 2},
              {"DniDeNueveDigitos", {{1, "4"}, {2, "123456789"}}, "El número de documento ingresado es incorrecto.", 2},
              {"TorreConCaracterDeControl", {{13, "A\x01"}}, "El campo Torre contiene un caracter no válido: 'código 1'.", 13},
              {"PisoLargo", {{14, "1234"}}, "El campo Piso admite hasta 3 caracteres.", 14},
              // The address editor's own rules, on the address as it is stored.
              {"PartidaCeros", {{26, "1230000001"}}, "Debe Ingresar una Partida Válida!", 26},
              {"PartidoCeros", {{26, "0001234561"}}, "Debe Ingresar el número del Partido!", 26},
              {"CodigoPostalDeOtraProvincia", {{19, "1001"}}, "Debe Ingresar un Código Postal válido!", 19},
          });
}

// Work records. Unlike sales, the agent's own CUIT passes here. A start date moved past the end
// date (position 3) is reported at the end date's position 4.
TEST_F(RegistroTest, Obras)
{
    // Selected before the first check, since every work case below is expected under this
    // activity.
    usarActividad(QStringLiteral("E"));
    corro(2, {
                 {"Valida", {}, "", -1},
                 {"CuitDelAgente", {{2, "30-71234567-1"}}, "", -1},
                 {"InicioDespuesDelFin", {{3, "21/12/2006"}}, " La fecha tentativa de inicio no puede ser superior a la de fin.", 4},
                 {"PorcentajeCien", {{5, "100"}}, " El porcentaje de ejecución debe estar entre 0 y 99.", 5},
                 {"SuperficieCero", {{6, "0"}}, " La superficie cubierta debe estar entre 1 y 9999999.", 6},
                 {"SemicubiertaCero", {{7, "0"}}, " La superficie semicubierta debe estar entre 1 y 9999999.", 7},
                 {"RegimenDos", {{8, "2"}}, " El valor para régimen PH debe ser cero para NO y uno para SI.", 8},
                 {"ExpedienteSoloDigitos",
                  {{9, "120000120034"}},
                  " El formato para el expediente municipal debe ser de dos letras seguidas de diez digitos.",
                  9},
                 {"ExpedienteVacio", {{9, ""}}, "", -1},
                 {"SinPartida", {{28, "0000000000"}}, "Debe informar el Número de Partido-Partida.", 28},
                 {"PartidaCorta", {{28, "123456789"}}, "La longitud del Número de Partida es incorrecto.", 28},
                 {"ExpedienteLetraYDigito", {{9, "A11234567890"}}, "Debe ingresar dos letras.", 9},
                 {"ExpedienteNumeroCero", {{9, "AB0000000001"}}, "Debe ingresar un número mayor a cero.", 9},
                 {"TipoQueLasObrasNoUsan", {{1, "5"}, {2, "12345678"}}, "No existe el tipo de documento 5.", 1},
                 {"PartidaCeros", {{28, "1010000001"}}, "Debe Ingresar una Partida Válida!", 28},
                 {"PartidoCeros", {{28, "0001234561"}}, "Debe Ingresar el número del Partido!", 28},
                 {"CodigoPostalDeOtraProvincia", {{21, "1001"}}, "Debe Ingresar un Código Postal válido!", 21},
                 {"SinNumeroConObservacion", {{11, "0"}, {12, "1"}, {27, "CASA AZUL"}}, "", -1},
                 {"RutaYKilometro", {{10, ""}, {11, "0"}, {13, "2"}, {14, "10"}, {27, "FRENTE A LA ESTACION"}}, "", -1},
             });
}

// A sale saved through the screen with emission number 123 makes an imported line with emission
// 00000123 a repeat, so the match does not depend on leading zeros. An emission of 124 passes.
TEST_F(RegistroTest, RepetidoEnLaDeclaracion)
{
    // Entered by hand on the screen, then imported.
    detalle::guardoVenta(app(), key_, ventaDePantalla(QStringLiteral("GOMEZ ANA"), cuitComprador(3), 123));
    EXPECT_EQ(mensaje(1, {{5, "00000123"}}), QStringLiteral("No puede repetirse el registro "));
    EXPECT_EQ(chequeo(1, {{5, "00000123"}})->campo, 4); // as the screen, on the branch
    EXPECT_EQ(mensaje(1, {{5, "124"}}), QString());
}

// A stored work with all three file-number parts set makes the unchanged valid work line a repeat,
// reported at position 9.
TEST_F(RegistroTest, ExpedienteRepetido)
{
    usarActividad(QStringLiteral("E"));
    detalle::Obra o;
    o.apellidoNombre = QStringLiteral("OBRA");
    o.tipoDocume = 1;
    o.controlCUIT = true;
    o.documento = QStringLiteral("20-12345678-6");
    o.fechaInicio = QDate(2006, 1, 1);
    o.fechaFin = QDate(2006, 2, 1);
    o.porcEjecucion = 1;
    o.supCub = 1;
    o.supSemiCub = 1;
    o.expediente1 = QStringLiteral("AB");
    o.expediente2 = QStringLiteral("12");
    o.expediente3 = QStringLiteral("34");
    detalle::guardoObra(app(), key_, o);
    // The empty change list means the valid row itself collides with the stored work. The expected
    // message ends in a blank that is compared exactly.
    EXPECT_EQ(mensaje(2, {}), QStringLiteral("No puede repetirse el registro "));
    EXPECT_EQ(chequeo(2, {})->campo, 9);
    // A work without a file number never collides.
    detalle::Obra sin = o;
    // The chained assignment clears all three parts. After this second work is stored, a line
    // whose file number is cleared must still pass.
    sin.expediente1 = sin.expediente2 = sin.expediente3 = QString();
    detalle::guardoObra(app(), key_, sin);
    EXPECT_EQ(mensaje(2, {{9, ""}}), QString());
}

TEST_F(RegistroTest, ValorQueNoSeConvierteNoPasa)
{
    // The field checks already refuse these; the record check never lets them through as zero.
    EXPECT_FALSE(chequeo(1, {{4, "1a"}}).has_value());
    // Day 32 is out of range for January, so the date is refused in the same way as the
    // non-numeric branch at position 4.
    EXPECT_FALSE(chequeo(1, {{3, "32/01/2006"}}).has_value());
}

} // namespace
} // namespace velda::test
