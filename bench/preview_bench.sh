#!/bin/sh
# Times the preview of the yard-sales report of a declaration of N sales with their
# addresses: its first page (it must show within a second at 100,000 records), a
# page in the middle, and the count of all pages, beside the report's bare query.
# Uso: bench/preview_bench.sh [CARPETA_BIN] [N]
set -eu
BIN=${1:-build/bin}
N=${2:-100000}
CUIT=30712345671
HERE=$(cd "$(dirname "$0")" && pwd)
T=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT

"$BIN/velda-cli" demo-host "$T/host" --data "$HERE/../data" >/dev/null
APP="$T/host/app"
"$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT init >/dev/null
"$BIN/generation_fill" "$APP" $CUIT "$N"
"$BIN/preview_bench" "$APP" $CUIT
