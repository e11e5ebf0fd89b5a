#pragma once

#include "details/Domicilios.h"

namespace velda::test {

// A complete street address in the demo province.
inline detalle::Domicilio domicilioDePrueba()
{
    detalle::Domicilio d;
    d.calle = QStringLiteral("SAN MARTIN");
    d.numero = QStringLiteral("123");
    d.provincia = 2;
    d.cPostal = QStringLiteral("1900");
    d.localidad = QStringLiteral("PUERTO VALDORA");
    d.partido = QStringLiteral("000");
    d.partida = QStringLiteral("000000");
    d.digito = QStringLiteral("0");
    return d;
}

} // namespace velda::test
