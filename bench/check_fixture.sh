#!/bin/sh
# Leaves in OUT what "velda-cli check" and "velda-cli export" (delimited) say of a yard and a works
# declaration of N imported records spoilt by check_faults.py, so that two builds can be compared byte
# for byte (diff -r OUT1 OUT2).
# Uso: bench/check_fixture.sh CARPETA_BIN OUT [N]
set -eu
BIN=$1
OUT=$2
N=${3:-3000}
CUIT=30712345671
HERE=$(cd "$(dirname "$0")" && pwd)
T=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT
cli() { "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT "$@"; }
mkdir -p "$OUT"

"$BIN/velda-cli" demo-host "$T/host" --data "$HERE/../data" >/dev/null
APP="$T/host/app"
for kind in 1 2; do
    case $kind in 1) ACT=C; NAME=ventas ;; 2) ACT=E; NAME=obras ;; esac
    rm -f "$APP/VELDA.db"
    cli agent --activity $ACT --signer "PEREZ JUAN" --role 1 --doc-type 4 --doc 12345678 >/dev/null
    cli ddjj add --year 2006 --period 1 --type 1 >/dev/null
    python3 "$HERE/import_gen.py" $kind "$N" "$T/$NAME.txt"
    cli import --year 2006 --period 1 --type 1 --file "$T/$NAME.txt" --delimiter ';' --commit --log "$T/$NAME.log" >/dev/null 2>&1 || {
        head -20 "$T/$NAME.log" >&2; exit 1; }
    python3 "$HERE/check_faults.py" $kind | sqlite3 "$APP/VELDA.db"
    D="--year 2006 --period 1 --type 1"
    cli check $D >"$OUT/check-$NAME.txt" 2>&1 && echo "exit 0" >>"$OUT/check-$NAME.txt" || echo "exit $?" >>"$OUT/check-$NAME.txt"
    cli export $D --file "$T/delim.txt" --delimiter ';' >"$OUT/export-$NAME.out" 2>&1 || true
    [ ! -f "$T/delim.txt" ] || mv "$T/delim.txt" "$OUT/export-$NAME.txt"
    sed -i "s#$T#TMP#g" "$OUT/export-$NAME.out"
    [ -z "${KEEP:-}" ] || cp "$APP/VELDA.db" "$OUT/$NAME.db"
done
