/*
 * Builds fixed sample addresses, sales and works and saves them through the details core, each
 * record followed by its address. domicilioDePrueba is the base that the first of
 * domiciliosVariados' three addresses copies and fills out; cargoVentas and cargoObras each pair
 * their three records with those three addresses in order. Each record is saved first because the
 * result of guardoVenta or guardoObra is what guardoDomicilio takes. Sales use address type 1 and
 * leave Partido-Partida uninformed on the second and third addresses; works use type 2 with it
 * informed on all three.
 */
#pragma once

// Declarations whose records use every field, full and empty, saved through the
// details core as the entry screens save them.

#include "details/Corralones.h"
#include "details/Domicilios.h"
#include "details/EmpConstructoras.h"

#include <vector>

namespace velda::test {

// A complete street address in the demo province, its Partido-Partida not informed.
inline detalle::Domicilio domicilioDePrueba()
{
    detalle::Domicilio d;
    d.calle = QStringLiteral("SAN MARTIN");
    d.numero = QStringLiteral("123");
    d.provincia = 2;
    d.cPostal = QStringLiteral("1900");
    d.localidad = QStringLiteral("PUERTO VALDORA");
    // "000", "000000" and "0" are how an uninformed Partido-Partida is written, the same values
    // the loop below puts on addresses when conPartida is false.
    d.partido = QStringLiteral("000");
    d.partida = QStringLiteral("000000");
    d.digito = QStringLiteral("0");
    return d;
}

// Addresses: a street with everything, a route with its km, a street without number.
inline std::vector<detalle::Domicilio> domiciliosVariados(bool conPartida)
{
    detalle::Domicilio lleno = domicilioDePrueba();
    lleno.calle = QStringLiteral("AV. SAN MARTIN");
    lleno.numero = QStringLiteral("1234");
    lleno.torre = QStringLiteral("A");
    lleno.piso = QStringLiteral("12");
    lleno.depto = QStringLiteral("B");
    lleno.manzana = QStringLiteral("7");
    lleno.telPref = QStringLiteral("221");
    lleno.telNro = QStringLiteral("4567890");
    lleno.faxPref = QStringLiteral("2214");
    lleno.faxNro = QStringLiteral("9876543210");
    lleno.email = QStringLiteral("ventas@corralon.com.ar");
    lleno.observacion = QStringLiteral("PORTON VERDE");
    lleno.partido = QStringLiteral("101");
    lleno.partida = QStringLiteral("123456");
    lleno.digito = QStringLiteral("7");

    // A route address has no street or number, only route and km; the km uses a decimal comma.
    detalle::Domicilio ruta;
    ruta.ruta = QStringLiteral("2");
    ruta.km = QStringLiteral("35,5");
    ruta.provincia = 2;
    ruta.cPostal = QStringLiteral("1902");
    ruta.localidad = QStringLiteral("SAN CIRILO");
    ruta.observacion = QStringLiteral("MANO IZQUIERDA");

    detalle::Domicilio sinNumero;
    sinNumero.calle = QStringLiteral("CALLE 7");
    // The number is left empty and sinNumero set instead.
    sinNumero.sinNumero = true;
    sinNumero.provincia = 2;
    sinNumero.cPostal = QStringLiteral("1904");
    sinNumero.localidad = QStringLiteral("LOS ÁLAMOS");
    sinNumero.observacion = QStringLiteral("FRENTE A LA PLAZA");

    // The loop edits the vector's copies; comparing addresses with d.front() keeps the full first
    // one at its own 101-123456-7 in both modes.
    std::vector<detalle::Domicilio> d = {lleno, ruta, sinNumero};
    for (detalle::Domicilio& x : d) {
        if (!conPartida && &x != &d.front()) {
            // Not informed: as the editor leaves it ticked.
            x.partido = QStringLiteral("000");
            x.partida = QStringLiteral("000000");
            x.digito = QStringLiteral("0");
        } else if (x.partido.isEmpty()) {
            x.partido = QStringLiteral("102");
            x.partida = QStringLiteral("000321");
            x.digito = QStringLiteral("0");
        }
    }
    return d;
}

// Three sales: every field given; a DNI without delivery note; a CDI by route.
inline void cargoVentas(Database& db, const DeclarationKey& key)
{
    detalle::Venta a;
    a.apellidoNombre = QStringLiteral("ÁLVAREZ & CÍA. S.R.L.");
    a.tipoDocume = 1;
    a.documento = QStringLiteral("20-12345678-6");
    a.fechaEmision = QDate(2006, 1, 2);
    a.sucursal = 12;
    a.nroEmision = 345;
    a.remito1 = 1;
    a.remito2 = 23;
    a.importe = Importe::deDecimos(1234567);
    detalle::Venta b;
    b.apellidoNombre = QStringLiteral("BENITEZ ANA");
    b.tipoDocume = 4;
    b.documento = QStringLiteral("12345678");
    b.fechaEmision = QDate(2006, 4, 30);
    b.sucursal = 1;
    b.nroEmision = 99999999;
    b.importe = Importe::deDecimos(1);
    // c starts as a copy of a, so the date, branch and importe it does not override are a's;
    // clearing remito1 leaves only remito2 set.
    detalle::Venta c = a;
    c.apellidoNombre = QStringLiteral("CORTÉS, JUAN (HIJO)");
    c.tipoDocume = 3;
    c.documento = QStringLiteral("20-12345679-4");
    c.nroEmision = 346;
    c.remito1 = std::nullopt;
    c.remito2 = 99999999;
    c.importe = Importe::deDecimos(999999999);
    // False: only the first sale's address carries a Partido-Partida.
    const auto domicilios = domiciliosVariados(false);
    int i = 0;
    for (const detalle::Venta& v : {a, b, c})
        detalle::guardoDomicilio(db, key, detalle::guardoVenta(db, key, v), 1, domicilios[size_t(i++)]);
}

// Three works: every field given; no file number, not under PH; a DNI.
inline void cargoObras(Database& db, const DeclarationKey& key)
{
    detalle::Obra a;
    a.apellidoNombre = QStringLiteral("ÁLAMOS DEL SUR S.A.");
    a.tipoDocume = 1;
    a.documento = QStringLiteral("30-71234567-1");
    a.fechaInicio = QDate(2005, 12, 1);
    a.fechaFin = QDate(2007, 3, 31);
    a.porcEjecucion = 40;
    a.supCub = 1200;
    a.supSemiCub = 350;
    a.regimenPH = true;
    a.expediente1 = QStringLiteral("AB");
    a.expediente2 = QStringLiteral("120");
    a.expediente3 = QStringLiteral("34");
    detalle::Obra b;
    b.apellidoNombre = QStringLiteral("BRUNO HNOS");
    b.tipoDocume = 4;
    b.documento = QStringLiteral("23456789");
    b.fechaInicio = QDate(2006, 2, 1);
    b.fechaFin = QDate(2006, 2, 1);
    b.porcEjecucion = 0;
    b.supCub = 1;
    b.supSemiCub = 1;
    // c starts as a copy of a, so its dates are a's; it then takes the large areas and file number
    // and turns PH off.
    detalle::Obra c = a;
    c.apellidoNombre = QStringLiteral("CASAS, PEDRO");
    c.tipoDocume = 2;
    c.documento = QStringLiteral("20-12345680-8");
    c.porcEjecucion = 99;
    c.supCub = 9999999;
    c.supSemiCub = 9999999;
    c.regimenPH = false;
    c.expediente1 = QStringLiteral("ZX");
    c.expediente2 = QStringLiteral("999999");
    c.expediente3 = QStringLiteral("9999");
    // True: every work's address carries a Partido-Partida.
    const auto domicilios = domiciliosVariados(true);
    int i = 0;
    for (const detalle::Obra& o : {a, b, c})
        detalle::guardoDomicilio(db, key, detalle::guardoObra(db, key, o), 2, domicilios[size_t(i++)]);
}

} // namespace velda::test
