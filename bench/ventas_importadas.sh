# Sourced by the benchmarks: a demo host in $T/host whose agent (a yard) has the declaration
# 2006-1 with N sales imported from import_gen.py's realistic file. Needs BIN, N, CUIT, T and
# HERE; leaves APP and cli().
"$BIN/velda-cli" demo-host "$T/host" --data "$HERE/../data" >/dev/null
APP="$T/host/app"
cli() { "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT "$@"; }
cli agent --activity C --signer "PEREZ JUAN" --role 1 --doc-type 4 --doc 12345678 >/dev/null
cli ddjj add --year 2006 --period 1 >/dev/null
python3 "$HERE/import_gen.py" 1 "$N" "$T/ventas.txt"
cli import --year 2006 --period 1 --file "$T/ventas.txt" --delimiter ';' --commit --log "$T/import.log" >/dev/null 2>&1 || {
    head -20 "$T/import.log" >&2; exit 1; }
