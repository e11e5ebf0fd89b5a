#!/bin/sh
# Times the presentation of a declaration of N yard sales with addresses (imported from
# import_gen.py's realistic file) against the bare cost of its bytes: copying the same XML,
# zipping it twice and md5sum. The check that generate runs first is timed apart too, and
# the ratio is the generation's own: the command less the check.
# Uso: bench/generation_bench.sh [CARPETA_BIN] [N]
# N is at most 99999: the record number has five places in the records.
set -eu
BIN=${1:-build/bin}
N=${2:-99999}
CUIT=30712345671
T=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT
echo "$T" > /tmp/gen-bench-dir

HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/ventas_importadas.sh"
mkdir "$T/out"

now() { date +%s.%N; }
tc0=$(now)
cli check --year 2006 --period 1 >/dev/null 2>&1 || { echo "la declaración tiene problemas" >&2; exit 1; }
tc1=$(now)
t0=$(now)
/usr/bin/time -v -o "$T/time.txt" "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT generate --year 2006 --period 1 --type 1 \
    --out "$T/out" --due 15/05/2006 >"$T/path.txt" 2>"$T/err.txt" || { cat "$T/err.txt" >&2; exit 1; }
t1=$(now)
ARCH=$(cat "$T/path.txt")

# The baseline: the same bytes, written and packed the same way.
mkdir "$T/x" "$T/b"
unzip -q "$ARCH" -d "$T/x"
unzip -q "$T/x/DJVELDA.zip" -d "$T/x"
t2=$(now)
cp "$T/x/DJVELDA.xml" "$T/b/DJVELDA.xml"
cp "$T/x/Control.xml" "$T/b/Control.xml"
zip -q -j "$T/b/DJVELDA.zip" "$T/b/DJVELDA.xml"
zip -q -j "$T/b/DJObra.zip" "$T/b/Control.xml"
zip -q -j "$T/b/DJObra.zip" "$T/b/DJVELDA.zip"
md5sum "$T/b/DJObra.zip" >/dev/null
t3=$(now)

gen=$(echo "$t1 - $t0" | bc -l)
check=$(echo "$tc1 - $tc0" | bc -l)
own=$(echo "$gen - $check" | bc -l)
base=$(echo "$t3 - $t2" | bc -l)
rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$T/time.txt")
printf 'registros: %s ventas con domicilio\n' "$N"
printf 'XML principal: %s bytes\n' "$(stat -c %s "$T/x/DJVELDA.xml")"
printf 'velda-cli generate: %.2f s, de ellos la revisión (velda-cli check): %.2f s\n' "$gen" "$check"
printf 'generación sin la revisión: %.2f s\n' "$own"
printf 'base (cp + zip -j x3 + md5sum): %.2f s\n' "$base"
printf 'relación: %.2f (generación sin la revisión / base)\n' "$(echo "$own / $base" | bc -l)"
printf 'memoria máxima: %s MB\n' "$((rss / 1024))"

# Whether the progress line follows the work: when each tenth was shown, as a
# share of the generation from its 0% (a tenth at a tenth of it is the ideal).
mkdir "$T/out2"
python3 - "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT --progress generate --year 2006 --period 1 --type 1 --out "$T/out2" \
    --due 15/05/2006 <<'PY'
import subprocess, sys, time
t0 = time.monotonic()
p = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
vistos, linea = [], b''
while (c := p.stderr.read(1)):
    if c in b'\r\n':
        if linea.startswith(b'Generando... '):
            vistos.append((linea[13:].decode(), time.monotonic() - t0))
        linea = b''
    else:
        linea += c
p.wait()
inicio = vistos[0][1] if vistos else 0
total = time.monotonic() - t0 - inicio
print('progreso mostrado (porcentaje: momento de la generación): ' +
      ', '.join('%s: %.0f%%' % (pct, 100 * (t - inicio) / total) for pct, t in vistos))
PY
