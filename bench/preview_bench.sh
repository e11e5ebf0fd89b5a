#!/bin/sh
# Times the preview of the yard-sales report of a declaration of N sales with their
# addresses (imported from import_gen.py's realistic file): its first page (it must
# show within a second at the most a declaration takes), a page in the middle, and
# the count of all pages, beside the report's bare query.
# Uso: bench/preview_bench.sh [CARPETA_BIN] [N]
set -eu
BIN=${1:-build/bin}
N=${2:-99999} # the most a declaration takes
CUIT=30712345671
HERE=$(cd "$(dirname "$0")" && pwd)
T=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT

. "$HERE/ventas_importadas.sh"

"$BIN/preview_bench" "$APP" $CUIT
