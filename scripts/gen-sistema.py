#!/usr/bin/env python3
"""Writes data/sistema.sql, the demo host's reference tables (our own content)."""
import datetime
import os
import sys

TRUE = -1  # the old engine's Yes; readers take any non-zero as true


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

MSG = [("Bienvenido a VELDA",
        "Régimen de información de corralones y empresas constructoras.\r\n"
        "Complete los datos del agente y su firmante antes de cargar declaraciones.\r\n"
        "Las presentaciones se generan desde la lista de declaraciones juradas.", TRUE)]

TIPO_DDJJ = [(1, "Original"), (2, "Rectificativa"), (3, "Pago de multas")]

CARACTER = [(1, "Titular"), (2, "Presidente"), (3, "Socio Gerente"), (4, "Apoderado"),
            (5, "Director"), (6, "Gerente"), (7, "Responsable")]

# id, descrip, controlCUIT, idTipoClaveDoc, extPF, extPJ, nacPF, nacPJ, soloNumeros, largoMaximo, mascara
T, F = True, False
DOCS = [
    (1, "CUIT", T, 1, F, T, T, T, T, 13, "##-########-#"),
    (2, "CUIL", T, 1, F, F, T, F, T, 13, "##-########-#"),
    (3, "CDI", T, 1, T, F, T, F, T, 13, "##-########-#"),
    (4, "DNI", F, 1, F, F, T, F, T, 8, None),
    (5, "LE", F, 2, F, F, T, F, T, 8, None),
    (6, "LC", F, 2, F, F, T, F, T, 8, None),
    (7, "Pasaporte", F, 2, T, F, F, F, F, 9, None),
    (8, "Cédula de Identidad", F, 2, T, F, T, F, F, 10, None),
]

PROVINCIAS = [
    (1, "CIUDAD AUTONOMA DE BUENOS AIRES"), (2, "VALDORA"), (3, "CATAMARCA"), (4, "CORDOBA"),
    (5, "CORRIENTES"), (6, "ENTRE RIOS"), (7, "JUJUY"), (8, "MENDOZA"), (9, "LA RIOJA"),
    (10, "SALTA"), (11, "SAN JUAN"), (12, "SAN LUIS"), (13, "SANTA FE"),
    (14, "SANTIAGO DEL ESTERO"), (15, "TUCUMAN"), (16, "CHACO"), (17, "CHUBUT"),
    (18, "FORMOSA"), (19, "MISIONES"), (20, "NEUQUEN"), (21, "LA PAMPA"), (22, "RIO NEGRO"),
    (23, "SANTA CRUZ"), (24, "TIERRA DEL FUEGO"), (25, "BUENOS AIRES"),
]

PARTIDOS = [(0, "CIUDAD AUTONOMA DE BUENOS AIRES", 0), (555, "VALDORA", 555), (999, "OTRAS PROVINCIAS", 999)]

TIPO_MULTA = [(1, "Presentación fuera de término"), (2, "Falta de presentación"),
              (3, "Omisión de datos en la declaración"), (4, "Datos inexactos"),
              (5, "Falta de rectificación en término"), (6, "Incumplimiento de intimación")]


def postal_codes():
    rows = []  # (code, province, locality)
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
        ch = chr(33 + n) if n <= 93 else chr(195 + n - 94)
        rows.append((f"{n:02d}", ch))
    return rows


def importacion():
    return []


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
            [d[:3] + d[4:] for d in DOCS])
    inserts(out, "TipoDocumento", ["IdTipoDoc"] + doc_cols, DOCS)
    inserts(out, "Provincias", ["Codigo", "Provincia"], PROVINCIAS)
    cps = postal_codes()
    if cps:
        inserts(out, "CPostales", ["n_CPostal", "Localidad"], sorted({(c, l) for c, _, l in cps}))
        inserts(out, "CPostal_lnk_Provincia", ["Id_CPostal", "Id_Provincia"], sorted({(c, p) for c, p, _ in cps}))
    inserts(out, "Partido", ["Partido", "Descrip", "idPartido"], PARTIDOS)
    inserts(out, "TipoMulta", ["codigo", "descrip"], TIPO_MULTA)
    inserts(out, "Vencimientos", ["v_anio", "v_periodo", "v_FechaVencimiento"], vencimientos())
    out.append("-- Interleaved 2 of 5 font of our own: pair n (00..93) is the character with code 33+n;")
    out.append("-- pairs 94..99 are the characters with codes 195..200.")
    inserts(out, "codBarras", ["digitos", "caracter"], cod_barras())
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sistema.sql")
    with open(sys.argv[1] if len(sys.argv) > 1 else target, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
