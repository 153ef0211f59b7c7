#!/usr/bin/env bash
# Start or stop the private database that run.sh uses:
#   ./scripts/db.sh start | stop | status
set -euo pipefail
source "$(dirname "$0")/lib.sh"
DIR="${RUVO_DB_DIR:-$ROOT/.run/db}"
PORT="${RUVO_DB_PORT:-33306}"
case "${1:-status}" in
  start) db_start "$DIR" "$PORT" ;;
  stop) db_stop "$DIR" ;;
  status)
    if [ -f "$DIR/mysqld.pid" ] && kill -0 "$(cat "$DIR/mysqld.pid")" 2>/dev/null; then
      echo "running on 127.0.0.1:$PORT, pid $(cat "$DIR/mysqld.pid"), data in $DIR"
    else echo "not running"; fi ;;
  *) echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
