#!/usr/bin/env bash
# The package as a user installs it: cpack packs what this build made, dpkg-deb
# unpacks it into a temporary root, and its programs run from there with a new
# HOME, through a declaration from the demo host to its presentation archive.
# Usage: tests/package/instalado.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$(realpath "$1")
src=$(realpath "$2")
version=$3
t=$(mktemp -d /tmp/velda-paquete.XXXXXX)
trap 'rm -rf "$t"' EXIT
falla() { echo "FALLA: $*" >&2; exit 1; }
modo() { [[ $(stat -c %a "$1") == "$2" ]] || falla "$1 tiene modo $(stat -c %a "$1"), se esperaba $2"; }

# The package and its control data.
cpack --config "$build/CPackConfig.cmake" -B "$t/cpack" >"$t/cpack.log" 2>&1 || { cat "$t/cpack.log" >&2; falla "cpack"; }
deb="$t/cpack/velda_${version}_amd64.deb"
[[ -f $deb ]] || falla "no se escribió $deb: $(ls "$t/cpack")"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || falla "versión $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for d in zip fonts-dejavu-core libqt6widgets6 libqt6svg6 libsqlite3-0 libssl3 libxml2 libzint; do
    grep -q "\b$d" <<<"$depends" || falla "Depends no nombra $d: $depends"
done

# What it installs, where Debian wants it.
dpkg-deb -x "$deb" "$t/raiz"
r="$t/raiz/usr"
for f in bin/velda bin/velda-cli share/velda/data/meron.sql share/velda/data/sistema.sql share/velda/data/velda.ini \
         share/velda/help/ayuda.html share/applications/velda.desktop share/icons/hicolor/scalable/apps/velda.svg \
         share/man/man1/velda.1.gz share/man/man1/velda-cli.1.gz share/doc/velda/copyright share/doc/velda/changelog.gz \
         share/bash-completion/completions/velda-cli; do
    [[ -f "$r/$f" ]] || falla "falta /usr/$f"
done
completa=$(bash -c 'source "$1"; COMP_WORDS=(velda-cli ddjj l); COMP_CWORD=2; _velda_cli; echo "${COMPREPLY[*]}"' _ \
    "$r/share/bash-completion/completions/velda-cli")
[[ $completa == list ]] || falla "el completado instalado no completa ddjj l: $completa"
cmp -s "$r/share/icons/hicolor/scalable/apps/velda.svg" "$src/data/iconos/velda.svg" || falla "el icono instalado no es data/iconos/velda.svg"
grep -q "^License: Expat" "$r/share/doc/velda/copyright" || falla "copyright sin licencia"

# No path of this build or of its sources is compiled into a program.
for b in "$r/bin/velda" "$r/bin/velda-cli"; do
    file "$b" | grep -q ", stripped" || falla "$b no está despojado de símbolos"
    if strings -a "$b" | grep -F -e "$src" -e "$build"; then falla "$b lleva rutas de la compilación"; fi
done

# Run as installed, with a new HOME and nothing else to go on.
export HOME="$t/casa"
mkdir -p "$HOME"
unset XDG_DATA_HOME XDG_CONFIG_HOME VELDA_APP_DIR VELDA_DB_PASSWORD VELDA_DEMO_SCREEN
export QT_QPA_PLATFORM=offscreen
cli="$r/bin/velda-cli"
cuit=30712345671
host="$HOME/.local/share/velda"
app="$host/app"
v() { "$cli" --cuit "$cuit" "$@"; }

# A first start there, before any host files, says how to make them.
if salida=$(v init 2>&1); then falla "init sin archivos del host terminó bien"; fi
grep -qF "velda-cli demo-host $host" <<<"$salida" || falla "init no dice cómo crear el host: $salida"

[[ $("$cli" --version) == "velda-cli $version" ]] || falla "velda-cli --version: $("$cli" --version)"
[[ $("$r/bin/velda" --version) == "velda $version" ]] || falla "velda --version: $("$r/bin/velda" --version)"
[[ $("$cli" demo-host "$host") == "$app" ]] || falla "demo-host no creó $app"
modo "$app" 700
modo "$app/velda.ini" 600
[[ $(v init) == "CORRALON LOS ALAMOS S.A." ]] || falla "init no encontró al agente"
modo "$app/VELDA.db" 600
v agent --activity C --signer "GOMEZ MARIA" --role 1 --doc-type 4 --doc 23456789 >/dev/null
v ddjj add --year=2006 --period=1 --type=1 >/dev/null
v sale add --year 2006 --period 1 --name "PEREZ JUAN" --doc-type 4 --doc 20345678 --date 12/01/2006 --branch 1 \
    --invoice 15 --amount 1.520,5 >/dev/null
v address set --year 2006 --period 1 --code 1 --street "SAN MARTIN" --number 10 --zip 1900 --locality VALDORA
mkdir "$t/salida"
archivo=$(v generate --year 2006 --period 1 --type 1 --out "$t/salida" 2>"$t/generate.log") || { cat "$t/generate.log" >&2; falla "generate"; }
[[ -s $archivo ]] || falla "generate no dejó el archivo: $archivo"
[[ $(unzip -Z1 "$archivo") == $'Control.xml\nDJVELDA.zip' ]] || falla "el archivo de presentación no tiene Control.xml y DJVELDA.zip"
[[ $(v ddjj list) == $'2006\t1\t1\t0\tSi' ]] || falla "la declaración no quedó generada: $(v ddjj list)"

# The desktop program finds the same folder, starts, closes and compacts.
VELDA_CLOSE_AFTER_START=1 VELDA_DEMO_WELCOME=0 VELDA_MESSAGES_TO_STDERR=1 timeout 120 "$r/bin/velda" "$cuit" 2>"$t/velda.log" ||
    { cat "$t/velda.log" >&2; falla "velda no arrancó instalado"; }
modo "$app/VELDA.db" 600

# lintian where it is installed: no error (warnings are listed in README).
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" || falla "lintian encontró errores"
fi
echo "paquete $(basename "$deb") instalado y probado"
