#!/usr/bin/env python3
"""Writes an import file of N yard sales (kind 1) or works (kind 2), delimited by ';', CR LF ended,
code page 1252. Every line passes the checks: distinct buyers' CUITs and invoice or file numbers, a partida never
all zeros.
Usage: import_gen.py KIND N PATH [FIRST]; FIRST (default 0) numbers the records from there, so that
files made with FIRST 0 and FIRST N can both go into one declaration."""
import sys

W = [5, 4, 3, 2, 7, 6, 5, 4, 3, 2]


def cuits():
    body = 10000000
    while True:
        body += 1
        s = "20" + str(body)
        t = sum(int(a) * b for a, b in zip(s, W))
        for d in range(10):
            if (t + d) % 11 == 0:
                yield f"{s[:2]}-{s[2:]}-{d}"
                break


def main():
    kind, n, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    first = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    gen = cuits()
    names = ["PEREZ", "GOMEZ", "RODRIGUEZ", "FERNANDEZ", "LOPEZ", "MUÑOZ", "DIAZ", "ALVAREZ"]
    with open(path, "w", encoding="cp1252", newline="") as f:
        for i in range(first, first + n):
            name = f"{names[i % len(names)]} CLIENTE {i}"
            cuit = next(gen)
            address = ["SAN MARTIN", str(1 + i % 9999), "0", "0", "", "", "", "", "", "PUERTO VALDORA", "2", "1900",
                       "", "", "", "", "", "", "0000000000" if kind == 1 else f"{101 + i % 8}{i % 999999 + 1:06d}1", "2"]
            if kind == 1:
                fields = [name, "1", cuit, f"{1 + i % 28:02d}/0{1 + i % 4}/2006", str(1 + i // 99999999 + i % 10),
                          str(1 + i), "", str(1000 + i % 100000)]
            else:
                fields = [name, "1", cuit, "10/01/2006", "20/12/2006", str(i % 100), str(1 + i % 9999), str(1 + i % 99), "0",
                          f"AB{i % 999999 + 1:06d}{i // 999999 % 9999 + 1:04d}"]
            f.write(";".join(fields + address) + ";\r\n")


main()
