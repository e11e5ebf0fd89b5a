#include "Fixture.h"

#include "details/Corralones.h"
#include "details/EmpConstructoras.h"
#include "import/ChequeoRegistro.h"

namespace velda::test {
namespace {

using namespace importacion;

struct Cambio {
    int campo; // 0-based position in the layout
    const char* valor;
};

struct CasoRegistro {
    const char* nombre;
    std::vector<Cambio> cambios;
    const char* mensaje; // "" when the record passes
};

class RegistroTest : public ImportTest {
protected:
    // The record check of one delimited line, its values read as the reading reads them.
    std::optional<QString> chequeo(int tipoReg, const std::vector<Cambio>& cambios)
    {
        QStringList campos = tipoReg == 1 ? ventaValida() : obraValida();
        for (const Cambio& c : cambios)
            campos[c.campo] = QString::fromUtf8(c.valor);
        const Diseno d = cargoDiseno(sistema(), tipoReg);
        LectorLineas lector(d, TipoArchivo::Delimitado, u';', [](qint64) { return std::optional<bool>(); });
        const auto leida = lector.leo(delimitada(campos), 1);
        Contexto c;
        c.app = &app();
        c.sistema = &sistema();
        c.key = key_;
        c.ref = Referencias(sistema());
        return tipoReg == 1 ? datosCorralonCorrectos(c, leida.valores) : datosEmpConstructorasCorrectos(c, leida.valores);
    }
    void corro(int tipoReg, const std::vector<CasoRegistro>& casos)
    {
        for (const auto& c : casos) {
            const auto r = chequeo(tipoReg, c.cambios);
            ASSERT_TRUE(r.has_value()) << c.nombre;
            EXPECT_EQ(*r, QString::fromUtf8(c.mensaje)) << c.nombre;
        }
    }
};

TEST_F(RegistroTest, Corralones)
{
    corro(1, {
                 {"Valido", {}, ""},
                 {"SinNombre", {{0, "   "}}, " El nombre del comprador no puede ser vacío."},
                 {"NombreConSignos", {{0, "PEREZ*JUAN"}}, " Existen caracteres no permitidos en Apellido y nombre / Razón Social"},
                 {"SinTipoDeDocumento", {{1, "0"}}, "Debe definir un tipo de documento."},
                 {"TipoInexistente", {{1, "9"}}, "No existe el tipo de documento."},
                 {"CuitSinGuiones", {{2, "20123456786"}}, "- Nro. de CUIT deben ser de la forma ('99-99999999-9')."},
                 {"CuitErroneo", {{2, "20-12345678-0"}}, "- Nro. de CUIT erróneo."},
                 {"CuitDelAgente", {{2, "30-71234567-1"}}, "CUIT del comprador no puede ser igual al CUIT del agente que declara"},
                 {"DniConLetras", {{1, "4"}, {2, "12A"}}, "El campo número de documento debe ser numérico."},
                 {"DniCero", {{1, "4"}, {2, "0"}}, "El campo número de documento debe ser un número mayor a cero."},
                 {"FueraDelPeriodo", {{3, "15/05/2006"}}, "La fecha de emisón debe estar en el rango del 01/01/2006 al 30/04/2006"},
                 {"FueraDelPeriodoYSucursalCero", {{3, "15/05/2006"}, {4, "0"}}, " El número de sucursal debe estar entre 1 y 9999."},
                 {"UltimoDiaDelPeriodo", {{3, "30/04/2006"}}, ""},
                 {"EmisionCero", {{5, "0"}}, " El número de emisión debe estar entre 1 y 99999999."},
                 {"EmisionConComa", {{5, "12,5"}}, " El número de emisión no puede tener coma o punto decimal."},
                 {"RemitoMalFormado", {{6, "12-12345678"}}, " El formato para el número de remito debe ser de 9999-99999999."},
                 {"RemitoBien", {{6, "0001x00000023"}}, ""},
                 {"ImporteCero", {{7, "0"}}, " El importe debe estar entre 1 y 999999999."},
                 {"ImporteConDecimales", {{7, "12,5"}}, " El importe no puede tener coma o punto decimal."},
                 {"SinCalleNiRuta", {{8, ""}}, "La Calle, o la Ruta y el Kilómetro del domicilio no puede ser vacio."},
                 {"SinNumeroNiSN", {{9, "0"}}, "El campo Nro. de Casa  y Sin Numero del domicilio no pueden ser vacios los 2."},
                 {"NumeroYSN", {{10, "1"}}, "El campo Nro. de Casa  y Sin Numero del domicilio no pueden estar completos los 2."},
                 {"CalleYRuta",
                  {{11, "2"}, {12, "10"}},
                  "Si existe el campo Calle y el Número del domicilio, entonces No debe indicar la Ruta y/o el Kilómetro."},
                 {"NumeroYRuta",
                  {{8, ""}, {11, "2"}, {12, "10"}},
                  "Si existe la Calle y el Número del domicilio, No debe indicar la Ruta y/o el Kilómetro."},
                 {"RutaSinKm", {{8, ""}, {9, "0"}, {11, "2"}}, "La Ruta y el Kilómetro del domicilio no puede ser vacio o cero."},
                 {"RutaSinObservacion", {{8, ""}, {9, "0"}, {11, "2"}, {12, "10"}}, "Debe Ingresar Alguna Observación para el domicilio."},
                 {"RutaConObservacion", {{8, ""}, {9, "0"}, {11, "2"}, {12, "10"}, {25, "FRENTE A LA ESTACION"}}, ""},
                 {"SNConObservacion", {{9, "0"}, {10, "1"}, {25, "CASA AZUL"}}, ""},
                 {"SinLocalidad", {{17, ""}}, "La Localidad del domicilio no puede ser vacio."},
                 {"CodigoPostalAlto", {{19, "99999"}}, "El codigo Postal del domicilio del sumistro es incorrecto."},
                 {"ProvinciaTres", {{18, "3"}}, "El codigo de Provincia del domicilio debe ser 2, Valdora."},
                 {"ProvinciaAlta", {{18, "26"}}, "El codigo de Provincia del domicilio es incorrecto."},
                 {"MailSinArroba", {{24, "JUAN"}}, "La Dirección de Mail no es válida."},
                 {"PartidaCorta", {{26, "123456789"}}, "La longitud del Número de Partida es incorrecto."},
                 {"PartidaCompleta", {{26, "1234567890"}}, ""},
                 {"PartidaVacia", {{26, ""}}, ""},
                 {"TelefonoDeDiezDigitos", {{21, "4412345678"}}, ""},
                 // Past the file's own rules, the limits of the entry screens.
                 {"PasaporteMasLargoQueSuTipo", {{1, "7"}, {2, "1234567890"}}, "El número de documento ingresado es incorrecto."},
                 {"DniDeNueveDigitos", {{1, "4"}, {2, "123456789"}}, "El número de documento ingresado es incorrecto."},
                 {"TorreConCaracterDeControl", {{13, "A\x01"}}, "El campo Torre contiene un caracter no válido: 'código 1'."},
                 {"PisoLargo", {{14, "1234"}}, "El campo Piso admite hasta 3 caracteres."},
             });
}

TEST_F(RegistroTest, Obras)
{
    usarActividad(QStringLiteral("E"));
    corro(2, {
                 {"Valida", {}, ""},
                 {"CuitDelAgente", {{2, "30-71234567-1"}}, ""},
                 {"InicioDespuesDelFin", {{3, "21/12/2006"}}, " La fecha tentativa de inicio no puede ser superior a la de fin."},
                 {"PorcentajeCien", {{5, "100"}}, " El porcentaje de ejecución debe estar entre 0 y 99."},
                 {"SuperficieCero", {{6, "0"}}, " La superficie cubierta debe estar entre 1 y 9999999."},
                 {"SemicubiertaCero", {{7, "0"}}, " La superficie semicubierta debe estar entre 1 y 9999999."},
                 {"RegimenDos", {{8, "2"}}, " El valor para régimen PH debe ser cero para NO y uno para SI."},
                 {"ExpedienteSoloDigitos",
                  {{9, "120000120034"}},
                  " El formato para el expediente municipal debe ser de dos letras seguidas de diez digitos."},
                 {"ExpedienteVacio", {{9, ""}}, ""},
                 {"SinPartida", {{28, "0000000000"}}, "Debe informar el Número de Partido-Partida."},
                 {"PartidaCorta", {{28, "123456789"}}, "La longitud del Número de Partida es incorrecto."},
                 {"ExpedienteLetraYDigito", {{9, "A11234567890"}}, "Debe ingresar dos letras."},
                 {"ExpedienteNumeroCero", {{9, "AB0000000001"}}, "Debe ingresar un número mayor a cero."},
                 {"TipoQueLasObrasNoUsan", {{1, "5"}, {2, "12345678"}}, "No existe el tipo de documento 5."},
             });
}

TEST_F(RegistroTest, RepetidoEnLaDeclaracion)
{
    // Entered by hand on the screen, then imported.
    detalle::guardoVenta(app(), key_, ventaDePantalla(QStringLiteral("GOMEZ ANA"), cuitComprador(3), 123));
    EXPECT_EQ(chequeo(1, {{5, "00000123"}}), QStringLiteral("No puede repetirse el registro "));
    EXPECT_EQ(chequeo(1, {{5, "124"}}), QString());
}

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
    EXPECT_EQ(chequeo(2, {}), QStringLiteral("No puede repetirse el registro "));
    // A work without a file number never collides.
    detalle::Obra sin = o;
    sin.expediente1 = sin.expediente2 = sin.expediente3 = QString();
    detalle::guardoObra(app(), key_, sin);
    EXPECT_EQ(chequeo(2, {{9, ""}}), QString());
}

TEST_F(RegistroTest, ValorQueNoSeConvierteNoPasa)
{
    // The field checks already refuse these; the record check never lets them through as zero.
    EXPECT_EQ(chequeo(1, {{4, "1a"}}), std::nullopt);
    EXPECT_EQ(chequeo(1, {{3, "32/01/2006"}}), std::nullopt);
}

} // namespace
} // namespace velda::test
