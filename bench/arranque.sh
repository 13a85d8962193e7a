#!/usr/bin/env bash
# Time from exec to the login window, over a data folder that has been
# started once already (the installation and the upgrade are not counted).
#   bench/arranque.sh [build folder] [runs]
set -euo pipefail
BUILD=${1:-build}
RUNS=${2:-20}
PROG=$(cd "$BUILD" && pwd)/garvendo
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
printf '0\r\nEspaña\r\n' > "$DATA/ConfIni.ini"
exec 2>/dev/null
export GARVENDO_HOME=$DATA QT_QPA_PLATFORM=offscreen GARVENDO_MIDE_ARRANQUE=1
"$PROG" > /dev/null                     # installs the master database
sqlite3 "$DATA/Ventas.mdb" "INSERT INTO Vendedores (Codigo, Nombre, Perfil) VALUES ('001', 'Banco', '')"
"$PROG" > /dev/null                     # one warm-up start
times=()
for _ in $(seq "$RUNS"); do
  start=$(date +%s%3N)
  end=$("$PROG" | tail -1)
  times+=($((end - start)))
done
exec 2>&1
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "runs %d  min %d ms  median %d ms  max %d ms\n", NR, a[1], a[int((NR+1)/2)], a[NR]}'
