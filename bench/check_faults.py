#!/usr/bin/env python3
"""Writes the SQL that spoils a declaration imported by import_gen.py the ways older versions or a hand
on the file could leave it: every column of the record and of its address gets, record by record, values
of the wrong kind, out of range, blank, Null, too long or with characters the documents refuse; a few
records lose their address. Record n gets the fault n % P of the table, and every seventh record a second
one, so that faults meet each other and clean records stay between them.
Usage: check_faults.py KIND  (1 yard sales, 2 works); the SQL goes to standard output."""
import sys

def largo(n):
    return "'" + "X" * n + "'"



COMUNES = {
    "Com_ApellidoNombre": ["''", "'   '", "NULL", "'PEREZ * JUAN'", "'ÑANDÚ Y CÍA'", largo(50), "' PEREZ '", "'PEREZ € JUAN'", "12"],
    "Com_TipoDocume": ["NULL", "0", "77", "5", "2", "3", "4", "7", "'1'", "'abc'", "1.5", "-1", "12"],
    "Com_CUIT": ["NULL", "''", "'20-12345678-0'", "'20123456786'", "'30-71234567-1'", "'30712345671'", "'12345678'", "'ABC'",
                 "'20-1234567-86'", "'20-123456786'", "20123456786", "' 20123456786'", "'0'"],
}
VENTAS = {
    "Com_FechaEmision": ["NULL", "'2006-05-01 00:00:00'", "'2005-12-31 00:00:00'", "'xx'", "'2006-02-30 00:00:00'", "20060101",
                         "'2006-01-01'", "'2006-04-30 23:59:59'", "''"],
    "Com_NroSucursal": ["NULL", "0", "-1", "12345", "1.5", "'abc'", "'12'", "9999", "10000", "0.4", "2.5"],
    "Com_NroEmision": ["NULL", "''", "'0'", "'0345'", "'1,5'", "'1.5'", "'abc'", "'123456789'", "'-3'", "' 12'", "'12abc'",
                       "'99999999'", "'1234567890123'"],
    "Com_NroRemito": ["NULL", "''", "'0001-00000001'", "'1-2'", "'abcd-efgh'", "'0001000000010'", "'0001-0000000x'", "'   '",
                      "'X'", "'9999-99999999'"],
    "Com_Importe": ["NULL", "0", "0.05", "10.55", "-5", "1e12", "'abc'", "1000000000", "0.5", "999999999.9", "0.04", "123.45",
                    "'12,5'"],
}
OBRAS = {
    "Com_FechaInicio": ["NULL", "'2007-01-01 00:00:00'", "'xx'", "'2006-02-30 00:00:00'", "20060101", "''", "'2005-01-01'"],
    "Com_FechaFin": ["NULL", "'2005-01-01 00:00:00'", "'xx'", "''", "'2006-01-10 00:00:00'", "'2030-12-31'"],
    "Com_PorcEjecucion": ["NULL", "-1", "100", "99", "1.5", "'x'", "0.6", "'50'"],
    "Com_SupCub": ["NULL", "0", "-1", "10000000", "9999999", "1.5", "'x'", "0.4", "'25'"],
    "Com_SupSemiCub": ["NULL", "0", "-1", "10000000", "1.5", "'x'", "0.6"],
    "Com_RegimenPH": ["NULL", "2", "-1", "'x'", "0.5", "1", "'1'"],
    "Com_ExpedienteMun": ["NULL", "''", "'AB0001200034'", "'120001200034'", "'ABCD'", "'AB00012000X4'", "'ab000120003'",
                          "'ABC000120003'", "'  '", "'AB 000120003'"],
}
DOMICILIO = {
    "t_Calle": ["NULL", "''", "'  '", "'CALLE*'", largo(40), "'ÑUÑOA'"],
    "n_Numero": ["0", "NULL", "-5", "0.6", "100000", "'x'", "12.4", "99999"],
    "b_Sin_Numero": ["1", "2", "NULL", "-1", "'x'"],
    "n_Ruta": ["5", "-1", "'x'", "1234567", "0.5"],
    "t_Km": ["'12'", "'x'", "'0'", "'123456'", "NULL", "'  '"],
    "t_Torre": ["'ABC'", "'*'", "NULL"],
    "t_Piso": ["'ABC'", "'*'", "NULL", "'1'"],
    "t_Depto": ["'ABCD'", "'*'", "NULL"],
    "t_Manzana": ["'ABC'", "'*'", "NULL"],
    "n_Localidad": ["''", "NULL", "'LOC*'", largo(40), "'  '"],
    "n_Provincia": ["1", "3", "0", "NULL", "99", "'x'", "2.4"],
    "n_CPostal": ["1001", "0", "NULL", "99999", "-1", "'x'", "1900.5", "'1900'"],
    "n_TelPref": ["'abc'", "'12345'", "'99999'", "' 11'", "'0'", "NULL", "'11'", "'1a'"],
    "n_TelNro": ["12345678901", "-1", "1.5", "'x'", "NULL", "4567890"],
    "n_FaxPref": ["'abc'", "'12345'", "'0'", "NULL", "'11'"],
    "n_FaxNro": ["12345678901", "-1", "1.5", "'x'", "NULL", "4567890"],
    "t_Email": ["'x'", "'a@b'", "'a*@b'", largo(40), "NULL", "'  '"],
    "t_Observacion": ["''", "'OBS'", largo(25), "'*'", "NULL"],
    "n_NroPdo": ["''", "'000'", "'12'", "'abc'", "'1 2'", "NULL", "' 12'"],
    "n_NroPda": ["''", "'1234'", "'000000'", "'abcdef'", "NULL", "'12345 '"],
    "n_DigitoV": ["NULL", "0", "10", "-1", "'x'"],
    "n_Partido": ["0", "555", "999", "7", "NULL", "-1", "'x'"],
}
# Several columns together: the address rules that weigh one against another, documents of other types.
JUNTAS = [
    ("D", "t_Calle = '', n_Numero = 0, n_Ruta = 5, t_Km = '12'"),
    ("D", "t_Calle = '', n_Numero = 0, n_Ruta = 5, t_Km = '12', t_Observacion = 'KM 12'"),
    ("D", "t_Calle = '', n_Numero = 3, n_Ruta = 5, t_Km = '12', t_Observacion = 'KM 12'"),
    ("D", "t_Calle = '', n_Numero = 0, n_Ruta = 0, t_Km = '12', t_Observacion = 'X'"),
    ("D", "t_Calle = '', n_Numero = 0, n_Ruta = 5, t_Km = '', t_Observacion = 'X'"),
    ("D", "n_Numero = 0, b_Sin_Numero = 1, t_Observacion = ''"),
    ("D", "n_Numero = 0, b_Sin_Numero = 1, t_Observacion = 'SN'"),
    ("D", "n_Numero = 0, b_Sin_Numero = 0"),
    ("D", "n_NroPdo = '', n_NroPda = '', n_DigitoV = NULL"),
    ("D", "n_NroPdo = '000', n_NroPda = '000000', n_DigitoV = 0"),
    ("D", "n_NroPdo = '101', n_NroPda = '000001', n_DigitoV = 3"),
    ("D", "n_Provincia = 1, n_CPostal = 1001"),
    ("R", "Com_TipoDocume = 4, Com_CUIT = '12345678'"),
    ("R", "Com_TipoDocume = 4, Com_CUIT = '123456789'"),
    ("R", "Com_TipoDocume = 4, Com_CUIT = '12a45678'"),
    ("R", "Com_TipoDocume = 4, Com_CUIT = '0'"),
    ("R", "Com_TipoDocume = 4, Com_CUIT = ''"),
    ("R", "Com_TipoDocume = 7, Com_CUIT = 'AB123456'"),
    ("R", "Com_TipoDocume = 2, Com_CUIT = '20123456786'"),
    ("R", "Com_TipoDocume = NULL, Com_CUIT = NULL"),
    ("X", "DELETE FROM Domicilio WHERE Com_Codigo % {p} = {k}"),
]


def main():
    kind = int(sys.argv[1])
    tabla = "DatosCorralones" if kind == 1 else "DatosEmpConstructoras"
    propias = dict(COMUNES, **(VENTAS if kind == 1 else OBRAS))
    fallas = []
    for col, vals in propias.items():
        fallas += [("R", f"{col} = {v}") for v in vals]
    for col, vals in DOMICILIO.items():
        fallas += [("D", f"{col} = {v}") for v in vals]
    if kind == 2:
        fallas += [(q, s) for q, s in JUNTAS if "Com_TipoDocume = 7" not in s]
    else:
        fallas += JUNTAS
    p = len(fallas) + 20  # the last twenty stay clean
    print("BEGIN;")
    for k, (donde, sql) in enumerate(fallas):
        if donde == "X":
            print(sql.format(p=p, k=k) + ";")
            continue
        t = tabla if donde == "R" else "Domicilio"
        print(f"UPDATE {t} SET {sql} WHERE Com_Codigo % {p} = {k};")
        # A second fault on every seventh record, from elsewhere in the table.
        k2 = (k * 37 + 11) % len(fallas)
        if fallas[k2][0] == "X":
            continue
        print(f"UPDATE {t} SET {sql} WHERE Com_Codigo % 7 = 0 AND (Com_Codigo / 7) % {len(fallas)} = {k2};")
    print("COMMIT;")


main()
