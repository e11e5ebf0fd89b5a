#!/bin/sh
# Renders the yard-sales report of a declaration of N sales with addresses to PDF
# and records the wall time, peak memory (maximum resident set) and page count.
# Uso: bench/report_bench.sh [CARPETA_BIN] [N]
set -eu
BIN=${1:-build/bin}
N=${2:-100000}
CUIT=30712345671
T=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT

"$BIN/velda-cli" demo-host "$T/host" >/dev/null
APP="$T/host/app"
"$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT init >/dev/null
"$BIN/generation_fill" "$APP" $CUIT "$N"

now() { date +%s.%N; }
t0=$(now)
/usr/bin/time -v -o "$T/time.txt" "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT report datcorr --year 2006 --period 1 --type 1 \
    --pdf "$T/ventas.pdf" >/dev/null
t1=$(now)

pages=$(pdfinfo "$T/ventas.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
size=$(stat -c %s "$T/ventas.pdf")
rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$T/time.txt")
echo "ventas=$N hojas=${pages:-?} pdf_bytes=$size segundos=$(echo "$t1 - $t0" | bc) rss_max_kb=$rss"
