#!/usr/bin/env bash
# Installs what is missing, builds, starts the private database with the
# demo office, writes server.mdb beside the program and starts it: kadrion,
# or the administration tool with `./scripts/run.sh tavrin`.
# Without a display the program runs in a browser session of web.sh (the
# address and the password are printed).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
PROGRAM="${1:-kadrion}"
case "$PROGRAM" in
  kadrion|tavrin) ;;
  *) echo "usage: $0 [kadrion|tavrin]" >&2; exit 2 ;;
esac
ensure_packages
build "$PROGRAM" servermdb

RUN="$ROOT/.run"
DIR="${RUVO_DB_DIR:-$RUN/db}"
PORT="${RUVO_DB_PORT:-33306}"
DBNAME=ruvovavad
# Two accounts, as in an office: the client's, which only reads companies,
# users and permission lists, and the administration tool's, which writes
# them (README, "Rights of the programs' accounts").
DBUSER=ruvo
DBADMIN=ruvoyonetim
# The archive root with its kind folders; the program creates only the
# folder of each record below them.
mkdir -p "$RUN" "$RUN/arsiv/ARSIV/DOSYALAR" "$RUN/arsiv/ARSIV/VEKALET" "$RUN/arsiv/ARSIV/SOZLESME" \
  "$RUN/arsiv/ARSIV/SENET"
chmod 700 "$RUN"
db_start "$DIR" "$PORT"

# The accounts' database passwords are made once and kept private.
password_file() {
  [ -s "$1" ] || (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' >"$1")
  printf '%s\n' "$1"
}
PWFILE="$(password_file "$RUN/db-password")"
ADMIN_PWFILE="$(password_file "$RUN/db-password-yonetim")"
DBPASS="$(cat "$PWFILE")"

if ! db_sql "$DIR" -e "USE \`$DBNAME\`" 2>/dev/null || [ "${RUVO_RESET_DEMO:-0}" = 1 ]; then
  say "loading the demo office into database $DBNAME"
  db_create "$DIR" "$DBNAME" "$DBUSER" "$DBPASS" "$ROOT/db/schema.sql" "$ROOT/db/demo.sql"
else
  db_account "$DIR" "$DBUSER" "$DBPASS"
  # A database of an earlier version: its new tables, and the rights table
  # by table instead of the database-wide ones it was made with.
  db_upgrade "$DIR" "$DBNAME"
  db_sql "$DIR" -e "REVOKE ALL PRIVILEGES ON \`$DBNAME\`.* FROM '$DBUSER'@'127.0.0.1'" 2>/dev/null || true
fi
db_account "$DIR" "$DBADMIN" "$(cat "$ADMIN_PWFILE")"
db_grant "$DIR" "$DBNAME" "$DBUSER" "$DBADMIN"

EXE_DIR="$BUILD_DIR/apps/$PROGRAM"
if [ "$PROGRAM" = tavrin ]; then account="$DBADMIN" secret="$ADMIN_PWFILE"; else account="$DBUSER" secret="$PWFILE"; fi
"$BUILD_DIR/tools/servermdb" write "$EXE_DIR/server.mdb" --database "$DBNAME" --user "$account" \
  --password-stdin --host 127.0.0.1 --port "$PORT" --archive "$RUN/arsiv" <"$secret"

export XDG_RUNTIME_DIR="$RUN/xdg"; mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
if [ "$PROGRAM" = kadrion ]; then
  say "log in with a demo user (passwords: top of db/demo.sql)"
fi
say "stop the private database later with ./scripts/db.sh stop"

if [ -n "${DISPLAY:-}" ]; then
  exec "$EXE_DIR/$PROGRAM"
fi

# No display: a browser session (virtual display, window manager, VNC on
# loopback, noVNC); the address and its password are printed.
session="$(id -un)"
[ "$PROGRAM" = kadrion ] || session="$session-$PROGRAM"
exec "$ROOT/scripts/web.sh" run "$session" --program "$EXE_DIR/$PROGRAM"
