#!/bin/sh
# Times "velda-cli check", "velda-cli export" (fixed width, then delimited) and the list ("sale list" or
# "work list", readable and --format tsv) of a declaration of
# N imported records with their addresses, yard sales then works, against two bare lower bounds in
# the same run: the program's own start on an empty declaration, and sqlite3 reading the records
# with their addresses. The check must stay under 2 s at the most records a declaration takes.
# Then "velda-cli backup" and "velda-cli restore" of that data against the engine's full check
# (which each runs first) and a bare copy of the file.
# Uso: bench/check_bench.sh [CARPETA_BIN] [N]
set -eu
BIN=${1:-build/bin}
N=${2:-99999}
CUIT=30712345671
HERE=$(cd "$(dirname "$0")" && pwd)
T=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT
now() { date +%s.%N; }
cli() { "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT "$@"; }
secs() { echo "$2 - $1" | bc -l; }

"$BIN/velda-cli" demo-host "$T/host" --data "$HERE/../data" >/dev/null
APP="$T/host/app"
for kind in 1 2; do
    case $kind in 1) ACT=C; NAME=ventas; T1=DatosCorralones ;; 2) ACT=E; NAME=obras; T1=DatosEmpConstructoras ;; esac
    rm -f "$APP/VELDA.db"
    cli agent --activity $ACT --signer "PEREZ JUAN" --role 1 --doc-type 4 --doc 12345678 >/dev/null
    cli ddjj add --year 2006 --period 1 --type 1 >/dev/null
    cli ddjj add --year 2006 --period 2 --type 1 >/dev/null
    python3 "$HERE/import_gen.py" $kind "$N" "$T/$NAME.txt"
    cli import --year 2006 --period 1 --type 1 --file "$T/$NAME.txt" --delimiter ';' --commit --log "$T/$NAME.log" >/dev/null 2>&1 || {
        head -20 "$T/$NAME.log" >&2; exit 1; }
    D="--year 2006 --period 1 --type 1"

    # A record with a problem makes check exit 1; the timing stands all the same.
    t0=$(now); cli check $D >"$T/check.txt" || true; t1=$(now)
    tail -1 "$T/check.txt"
    t2=$(now); cli export $D --overwrite --file "$T/fijo.txt" >/dev/null; t3=$(now)
    t4=$(now); cli export $D --overwrite --file "$T/delim.txt" --delimiter ';' >/dev/null; t5=$(now)
    t6=$(now); cli check --year 2006 --period 2 --type 1 >/dev/null; t7=$(now)
    t8=$(now)
    sqlite3 "$APP/VELDA.db" "SELECT d.*, m.* FROM $T1 d LEFT JOIN Domicilio m ON m.Cuit = d.Cuit AND m.Actividad = d.Actividad
        AND m.Dj_TipoDJ = d.Dj_TipoDJ AND m.Dj_NroRectif = d.Dj_NroRectif AND m.Dj_Secuencia = d.Dj_Secuencia AND m.Dj_Anio = d.Dj_Anio
        AND m.Dj_Periodo = d.Dj_Periodo AND m.Com_Codigo = d.Com_Codigo AND m.Djd_TipoDomicilio = $kind ORDER BY d.Com_Codigo" >/dev/null
    t9=$(now)
    LIST=$( [ $kind = 1 ] && echo sale || echo work )
    t10=$(now); cli $LIST list $D >/dev/null; t11=$(now)
    t12=$(now); cli $LIST list $D --format tsv >/dev/null; t13=$(now)

    printf '%s: %s registros\n' "$NAME" "$N"
    printf '  velda-cli check:                  %.2f s\n' "$(secs "$t0" "$t1")"
    printf '  velda-cli export (ancho fijo):    %.2f s\n' "$(secs "$t2" "$t3")"
    printf '  velda-cli export (delimitado):    %.2f s\n' "$(secs "$t4" "$t5")"
    printf '  velda-cli check, sin registros:   %.2f s\n' "$(secs "$t6" "$t7")"
    printf '  sqlite3, registros y domicilios:  %.2f s\n' "$(secs "$t8" "$t9")"
    printf '  velda-cli %s list:              %.2f s (%.1f veces sqlite3)\n' "$LIST" "$(secs "$t10" "$t11")" \
        "$(echo "($t11 - $t10) / ($t9 - $t8)" | bc -l)"
    printf '  velda-cli %s list --format tsv: %.2f s (%.1f veces sqlite3)\n' "$LIST" "$(secs "$t12" "$t13")" \
        "$(echo "($t13 - $t12) / ($t9 - $t8)" | bc -l)"

    t14=$(now); sqlite3 "$APP/VELDA.db" "PRAGMA integrity_check" >/dev/null; t15=$(now)
    t16=$(now); cp "$APP/VELDA.db" "$T/copia.db" && sync "$T/copia.db"; t17=$(now)
    t18=$(now); cli backup --out "$T/respaldos" >"$T/respaldo.txt"; t19=$(now)
    t20=$(now); cli restore --file "$(cat "$T/respaldo.txt")" >/dev/null; t21=$(now)
    printf '  VELDA.db: %s MB\n' "$(($(stat -c %s "$APP/VELDA.db") / 1048576))"
    printf '  sqlite3, integrity_check:         %.2f s\n' "$(secs "$t14" "$t15")"
    printf '  cp y sync de VELDA.db:            %.2f s\n' "$(secs "$t16" "$t17")"
    printf '  velda-cli backup:                 %.2f s (%.1f veces integrity_check + cp)\n' "$(secs "$t18" "$t19")" \
        "$(echo "($t19 - $t18) / ($t15 - $t14 + $t17 - $t16)" | bc -l)"
    printf '  velda-cli restore:                %.2f s (%.1f veces integrity_check + cp)\n' "$(secs "$t20" "$t21")" \
        "$(echo "($t21 - $t20) / ($t15 - $t14 + $t17 - $t16)" | bc -l)"
done
