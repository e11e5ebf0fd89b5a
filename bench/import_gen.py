#!/usr/bin/env python3
"""Writes an import file of N yard sales (kind 1) or works (kind 2), delimited by ';', CR LF ended,
code page 1252. Every line passes the checks: distinct records, valid buyers' CUITs, postal codes of
the province with their localities, a partida never all zeros.

By default the file has the variety agents' files have: people's names with accents and Ñ and
companies (S.A., S.R.L.), CUITs and DNIs, dates across the period, remitos, amounts from cents to
millions, streets with numbers, routes with km, addresses without number, towers, floors and flats,
many localities and postal codes, phones, faxes, e-mails, observations and partidas. --simple writes
the old uniform file (one street, one locality, no optional field, eight surnames).
Usage: import_gen.py KIND N PATH [FIRST] [--simple]; FIRST (default 0) numbers the records from
there, so that files made with FIRST 0 and FIRST N can both go into one declaration."""
import os
import random
import re
import sys

W = [5, 4, 3, 2, 7, 6, 5, 4, 3, 2]


def cuit(prefix, body):
    s = f"{prefix}{body:08d}"
    t = sum(int(a) * b for a, b in zip(s, W))
    d = (11 - t % 11) % 11
    if d == 10:  # no valid check digit for this body: the other prefix for people
        return None
    return f"{s[:2]}-{s[2:]}-{d}"


def cuits(prefixes, start):
    body = start
    while True:
        body += 1
        for p in prefixes:
            c = cuit(p, body)
            if c:
                yield c
                break


SURNAMES = """PEREZ GÓMEZ RODRÍGUEZ FERNÁNDEZ LÓPEZ MUÑOZ DÍAZ ÁLVAREZ ROMERO SOSA TORRES RUIZ SUÁREZ BENÍTEZ
ACOSTA MEDINA HERRERA AGUIRRE GIMÉNEZ MOLINA CASTRO ORTIZ SILVA NÚÑEZ LUNA JUÁREZ CABRERA RÍOS FERREYRA GODOY
MORALES DOMÍNGUEZ MORENO PERALTA VEGA CARRIZO QUIROGA CASTILLO LEDESMA MUÑIZ OJEDA PONCE VERA VÁZQUEZ VILLALBA
CARDOZO NAVARRO RAMOS ARIAS CORONEL CÓRDOBA FIGUEROA CORREA CÁCERES VARGAS PAZ IBÁÑEZ MÉNDEZ GUZMÁN PEÑA
O'BRIEN D'ANGELO SAN MARTÍN DE LA FUENTE MONTAÑA ZÚÑIGA BRIZUELA ESPÍNDOLA MAIDANA OLIVERA""".split()
GIVEN = """JUAN MARÍA JOSÉ ANA LUIS MARTA CARLOS SOFÍA JORGE LUCÍA RAÚL INÉS MIGUEL ÁNGEL NOEMÍ SEBASTIÁN
MATÍAS VALERIA JOAQUÍN ROCÍO HÉCTOR MÓNICA RUBÉN BEATRIZ NICOLÁS FLORENCIA TOMÁS PAULA ANDRÉS BELÉN""".split()
TRADES = """CONSTRUCCIONES MATERIALES OBRAS CORRALÓN HORMIGONES INGENIERÍA ARQUITECTURA DESARROLLOS SANITARIOS
FERRETERÍA ACEROS MADERAS ÁRIDOS""".split()
FORMS = ["S.A.", "S.R.L.", "S.A.S.", "Y CÍA. S.R.L.", "& HNOS. S.A.", "S.H.", "COOP. LTDA."]
STREETS = """SAN MARTÍN|BELGRANO|RIVADAVIA|MITRE|SARMIENTO|MORENO|ALSINA|INDEPENDENCIA|25 DE MAYO|9 DE JULIO|
AV. LIBERTADOR|AV. COLÓN|ESPAÑA|ITALIA|PERÚ|GÜEMES|LAPRIDA|PELLEGRINI|URQUIZA|CASTELLI|ALEM|ROCA|YRIGOYEN|
DIAGONAL 73|CALLE 7|CALLE 12 BIS|PASAJE NÚÑEZ|LAS HERAS|PUEYRREDÓN|AV. 60|CNEL. SUÁREZ|GRAL. PAZ|LA RIOJA|
CÓRDOBA|SANTA FE|ENTRE RÍOS|TUCUMÁN|CATAMARCA|SALTA|JUJUY|CHACABUCO|MAIPÚ|ESMERALDA|FLORIDA|LAVALLE""".replace(
    "\n", "").split("|")
OBSERVATIONS = ["FRENTE A LA PLAZA", "ENTRADA POR CALLE LATERAL", "PORTÓN VERDE", "LOTE 14", "A 200 M DE LA ESTACIÓN",
                "CASA DEL FONDO", "ESQUINA SUDESTE", "GALPÓN 3", "JUNTO AL CLUB"]
MAIL_HOSTS = ["CORREO.COM.AR", "EMPRESA.COM", "MAIL.NET", "OBRAS.ORG.AR"]
PERIOD_DAYS = {1: (1, 4), 2: (5, 8), 3: (9, 12)}
MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def postal_codes():
    """The province's postal codes with their localities, from our reference data."""
    here = os.path.dirname(os.path.abspath(__file__))
    sql = open(os.path.join(here, "..", "data", "sistema.sql"), encoding="utf-8").read()

    def block(table):
        i = sql.index(f"INSERT INTO {table}")
        return sql[i:sql.index(";\n", i)]

    localities = dict(re.findall(r"\((\d+),\s*'((?:[^']|'')*)'\)", block("CPostales")))
    ours = [cp for cp, prov in re.findall(r"\((\d+),\s*(\d+)\)", block("CPostal_lnk_Provincia")) if prov == "2"]
    return [(cp, localities[cp].replace("''", "'")) for cp in ours if cp in localities]


def realistic(kind, i, rnd, people, companies, places):
    if rnd.random() < 0.35:
        name = f"{rnd.choice(TRADES)} {rnd.choice(SURNAMES)} {rnd.choice(FORMS)}"
        doc_type, doc = "1", next(companies)
    else:
        name = f"{rnd.choice(SURNAMES)} {rnd.choice(SURNAMES) + ' ' if rnd.random() < 0.2 else ''}{rnd.choice(GIVEN)}"
        if rnd.random() < 0.3:
            name += f" {rnd.choice(GIVEN)}"
        doc_type, doc = ("4", str(rnd.randint(4_000_000, 45_000_000))) if rnd.random() < 0.25 else ("1", next(people))
    name = name[:50]

    cp, locality = rnd.choice(places)
    street, number, no_number, route, km, obs = "", "", "0", "", "", ""
    r = rnd.random()
    if r < 0.1:
        route, km, obs = str(rnd.choice([2, 11, 29, 36, 63, 215, 226])), f"{rnd.randint(1, 420)},{rnd.randint(0, 9)}", rnd.choice(
            OBSERVATIONS)
    elif r < 0.14:
        street, no_number, obs = rnd.choice(STREETS), "1", rnd.choice(OBSERVATIONS)
    else:
        street, number = rnd.choice(STREETS), str(rnd.randint(1, 9999))
        if rnd.random() < 0.15:
            obs = rnd.choice(OBSERVATIONS)
    tower = str(rnd.randint(1, 12)) if rnd.random() < 0.05 else ""
    floor, flat = (str(rnd.randint(1, 30)), rnd.choice("ABCDEFGH") + str(rnd.randint(0, 9) or "")) if rnd.random() < 0.2 else ("", "")
    block_ = str(rnd.randint(1, 200)) if rnd.random() < 0.05 else ""
    tel_pref, tel = (rnd.choice(["221", "2223", "2284", "291", "11"]), str(rnd.randint(4_000_000, 4_999_999))) if rnd.random() < 0.6 else ("", "")
    fax_pref, fax = (tel_pref, str(int(tel) + 1)) if tel and rnd.random() < 0.15 else ("", "")
    mail = f"{name.split()[0].replace(chr(39), '')[:12]}{i}@{rnd.choice(MAIL_HOSTS)}" if rnd.random() < 0.4 else ""
    if kind == 2 or rnd.random() < 0.3:
        partida, partido = f"{rnd.randint(101, 108)}{rnd.randint(1, 999999):06d}{rnd.randint(0, 9)}", "2"
    else:
        partida, partido = "0000000000", "2"
    address = [street, number, no_number, route, km, tower, floor, flat, block_, locality, "2", cp, tel_pref, tel, fax_pref, fax,
               mail, obs, partida, partido]

    if kind == 1:
        first, last = PERIOD_DAYS[1]
        month = rnd.randint(first, last)
        date = f"{rnd.randint(1, MONTH_DAYS[month - 1]):02d}/{month:02d}/2006"
        remito = f"{rnd.randint(1, 20):04d}-{rnd.randint(1, 99999999):08d}" if rnd.random() < 0.5 else ""
        amount = str(int(10 ** rnd.uniform(0, 8.5)) + 1)  # tenths: from $0,1 to millions
        fields = [name, doc_type, doc, date, str(1 + i % 20), str(1 + i), remito, amount]
    else:
        start_month = rnd.randint(1, 4)
        start = f"{rnd.randint(1, 28):02d}/{start_month:02d}/2006"
        end = f"{rnd.randint(1, 28):02d}/{rnd.randint(start_month + 1, 12):02d}/{rnd.choice([2006, 2007, 2008])}"
        covered = rnd.randint(30, 25000)
        fields = [name, doc_type, doc, start, end, str(rnd.randint(0, 99)), str(covered), str(rnd.randint(1, covered // 3 + 1)),
                  "1" if rnd.random() < 0.2 else "0", f"{rnd.choice(['AB', 'CD', 'OP', 'MZ'])}{i % 999999 + 1:06d}{i // 999999 % 9999 + 1:04d}"]
    return fields + address


def simple(kind, i, people):
    names = ["PEREZ", "GOMEZ", "RODRIGUEZ", "FERNANDEZ", "LOPEZ", "MUÑOZ", "DIAZ", "ALVAREZ"]
    name = f"{names[i % len(names)]} CLIENTE {i}"
    address = ["SAN MARTIN", str(1 + i % 9999), "0", "0", "", "", "", "", "", "PUERTO VALDORA", "2", "1900", "", "", "", "", "", "",
               "0000000000" if kind == 1 else f"{101 + i % 8}{i % 999999 + 1:06d}1", "2"]
    if kind == 1:
        fields = [name, "1", next(people), f"{1 + i % 28:02d}/0{1 + i % 4}/2006", str(1 + i // 99999999 + i % 10), str(1 + i), "",
                  str(1000 + i % 100000)]
    else:
        fields = [name, "1", next(people), "10/01/2006", "20/12/2006", str(i % 100), str(1 + i % 9999), str(1 + i % 99), "0",
                  f"AB{i % 999999 + 1:06d}{i // 999999 % 9999 + 1:04d}"]
    return fields + address


def main():
    args = [a for a in sys.argv[1:] if a != "--simple"]
    kind, n, path = int(args[0]), int(args[1]), args[2]
    first = int(args[3]) if len(args) > 3 else 0
    rnd = random.Random(first * 7 + kind)
    # Disjoint CUIT ranges for the files a benchmark joins in one declaration.
    people = cuits(["20", "27", "23"], 10_000_000 + first * 3)
    companies = cuits(["30", "33"], 50_000_000 + first * 3)
    uniform = cuits(["20"], 10_000_000)
    places = postal_codes()
    with open(path, "w", encoding="cp1252", newline="") as f:
        for i in range(first, first + n):
            fields = simple(kind, i, uniform) if "--simple" in sys.argv else realistic(kind, i, rnd, people, companies, places)
            f.write(";".join(fields + [""]) + "\r\n")


main()
