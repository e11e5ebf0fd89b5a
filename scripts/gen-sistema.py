#!/usr/bin/env python3
"""Writes data/sistema.sql, the demo host's reference tables (our own content)."""
import datetime
import os
import sys

TRUE = -1  # Yes as the stored files hold it; readers take any non-zero as true


def q(v):
    if v is None:
        return "NULL"
    if isinstance(v, bool):
        return str(TRUE if v else 0)
    if isinstance(v, (int, float)):
        return str(v)
    return "'" + str(v).replace("'", "''") + "'"


def inserts(out, table, cols, rows):
    out.append(f"INSERT INTO {table} ({', '.join(cols)}) VALUES")
    out.append(",\n".join("    (" + ", ".join(q(v) for v in r) + ")" for r in rows) + ";")
    out.append("")


SCHEMA = """
CREATE TABLE MsgConfig (
    NombreAplicativo TEXT,
    Mensaje TEXT,
    Activo INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE Importacion (
    idTipoReg INTEGER NOT NULL,
    Orden INTEGER NOT NULL,
    conCepto TEXT,
    Campo TEXT,
    formato TEXT,
    longitud INTEGER,
    desde INTEGER,
    hasta INTEGER,
    ValorMi TEXT,
    ValorMa TEXT,
    Requerido INTEGER NOT NULL DEFAULT 0,
    EsRango INTEGER NOT NULL DEFAULT 0,
    LeyTipo TEXT,
    Obs TEXT,
    PRIMARY KEY (idTipoReg, Orden)
);
CREATE TABLE TipoDDJJ (
    IdTipoDJ INTEGER PRIMARY KEY,
    descrip TEXT NOT NULL
);
CREATE TABLE Caracter (
    IdCaracter INTEGER PRIMARY KEY,
    descrip TEXT NOT NULL
);
CREATE TABLE DocumentoFirmante (
    idTipoDoc INTEGER PRIMARY KEY,
    descrip TEXT NOT NULL,
    controlCUIT INTEGER NOT NULL DEFAULT 0,
    extPF INTEGER NOT NULL DEFAULT 0,
    extPJ INTEGER NOT NULL DEFAULT 0,
    nacPF INTEGER NOT NULL DEFAULT 0,
    nacPJ INTEGER NOT NULL DEFAULT 0,
    soloNumeros INTEGER NOT NULL DEFAULT 0,
    largoMaximo INTEGER NOT NULL DEFAULT 0,
    mascara TEXT
);
CREATE TABLE TipoDocumento (
    IdTipoDoc INTEGER PRIMARY KEY,
    descrip TEXT NOT NULL,
    controlCUIT INTEGER NOT NULL DEFAULT 0,
    idTipoClaveDoc INTEGER NOT NULL DEFAULT 2,
    extPF INTEGER NOT NULL DEFAULT 0,
    extPJ INTEGER NOT NULL DEFAULT 0,
    nacPF INTEGER NOT NULL DEFAULT 0,
    nacPJ INTEGER NOT NULL DEFAULT 0,
    soloNumeros INTEGER NOT NULL DEFAULT 0,
    largoMaximo INTEGER NOT NULL DEFAULT 0,
    mascara TEXT
);
CREATE TABLE Provincias (
    Codigo INTEGER PRIMARY KEY,
    Provincia TEXT NOT NULL
);
CREATE TABLE CPostal_lnk_Provincia (
    Id_CPostal INTEGER NOT NULL,
    Id_Provincia INTEGER NOT NULL,
    PRIMARY KEY (Id_CPostal, Id_Provincia)
);
CREATE TABLE CPostales (
    n_CPostal INTEGER PRIMARY KEY,
    Localidad TEXT
);
CREATE TABLE Partido (
    Partido INTEGER PRIMARY KEY,
    Descrip TEXT NOT NULL,
    idPartido INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE TipoMulta (
    codigo INTEGER PRIMARY KEY,
    descrip TEXT NOT NULL
);
CREATE TABLE Vencimientos (
    v_anio INTEGER NOT NULL,
    v_periodo INTEGER NOT NULL,
    v_FechaVencimiento DATETIME NOT NULL,
    PRIMARY KEY (v_anio, v_periodo)
);
CREATE TABLE codBarras (
    digitos TEXT PRIMARY KEY,
    caracter TEXT NOT NULL
);
"""

MSG = [("Bienvenido al Régimen de Información de Corralones y Empresas Constructoras",
        "Este aplicativo le permite confeccionar las declaraciones juradas cuatrimestrales "
        "del régimen de información de la Provincia de Valdora.\n\n"
        "Antes de comenzar, complete la actividad del agente y los datos de su firmante.\n"
        "Luego cargue el detalle de cada período, a mano o importándolo desde un archivo de texto, "
        "y genere la presentación desde la lista de declaraciones juradas.\n\n"
        "Recuerde conservar una copia del archivo generado hasta confirmar su recepción.", TRUE)]

TIPO_DDJJ = [(1, "Original"), (2, "Rectificativa"), (3, "Pago de multas")]

CARACTER = [(1, "Titular"), (2, "Presidente"), (3, "Socio Gerente"), (4, "Apoderado"),
            (5, "Director"), (6, "Gerente"), (7, "Responsable")]

# id, descrip, controlCUIT, idTipoClaveDoc, extPF, extPJ, nacPF, nacPJ, soloNumeros, largoMaximo, mascara
# Buyer type ids travel in one-digit fields: keep them within 1..9.
T, F = True, False
CUIT_MASK = "##-########-#"
DOCS = [
    (1, "CUIT", T, 1, T, T, T, T, T, 13, CUIT_MASK),
    (2, "CUIL", T, 1, T, F, T, F, T, 13, CUIT_MASK),
    (3, "CDI", T, 1, T, T, T, F, T, 13, CUIT_MASK),
    (4, "DNI", F, 1, F, F, T, F, T, 8, ""),
    (5, "LE", F, 2, F, F, T, F, T, 8, ""),
    (6, "LC", F, 2, F, F, T, F, T, 8, ""),
    (7, "Pasaporte", F, 2, T, F, T, F, F, 9, ""),
    (8, "Cédula de Identidad", F, 2, T, F, T, F, F, 10, ""),
]
# The signer is always a person: no CUIT of a company.
SIGNER_DOCS = [(d[0], d[1], d[2], d[3], d[4], F, d[6], F) + d[8:] for d in DOCS]

PROVINCIAS = [
    (1, "Ciudad Autónoma de Buenos Aires"), (2, "Valdora"), (3, "Catamarca"), (4, "Córdoba"),
    (5, "Corrientes"), (6, "Entre Ríos"), (7, "Jujuy"), (8, "Mendoza"), (9, "La Rioja"),
    (10, "Salta"), (11, "San Juan"), (12, "San Luis"), (13, "Santa Fe"),
    (14, "Santiago del Estero"), (15, "Tucumán"), (16, "Chaco"), (17, "Chubut"),
    (18, "Formosa"), (19, "Misiones"), (20, "Neuquén"), (21, "La Pampa"), (22, "Río Negro"),
    (23, "Santa Cruz"), (24, "Tierra del Fuego, Antártida e Islas del Atlántico Sur"), (25, "Buenos Aires"),
]

# The address rows carry 0 (province 1), 555 (Valdora) or 999 (any other); the import
# refuses a district above the highest idPartido, so idPartido follows Partido.
PARTIDOS = [
    (0, "CIUDAD AUTONOMA DE BUENOS AIRES", 0),
    (101, "PUERTO VALDORA", 101), (102, "SAN CIRILO", 102), (103, "VILLA TORNAL", 103),
    (104, "LAGUNA FRIA", 104), (105, "GENERAL ARREDONDO", 105), (106, "LOS MIMBRES", 106),
    (107, "COLONIA SAUCE", 107), (108, "CERRO PARDO", 108),
    (555, "VALDORA", 555),
    (999, "OTRAS PROVINCIAS", 999),
]

# The fine presentation names 1 "Deberes formales", 2 "Por omision" and any other code "Defraudacion".
TIPO_MULTA = [(1, "Deberes formales - Presentación fuera de término"), (2, "Por omisión - Falta de presentación"),
              (3, "Defraudación"), (4, "Defraudación - Datos inexactos"),
              (5, "Defraudación - Ocultamiento de operaciones"), (6, "Defraudación - Reincidencia")]


VALDORA_LOCALITIES = [
    "PUERTO VALDORA", "SAN CIRILO", "VILLA TORNAL", "LAGUNA FRIA", "GENERAL ARREDONDO", "LOS MIMBRES",
    "COLONIA SAUCE", "CERRO PARDO", "PASO DEL MOLLE", "ARROYO CHATO", "SANTA ELVIRA", "LAS TALITAS",
    "PUEBLO NUEVO", "EL TRIBUTO", "LA CALANDRIA", "VILLA ROSAURA", "ESTACION OLAVE", "BAJO HONDO",
    "CAÑADA LARGA", "LOS ESPINILLOS", "SAN FERMIN", "PUNTA ARENISCA", "MONTE GRANDE DEL SUR", "LA HERRADURA",
    "ISLA VERDE", "CAMPO ALEGRE", "VILLA OCAMPO DE VALDORA", "EL PALENQUE", "LOMA BLANCA", "RINCON DE LUNA",
    "TRES POZOS", "LAGUNA DEL CISNE", "PARAJE EL SAUZAL", "COSTA AZUL", "SAN BENIGNO", "LAS PIEDRITAS",
    "EL MANANTIAL", "VILLA ARAUCO", "LOS CARDALES DEL SUR", "COLONIA FRANCESA", "EL DORADO DE VALDORA",
    "PUERTO ESCONDIDO", "LA ESTACADA", "CHACRAS DEL OESTE", "VILLA ERMINDA", "SAN LINO", "EL CARDON",
    "LAGO CHICO", "PIEDRA MORA", "NUEVA ESPERANZA", "EL MIRADOR", "LOS ALGARROBOS", "CAMPO DEL CIELO",
    "VILLA DEL PARQUE ALTO", "SANTA TERESITA DEL SUR", "EL RECODO", "ARROYO SECO DE VALDORA", "LA PORTADA",
    "COLONIA ESTHER", "BARRANCAS ROJAS",
]

# Other provinces: a few real cities with their usual four-digit codes.
OTHER_CODES = {
    1: [(1001, "CIUDAD AUTONOMA DE BUENOS AIRES"), (1035, "SAN NICOLAS"), (1107, "PUERTO MADERO"),
        (1405, "CABALLITO"), (1425, "PALERMO"), (1428, "BELGRANO")],
    3: [(4700, "SAN FERNANDO DEL VALLE DE CATAMARCA"), (4750, "BELEN"), (5260, "RECREO")],
    4: [(5000, "CORDOBA"), (5800, "RIO CUARTO"), (5900, "VILLA MARIA"), (5152, "VILLA CARLOS PAZ")],
    5: [(3400, "CORRIENTES"), (3450, "GOYA"), (3340, "SANTO TOME")],
    6: [(3100, "PARANA"), (3260, "CONCEPCION DEL URUGUAY"), (3200, "CONCORDIA"), (2820, "GUALEGUAYCHU")],
    7: [(4600, "SAN SALVADOR DE JUJUY"), (4612, "PALPALA"), (4624, "HUMAHUACA")],
    8: [(5500, "MENDOZA"), (5600, "SAN RAFAEL"), (5570, "SAN MARTIN")],
    9: [(5300, "LA RIOJA"), (5360, "CHILECITO")],
    10: [(4400, "SALTA"), (4530, "SAN RAMON DE LA NUEVA ORAN"), (4560, "TARTAGAL")],
    11: [(5400, "SAN JUAN"), (5442, "CAUCETE")],
    12: [(5700, "SAN LUIS"), (5730, "VILLA MERCEDES")],
    13: [(3000, "SANTA FE"), (2000, "ROSARIO"), (2300, "RAFAELA"), (2600, "VENADO TUERTO")],
    14: [(4200, "SANTIAGO DEL ESTERO"), (4300, "LA BANDA")],
    15: [(4000, "SAN MIGUEL DE TUCUMAN"), (4107, "YERBA BUENA"), (4146, "CONCEPCION")],
    16: [(3500, "RESISTENCIA"), (3700, "PRESIDENCIA ROQUE SAENZ PEÑA")],
    17: [(9100, "TRELEW"), (9103, "RAWSON"), (9000, "COMODORO RIVADAVIA"), (9120, "PUERTO MADRYN")],
    18: [(3600, "FORMOSA"), (3610, "CLORINDA")],
    19: [(3300, "POSADAS"), (3370, "PUERTO IGUAZU"), (3360, "OBERA")],
    20: [(8300, "NEUQUEN"), (8370, "SAN MARTIN DE LOS ANDES"), (8318, "PLAZA HUINCUL")],
    21: [(6300, "SANTA ROSA"), (6360, "GENERAL PICO")],
    22: [(8500, "VIEDMA"), (8400, "SAN CARLOS DE BARILOCHE"), (8332, "GENERAL ROCA")],
    23: [(9400, "RIO GALLEGOS"), (9405, "EL CALAFATE"), (9011, "CALETA OLIVIA")],
    24: [(9410, "USHUAIA"), (9420, "RIO GRANDE")],
    25: [(7600, "MAR DEL PLATA"), (8000, "BAHIA BLANCA"), (7000, "TANDIL"), (1870, "AVELLANEDA"),
         (1832, "LOMAS DE ZAMORA"), (2900, "SAN NICOLAS DE LOS ARROYOS"), (7300, "AZUL")],
}


def postal_codes():
    rows = []  # (code, province, locality)
    # Valdora holds the 1900 and 6000 ranges: forty codes in the first, twenty in the second.
    valdora = [1900 + 2 * i for i in range(40)] + [6000 + 4 * i for i in range(20)]
    for code, name in zip(valdora, VALDORA_LOCALITIES):
        rows.append((code, 2, name))
    for prov, codes in OTHER_CODES.items():
        for code, name in codes:
            rows.append((code, prov, name))
    codes = [c for c, _, _ in rows]
    assert len(codes) == len(set(codes)) and min(codes) >= 1000, "postal codes must be unique, four digits"
    return rows


def vencimientos():
    rows = []
    for year in range(2005, 2031):
        for period, (y, m) in ((1, (year, 5)), (2, (year, 9)), (3, (year + 1, 1))):
            d = datetime.date(y, m, 15)
            while d.weekday() >= 5:
                d += datetime.timedelta(days=1)
            rows.append((year, period, d.strftime("%Y-%m-%d 00:00:00")))
    return rows


def cod_barras():
    rows = []
    for n in range(100):
        # "{" and "}" are the font's start and stop characters: no pair may use them.
        ch = chr(33 + n) if n <= 89 else chr(195 + n - 90)
        rows.append((f"{n:02d}", ch))
    return rows


# One row per staging column, in the staging table's order (the import writes the value
# of row p into column p). "CODDOC" and "CUITAGPER" mark the document type and number:
# the number is checked as a CUIT or as a plain number according to the type.
# (conCepto, Campo, formato, longitud, ValorMi, ValorMa, Requerido, EsRango, LeyTipo, Obs)
BUYER = [
    ("Apellido y Nombre / Razón Social", "Com_ApellidoNombre", "String", 50, None, None, T, F, "Texto",
     "Nombre del comprador o contratante, sin caracteres especiales."),
    ("Tipo de Documento", "CODDOC", "Byte", 1, "1", "9", T, T, "Número",
     "Código de la tabla de tipos de documento (1 CUIT, 2 CUIL, 3 CDI, 4 DNI...)."),
    ("Número de Documento / CUIT", "CUITAGPER", "String", 13, None, None, T, F, "CUIT / Número",
     "CUIT, CUIL o CDI con guiones (99-99999999-9); los demás documentos, sólo dígitos."),
]
SALE = [
    ("Fecha de Emisión", "Com_FechaEmision", "Date", 10, None, None, T, F, "Fecha",
     "Fecha de la factura, dd/mm/aaaa, dentro del cuatrimestre declarado."),
    ("Número de Sucursal", "Com_NroSucursal", "Integer", 4, "1", "9999", T, T, "Número",
     "Punto de venta de la factura, de 1 a 9999."),
    ("Número de Emisión", "Com_NroEmision", "Long", 8, "1", "99999999", T, T, "Número",
     "Número de la factura, de 1 a 99999999, sin puntos."),
    ("Número de Remito", "Com_NroRemito", "String", 13, None, None, F, F, "Texto",
     "Remito asociado con el formato 9999-99999999; puede quedar en blanco."),
    # Whole tenths: the import divides by 10, and a whole-number field refuses a comma or a point.
    ("Importe", "Com_Importe", "Long", 12, "1", "999999999", T, T, "Importe",
     "Total de la factura en décimos de peso, sólo dígitos, sin coma ni punto: "
     "el último dígito son los décimos (15205 = $ 1.520,5; 1520 = $ 152,0)."),
]
WORK = [
    ("Fecha Tentativa de Inicio", "Com_FechaInicio", "Date", 10, None, None, T, F, "Fecha",
     "Fecha prevista de inicio de la obra, dd/mm/aaaa."),
    ("Fecha Tentativa de Finalización", "Com_FechaFin", "Date", 10, None, None, T, F, "Fecha",
     "Fecha prevista de terminación, no anterior a la de inicio."),
    ("Porcentaje de Ejecución", "Com_PorcEjecucion", "Byte", 2, "0", "99", T, T, "Número",
     "Avance de la obra al cierre del período, de 0 a 99, entero."),
    ("Superficie Cubierta", "Com_SupCub", "Long", 7, "1", "9999999", T, T, "Número",
     "Superficie cubierta proyectada en metros cuadrados enteros, sin coma ni punto (120 = 120 m²), de 1 a 9999999."),
    # The import refuses a semi-covered surface of 0, so the layout says so.
    ("Superficie Semicubierta", "Com_SupSemiCub", "Long", 7, "1", "9999999", T, T, "Número",
     "Superficie semicubierta proyectada en metros cuadrados enteros, sin coma ni punto (45 = 45 m²), de 1 a 9999999."),
    ("Régimen de Propiedad Horizontal", "Com_RegimenPH", "Byte", 1, "0", "1", T, F, "Número",
     "1 si la obra está afectada al régimen de PH, 0 si no."),
    ("Expediente Municipal", "Com_ExpedienteMun", "String", 12, None, None, F, F, "Texto",
     "Dos letras seguidas de diez dígitos; puede quedar en blanco."),
]


def address(work):
    return [
        ("Calle", "t_Calle", "String", 40, None, None, F, F, "Texto",
         "Calle del domicilio; en blanco si se informa Ruta y Kilómetro."),
        ("Número", "n_Numero", "Long", 5, "0", "99999", F, T, "Número", "Número de casa; 0 si no tiene."),
        ("Sin Número", "b_Sin_Numero", "Byte", 1, "0", "1", F, F, "Número",
         "1 si el domicilio no tiene número (S/N), 0 si lo tiene."),
        ("Ruta", "n_Ruta", "Long", 6, "0", "999999", F, T, "Número", "Número de ruta; 0 si el domicilio tiene calle."),
        ("Kilómetro", "t_Km", "String", 6, None, None, F, F, "Texto", "Kilómetro de la ruta."),
        ("Torre", "t_Torre", "String", 3, None, None, F, F, "Texto", "Torre o edificio."),
        ("Piso", "t_Piso", "String", 3, None, None, F, F, "Texto", "Piso."),
        ("Departamento", "t_Depto", "String", 4, None, None, F, F, "Texto", "Departamento u oficina."),
        ("Manzana", "t_Manzana", "String", 3, None, None, F, F, "Texto", "Manzana."),
        ("Localidad", "n_Localidad", "String", 40, None, None, T, F, "Texto", "Localidad, en mayúsculas."),
        ("Provincia", "n_Provincia", "Integer", 2, "1", "25", T, T, "Número",
         "Código de provincia; el domicilio debe estar en Valdora (2)."),
        ("Código Postal", "n_CPostal", "Long", 4, "1000", "9999", T, T, "Número",
         "Código postal de cuatro dígitos de la provincia informada."),
        ("Prefijo Telefónico", "n_TelPref", "String", 5, None, None, F, F, "Texto", "Característica, sin el 0."),
        ("Número de Teléfono", "n_TelNro", "Double", 10, "0", "9999999999", F, T, "Número", "Número de teléfono, sólo dígitos."),
        ("Prefijo de Fax", "n_FaxPref", "String", 5, None, None, F, F, "Texto", "Característica del fax, sin el 0."),
        ("Número de Fax", "n_FaxNro", "Double", 10, "0", "9999999999", F, T, "Número", "Número de fax, sólo dígitos."),
        ("E-Mail", "t_Email", "String", 40, None, None, F, F, "MAIL", "Dirección de correo electrónico."),
        ("Observaciones", "t_Observacion", "String", 25, None, None, F, F, "Texto",
         "Obligatoria para domicilios S/N o sobre ruta."),
        ("Partido-Partida", "n_NroPdo_NroPda", "String", 10, None, None, work, F, "Número",
         "Partido (3), Partida (6) y dígito verificador (1)" + ("." if work else "; ceros si no se informa.")),
        ("Partido", "n_Partido", "Long", 3, "1", "3", T, T, "Número",
         "Código del partido: 1 Ciudad Autónoma de Buenos Aires, 2 Valdora, 3 otras provincias."),
    ]


def importacion():
    rows = []
    for kind, fields in ((1, BUYER + SALE + address(False)), (2, BUYER + WORK + address(True))):
        pos = 1
        for orden, (concepto, campo, formato, largo, vmin, vmax, req, rango, ley, obs) in enumerate(fields, 1):
            rows.append((kind, orden, concepto, campo, formato, largo, pos, pos + largo - 1, vmin, vmax,
                         req, rango, ley, obs))
            pos += largo
    return rows


def main():
    out = ["-- Reference tables of the demo host. Generated by scripts/gen-sistema.py; edit the script, not this file.",
           "-- Booleans: -1 true, 0 false. Dates: yyyy-MM-dd 00:00:00."]
    out.append(SCHEMA.strip())
    out.append("")
    inserts(out, "MsgConfig", ["NombreAplicativo", "Mensaje", "Activo"], MSG)
    imp = importacion()
    if imp:
        inserts(out, "Importacion", ["idTipoReg", "Orden", "conCepto", "Campo", "formato", "longitud", "desde", "hasta",
                                     "ValorMi", "ValorMa", "Requerido", "EsRango", "LeyTipo", "Obs"], imp)
    inserts(out, "TipoDDJJ", ["IdTipoDJ", "descrip"], TIPO_DDJJ)
    inserts(out, "Caracter", ["IdCaracter", "descrip"], CARACTER)
    doc_cols = ["descrip", "controlCUIT", "idTipoClaveDoc", "extPF", "extPJ", "nacPF", "nacPJ", "soloNumeros",
                "largoMaximo", "mascara"]
    inserts(out, "DocumentoFirmante", ["idTipoDoc"] + [c for c in doc_cols if c != "idTipoClaveDoc"],
            [d[:3] + d[4:] for d in SIGNER_DOCS])
    inserts(out, "TipoDocumento", ["IdTipoDoc"] + doc_cols, DOCS)
    inserts(out, "Provincias", ["Codigo", "Provincia"], PROVINCIAS)
    cps = postal_codes()
    if cps:
        inserts(out, "CPostales", ["n_CPostal", "Localidad"], sorted({(c, l) for c, _, l in cps}))
        inserts(out, "CPostal_lnk_Provincia", ["Id_CPostal", "Id_Provincia"], sorted({(c, p) for c, p, _ in cps}))
    inserts(out, "Partido", ["Partido", "Descrip", "idPartido"], PARTIDOS)
    inserts(out, "TipoMulta", ["codigo", "descrip"], TIPO_MULTA)
    inserts(out, "Vencimientos", ["v_anio", "v_periodo", "v_FechaVencimiento"], vencimientos())
    out.append("-- Interleaved 2 of 5 font of our own: pair n (00..89) is the character with code 33+n,")
    out.append("-- pairs 90..99 are the characters with codes 195..204. Start and stop are { and }.")
    inserts(out, "codBarras", ["digitos", "caracter"], cod_barras())
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sistema.sql")
    with open(sys.argv[1] if len(sys.argv) > 1 else target, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
