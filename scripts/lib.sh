# Shared pieces of run.sh and test.sh: packages, build, private database.
# Sourced, not run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${RUVO_BUILD_DIR:-$ROOT/build}"

PACKAGES="qt6-base-dev libqt6sql6-mysql libmariadb-dev mariadb-server mariadb-client mdbtools mdbtools-dev \
libsodium-dev libicu-dev xvfb python3-xlrd poppler-utils x11vnc novnc websockify xdotool imagemagick qt6-translations-l10n \
cmake g++ make pkg-config"

say() { printf '==> %s\n' "$*"; }

ensure_packages() {
  local missing=()
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y \
    --no-install-recommends "${missing[@]}"
}

# build [TARGET...]: everything, or just the targets named.
build() {
  say "building in $BUILD_DIR"
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${RUVO_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  local t targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$BUILD_DIR" -j"$(nproc)" "${targets[@]}"
}

# db_buffer_pool: the InnoDB buffer pool for a server on this machine. The
# case-file table of a busy office (300,000 files) takes about 300 MB; a
# pool smaller than the table reads it from disk on every full list. A
# quarter of the machine's memory, at least 256 MB and at most 2 GB;
# RUVO_DB_BUFFER_POOL (e.g. 1G) overrides.
db_buffer_pool() {
  if [ -n "${RUVO_DB_BUFFER_POOL:-}" ]; then echo "$RUVO_DB_BUFFER_POOL"; return; fi
  local kb mb
  kb="$(awk '/^MemTotal:/ {print $2}' /proc/meminfo 2>/dev/null)"
  mb=$(( ${kb:-0} / 1024 / 4 ))
  [ "$mb" -lt 256 ] && mb=256
  [ "$mb" -gt 2048 ] && mb=2048
  echo "${mb}M"
}

# db_start DIR PORT: a private MariaDB in DIR on 127.0.0.1:PORT (own socket,
# own pid file). Creates the data dir on first use.
db_start() {
  local dir="$1" port="$2"
  mkdir -p "$dir"
  if [ -f "$dir/mysqld.pid" ] && kill -0 "$(cat "$dir/mysqld.pid")" 2>/dev/null; then
    say "private database already running (pid $(cat "$dir/mysqld.pid"))"
    return 0
  fi
  if [ ! -d "$dir/data/mysql" ]; then
    # Its own temporary folder: servers set up at the same time never meet
    # in /tmp.
    mkdir -p "$dir/tmp"
    mariadb-install-db --no-defaults --user="$(id -un)" --datadir="$dir/data" --tmpdir="$dir/tmp" \
      --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve \
      --lower-case-table-names=1 --character-set-server=utf8mb4 \
      --collation-server=utf8mb4_turkish_ci >"$dir/install.log" 2>&1 \
      || { cat "$dir/install.log"; return 1; }
  fi
  /usr/sbin/mariadbd --no-defaults --user="$(id -un)" --datadir="$dir/data" \
    --innodb-buffer-pool-size="$(db_buffer_pool)" \
    --lower-case-table-names=1 --bind-address=127.0.0.1 --port="$port" \
    --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" --log-error="$dir/mysqld.err" \
    --skip-name-resolve --character-set-server=utf8mb4 --collation-server=utf8mb4_turkish_ci \
    </dev/null >"$dir/out" 2>&1 &
  local i
  for i in $(seq 1 100); do
    mariadb-admin --no-defaults -S "$dir/mysqld.sock" -uroot ping >/dev/null 2>&1 && {
      say "private database on 127.0.0.1:$port (data in $dir)"; return 0; }
    sleep 0.2
  done
  echo "private database did not start; see $dir/mysqld.err" >&2
  tail -20 "$dir/mysqld.err" >&2
  return 1
}

db_stop() {
  local dir="$1" pid
  [ -f "$dir/mysqld.pid" ] || return 0
  pid="$(cat "$dir/mysqld.pid")"
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || { say "private database stopped"; return 0; }
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

# db_sql DIR: run SQL from stdin as root through the private socket.
db_sql() { mariadb --no-defaults -S "$1/mysqld.sock" -uroot "${@:2}"; }

# db_create DIR NAME USER PASSWORD [FILE...]: (re)create database NAME, load
# the given SQL files and db/upgrade.sql, and grant the tables to
# USER@127.0.0.1 as the office client's account (db_grant).
db_create() {
  local dir="$1" name="$2" user="$3" pass="$4"; shift 4
  db_sql "$dir" <<SQL
DROP DATABASE IF EXISTS \`$name\`;
CREATE DATABASE \`$name\` CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci;
SQL
  db_account "$dir" "$user" "$pass"
  local f
  for f in "$@"; do db_sql "$dir" "$name" <"$f"; done
  db_upgrade "$dir" "$name"
  db_grant "$dir" "$name" "$user"
}

# db_account DIR USER PASSWORD: the account USER@127.0.0.1, made or given
# PASSWORD.
db_account() {
  db_sql "$1" <<SQL
CREATE USER IF NOT EXISTS $(sql_text "$2")@'127.0.0.1' IDENTIFIED BY $(sql_text "$3");
ALTER USER $(sql_text "$2")@'127.0.0.1' IDENTIFIED BY $(sql_text "$3");
SQL
}

# sql_text TEXT: TEXT as an SQL string literal, NULL when empty.
sql_text() {
  if [ -z "$1" ]; then echo NULL; return; fi
  local q="${1//\\/\\\\}"
  q="${q//\'/\'\'}"
  printf "'%s'\n" "$q"
}

# db_upgrade DIR NAME: brings database NAME up to this version's tables
# (db/upgrade.sql may run any number of times).
db_upgrade() { db_sql "$1" "$2" <"$ROOT/db/upgrade.sql"; }

# db_grant DIR NAME USER [ADMIN]: the programs' rights, table by table, as
# db/grants.sql gives them: USER@127.0.0.1 is the office client's account
# (writes the case files and registers, only reads companies, users and
# permission lists), ADMIN@127.0.0.1 the administration tool's (writes
# those). Both may add to and read the change history (degisiklik), never
# change it, so that no program can rewrite who changed what.
db_grant() {
  local dir="$1" name="$2" user="$3" admin="${4:-}"
  { printf 'SET @istemci = %s, @yonetim = %s, @makine = %s;\n' "$(sql_text "$user")" "$(sql_text "$admin")" \
      "$(sql_text 127.0.0.1)"
    cat "$ROOT/db/grants.sql"; } | db_sql "$dir" -N "$name" | db_sql "$dir" "$name"
}
