#!/bin/sh
# Renders the yard-sales report of a declaration of N sales with addresses (imported from
# import_gen.py's realistic file) to PDF, and in the same run generates the declaration's
# presentation: prints both times, their ratio, the report's peak memory and page count.
# Uso: bench/report_bench.sh [CARPETA_BIN] [N]
set -eu
BIN=${1:-build/bin}
N=${2:-99999} # the most a declaration takes
CUIT=30712345671
HERE=$(cd "$(dirname "$0")" && pwd)
T=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT

. "$HERE/ventas_importadas.sh"

now() { date +%s.%N; }
t0=$(now)
/usr/bin/time -v -o "$T/time.txt" "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT report datcorr --year 2006 --period 1 \
    --pdf "$T/ventas.pdf" >/dev/null
t1=$(now)
mkdir "$T/out"
t2=$(now)
cli generate --year 2006 --period 1 --out "$T/out" --due 15/05/2006 >/dev/null
t3=$(now)

pages=$(pdfinfo "$T/ventas.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
size=$(stat -c %s "$T/ventas.pdf")
rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$T/time.txt")
report=$(echo "$t1 - $t0" | bc -l)
gen=$(echo "$t3 - $t2" | bc -l)
printf 'reporte datcorr de %s ventas: %.2f s, %s hojas, %s bytes, memoria máxima %s MB\n' "$N" "$report" "${pages:-?}" "$size" \
    "$((rss / 1024))"
printf 'presentación de la misma declaración (velda-cli generate): %.2f s\n' "$gen"
printf 'relación: %.1f (reporte / presentación)\n' "$(echo "$report / $gen" | bc -l)"
