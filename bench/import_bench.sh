#!/bin/sh
# Times "velda-cli import --commit" of N delimited lines (yard sales, then works) against
# "sqlite3 .import" of the same file into a plain table, in the same run, and prints the ratio
# and the import's peak memory.
# Uso: bench/import_bench.sh [CARPETA_BIN] [N]
set -eu
BIN=${1:-build/bin}
N=${2:-100000}
HERE=$(cd "$(dirname "$0")" && pwd)
T=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT
now() { date +%s.%N; }

"$BIN/velda-cli" demo-host "$T/host" --data "$HERE/../data" >/dev/null
for kind in 1 2; do
    case $kind in 1) ACT=C; CUIT=30712345671; NAME=ventas ;; 2) ACT=E; CUIT=30712345671; NAME=obras ;; esac
    APP="$T/host/app"
    rm -f "$APP/VELDA.db"
    "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT agent --activity $ACT --signer "PEREZ JUAN" --role 1 --doc-type 4 --doc 12345678 >/dev/null
    "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT ddjj add --year 2006 --period 1 --type 1 >/dev/null
    python3 "$HERE/import_gen.py" $kind "$N" "$T/$NAME.txt"

    t0=$(now)
    /usr/bin/time -v -o "$T/time.txt" "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT import --year 2006 --period 1 --type 1 \
        --file "$T/$NAME.txt" --delimiter ';' --commit --log "$T/$NAME.log" 2>"$T/err.txt" || {
        cat "$T/err.txt" >&2; head -20 "$T/$NAME.log" >&2; exit 1; }
    t1=$(now)

    cols=$(awk -F';' 'NR==1 { for (i = 1; i <= NF; i++) printf "%sc%d TEXT", (i > 1 ? ", " : ""), i; exit }' "$T/$NAME.txt")
    t2=$(now)
    sqlite3 "$T/base-$NAME.db" "CREATE TABLE t ($cols);" ".mode csv" ".separator ;" ".import $T/$NAME.txt t"
    t3=$(now)

    imp=$(echo "$t1 - $t0" | bc -l)
    base=$(echo "$t3 - $t2" | bc -l)
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$T/time.txt")
    printf '%s: %s líneas\n' "$NAME" "$N"
    printf '  velda-cli import --commit: %.2f s\n' "$imp"
    printf '  sqlite3 .import:           %.2f s\n' "$base"
    printf '  relación: %.2f\n' "$(echo "$imp / $base" | bc -l)"
    printf '  memoria máxima: %s MB\n' "$((rss / 1024))"
done
