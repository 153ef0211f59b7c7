#!/bin/bash
# Runs the list benchmarks: export of 65,000 x 69 case files against
# LibreOffice's headless CSV -> xls converter, search-as-you-type over
# 100,000 case files against the mariadb client, and the grid load of
# 100,000 and 300,000 case files against a bare QSqlQuery fetch.
#
#   bench/run_export_bench.sh [EXPORT_ROWS] [SEARCH_ROWS] [GRID_ROWS...]
#
# Builds RelWithDebInfo, as the tests, in RUVO_BUILD_DIR (default build/).
# Installs libreoffice-calc-nogui when soffice is missing (this script only;
# the tests never need it). Uses the private database named by the
# RUVO_TEST_* variables, or starts one of its own on port RUVO_BENCH_PORT
# (default 35410) in /tmp/ruvo-bench-db and stops it afterwards.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
BUILD_DIR="${RUVO_BUILD_DIR:-$ROOT/build}"

if ! command -v soffice >/dev/null; then
  say "installing libreoffice-calc-nogui (about 265 MB)"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y \
    --no-install-recommends libreoffice-calc-nogui
fi

say "building the benchmarks in $BUILD_DIR"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${RUVO_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$BUILD_DIR" -j2 --target bench_listexport bench_search bench_datagrid

own_db=""
if [ -z "${RUVO_TEST_PORT:-}" ]; then
  own_db=/tmp/ruvo-bench-db
  export RUVO_TEST_HOST=127.0.0.1 RUVO_TEST_PORT="${RUVO_BENCH_PORT:-35410}" \
         RUVO_TEST_USER=ruvotest RUVO_TEST_PASSWORD=ruvotest
  db_start "$own_db" "$RUVO_TEST_PORT"
  trap 'db_stop "$own_db"' EXIT
  db_sql "$own_db" <<< "CREATE USER IF NOT EXISTS 'ruvotest'@'127.0.0.1' IDENTIFIED BY 'ruvotest';
    GRANT ALL PRIVILEGES ON *.* TO 'ruvotest'@'127.0.0.1' WITH GRANT OPTION;"
fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/ruvo-bench-xdg}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

say "export: ${1:-65000} rows x 69 columns"
"$BUILD_DIR/bench/bench_listexport" "${1:-65000}"
say "search as you type: ${2:-100000} case files"
"$BUILD_DIR/bench/bench_search" "${2:-100000}"

# The grid load grows with the rows: 300,000 case files should take at most
# 3.5 times as long as 100,000 (the server's buffer pool holds the table).
shift $(( $# < 2 ? $# : 2 ))
grid_rows=("$@")
[ ${#grid_rows[@]} -eq 0 ] && grid_rows=(100000 300000)
declare -A load
for n in "${grid_rows[@]}"; do
  say "grid load: $n case files"
  out="$("$BUILD_DIR/bench/bench_datagrid" "$n")"
  printf '%s\n' "$out"
  load[$n]="$(awk '/^load into the grid/ {for (i = 1; i < NF; i++) if ($(i + 1) == "ms") {print $i; exit}}' <<< "$out")"
done
if [ -n "${load[100000]:-}" ] && [ -n "${load[300000]:-}" ]; then
  say "grid load 300,000 / 100,000: $(awk -v a="${load[300000]}" -v b="${load[100000]}" \
    'BEGIN {printf "%.2fx (target <= 3.5x)", a / b}')"
fi
