#!/bin/sh
# Times "velda-cli import --commit" of N delimited lines (yard sales, then works; first a file with
# the variety agents' files have, then the old uniform one, see import_gen.py) beside two
# bounds taken in the same run on the same file:
#   floor    the same steps as plain SQL in sqlite3: .import into a table, the staging insert,
#            the names put in order once, then the numbered detail rows and their addresses,
#            each one INSERT ... SELECT in that order;
#   .import  "sqlite3 .import" of the file into a plain table.
# Then the import into a declaration that already holds records: N/2 lines into an empty
# declaration against the same N/2 lines into one that holds N/2 others (a declaration takes
# at most 99,999 records). Every figure is the best of three runs.
# Uso: bench/import_bench.sh [CARPETA_BIN] [N]
set -eu
BIN=${1:-build/bin}
N=${2:-99999} # the most a declaration takes
HALF=$((N / 2))
HERE=$(cd "$(dirname "$0")" && pwd)
T=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT
CUIT=30712345671
APP="$T/host/app"
now() { date +%s.%N; }

"$BIN/velda-cli" demo-host "$T/host" --data "$HERE/../data" >/dev/null

# An application database with the agent and one empty declaration of 1/2006.
fresh() {
    rm -f "$APP/VELDA.db"
    "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT agent --activity "$ACT" --signer "PEREZ JUAN" --role 1 --doc-type 4 \
        --doc 12345678 >/dev/null
    "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT ddjj add --year 2006 --period 1 --type 1 >/dev/null
}

# Seconds of one import with --commit; its peak memory left in $T/time.txt.
import_s() {
    t0=$(now)
    /usr/bin/time -v -o "$T/time.txt" "$BIN/velda-cli" --app-dir "$APP" --cuit $CUIT import --year 2006 --period 1 \
        --type 1 --file "$1" --delimiter ';' --commit --overwrite --log "$T/last.log" 2>"$T/err.txt" || {
        cat "$T/err.txt" >&2; head -20 "$T/last.log" >&2; exit 1; }
    t1=$(now)
    echo "$t1 - $t0" | bc -l
}

min() { echo "$1" | awk -v b="$2" '{ print ($1 == "" || b < $1) ? b : $1 }'; }

# The floor: what the engine alone needs for the import's staging and commit.
floor_sql() {
    file=$1
    stg=$(sqlite3 "$APP/VELDA.db" "SELECT group_concat(name, ',') FROM pragma_table_info('$STAGING')")
    n=$(echo "$stg" | awk -F, '{ print NF }')
    tcols=$(seq 1 $((n + 1)) | sed 's/^/c/; s/$/ TEXT/' | paste -sd, -)
    scols=$(seq 1 "$n" | sed 's/^/c/' | paste -sd, -)
    key="'$CUIT','$ACT',1,0,0,2006,1"
    decl="Cuit='$CUIT' AND Actividad='$ACT' AND Dj_TipoDJ=1 AND Dj_NroRectif=0 AND Dj_Secuencia=0 AND Dj_Anio=2006 AND Dj_Periodo=1"
    num="(SELECT base FROM m) + o.orden"
    from="temp.o CROSS JOIN $STAGING ON $STAGING.rowid = o.fila ORDER BY o.orden"
    if [ "$ACT" = C ]; then
        dcols="Com_ApellidoNombre,Com_TipoDocume,Com_CUIT,Com_FechaEmision,Com_NroSucursal,Com_NroEmision,Com_NroRemito,Com_Importe"
        dvals="trim(Com_ApellidoNombre),NULLIF(Com_TipoDocume,0),NULLIF(trim(Com_CUIT),''),Com_FechaEmision,Com_NroSucursal,"
        dvals="${dvals}CAST(Com_NroEmision AS INTEGER),NULLIF(trim(Com_NroRemito),''),Com_Importe/10.0"
    else
        dcols="Com_ApellidoNombre,Com_TipoDocume,Com_CUIT,Com_FechaInicio,Com_FechaFin,Com_PorcEjecucion,Com_SupCub,Com_SupSemiCub,"
        dcols="${dcols}Com_RegimenPH,Com_ExpedienteMun"
        dvals="trim(Com_ApellidoNombre),NULLIF(Com_TipoDocume,0),NULLIF(trim(Com_CUIT),''),Com_FechaInicio,Com_FechaFin,"
        dvals="${dvals}Com_PorcEjecucion,Com_SupCub,Com_SupSemiCub,Com_RegimenPH,NULLIF(trim(Com_ExpedienteMun),'')"
    fi
    acols="Djd_TipoDomicilio,t_Calle,t_Km,t_Torre,t_Piso,t_Depto,t_Manzana,t_Email,t_Observacion,n_Numero,n_Ruta,b_Sin_Numero,"
    acols="${acols}n_Localidad,n_CPostal,n_Provincia,n_TelPref,n_TelNro,n_FaxPref,n_FaxNro,n_NroPdo,n_NroPda,n_DigitoV,"
    acols="${acols}Djd_FechaImportacion,n_Partido"
    avals="$KIND,NULLIF(trim(t_Calle),''),NULLIF(trim(t_Km),''),NULLIF(trim(t_Torre),''),NULLIF(trim(t_Piso),''),"
    avals="${avals}NULLIF(trim(t_Depto),''),NULLIF(trim(t_Manzana),''),NULLIF(trim(t_Email),''),NULLIF(trim(t_Observacion),''),"
    avals="${avals}NULLIF(n_Numero,0),NULLIF(n_Ruta,0),b_Sin_Numero<>0,trim(n_Localidad),n_CPostal,n_Provincia,"
    avals="${avals}NULLIF(n_TelPref,''),NULLIF(n_TelNro,''),NULLIF(n_FaxPref,''),NULLIF(n_FaxNro,''),"
    avals="${avals}substr(n_NroPdo_NroPda,1,3),substr(n_NroPdo_NroPda,4,6),substr(n_NroPdo_NroPda,-1),date('now'),"
    avals="${avals}CASE n_Partido WHEN 2 THEN 555 WHEN 3 THEN 999 ELSE 0 END"
    cat <<SQL
CREATE TEMP TABLE t ($tcols);
.mode csv
.separator ;
.import $file t
BEGIN;
DELETE FROM $STAGING;
INSERT INTO $STAGING ($stg) SELECT $scols FROM temp.t;
COMMIT;
BEGIN;
CREATE TEMP TABLE m AS SELECT ifnull(max(Com_Codigo), 0) AS base FROM $TARGET WHERE $decl;
CREATE TEMP TABLE o (orden INTEGER PRIMARY KEY, fila INTEGER NOT NULL);
INSERT INTO o (fila) SELECT rowid FROM $STAGING ORDER BY Com_ApellidoNombre, rowid;
INSERT INTO $TARGET (Cuit,Actividad,Dj_TipoDJ,Dj_NroRectif,Dj_Secuencia,Dj_Anio,Dj_Periodo,Com_Codigo,$dcols)
  SELECT $key, $num, $dvals FROM $from;
INSERT INTO Domicilio (Cuit,Actividad,Dj_TipoDJ,Dj_NroRectif,Dj_Secuencia,Dj_Anio,Dj_Periodo,Com_Codigo,$acols)
  SELECT $key, $num, $avals FROM $from;
COMMIT;
SQL
}

for CASE in realista simple; do
GEN=$([ $CASE = simple ] && echo --simple || true)
for KIND in 1 2; do
    case $KIND in
    1) ACT=C; NAME=ventas; STAGING=Tmp_DatosCorralones; TARGET=DatosCorralones ;;
    2) ACT=E; NAME=obras; STAGING=Tmp_DatosEmpConstructoras; TARGET=DatosEmpConstructoras ;;
    esac
    F="$T/$NAME.txt"
    python3 "$HERE/import_gen.py" $KIND "$N" "$F" 0 $GEN
    python3 "$HERE/import_gen.py" $KIND "$HALF" "$T/$NAME-a.txt" 0 $GEN
    python3 "$HERE/import_gen.py" $KIND "$HALF" "$T/$NAME-b.txt" "$HALF" $GEN
    cols=$(awk -F';' 'NR==1 { for (i = 1; i <= NF; i++) printf "%sc%d TEXT", (i > 1 ? ", " : ""), i; exit }' "$F")

    imp= flo= base= empty= full= rss=0
    for run in 1 2 3; do
        fresh
        s=$(import_s "$F")
        imp=$(min "$imp" "$s")
        r=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$T/time.txt")
        [ "$r" -gt "$rss" ] && rss=$r

        fresh
        floor_sql "$F" >"$T/floor.sql"
        t0=$(now)
        sqlite3 "$APP/VELDA.db" <"$T/floor.sql"
        t1=$(now)
        flo=$(min "$flo" "$(echo "$t1 - $t0" | bc -l)")

        rm -f "$T/base.db"
        t0=$(now)
        sqlite3 "$T/base.db" "CREATE TABLE t ($cols);" ".mode csv" ".separator ;" ".import $F t"
        t1=$(now)
        base=$(min "$base" "$(echo "$t1 - $t0" | bc -l)")

        fresh
        empty=$(min "$empty" "$(import_s "$T/$NAME-b.txt")")
        fresh
        import_s "$T/$NAME-a.txt" >/dev/null
        full=$(min "$full" "$(import_s "$T/$NAME-b.txt")")
    done

    printf '%s, archivo %s: %s líneas (mejor de tres)\n' "$NAME" "$CASE" "$N"
    printf '  velda-cli import --commit: %6.2f s   %5.2f × .import   %5.2f × piso\n' "$imp" \
        "$(echo "$imp / $base" | bc -l)" "$(echo "$imp / $flo" | bc -l)"
    printf '  piso (los mismos pasos en SQL): %6.2f s   %5.2f × .import\n' "$flo" "$(echo "$flo / $base" | bc -l)"
    printf '  sqlite3 .import:           %6.2f s\n' "$base"
    printf '  memoria máxima: %s MB\n' "$((rss / 1024))"
    printf '  %s líneas en una declaración vacía: %.2f s; en una que ya tiene %s: %.2f s (%.2f ×)\n' "$HALF" "$empty" "$HALF" \
        "$full" "$(echo "$full / $empty" | bc -l)"
done
done
