#!/usr/bin/env bash
# Installs what is missing, builds, starts a private database, runs every
# test with ctest and stops the database again.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
ensure_packages
# What the script tests need beyond the build: the browser and the window
# manager of the browser sessions, the package tools, the cluster's proxy,
# the calendar-file reader that checks the hearing calendar's export.
PACKAGES="chromium openbox xauth autocutsel iproute2 dpkg-dev galera-4 haproxy rsync python3-icalendar" ensure_packages
command -v npm >/dev/null || PACKAGES="nodejs npm" ensure_packages
build

DIR="$(mktemp -d /tmp/ruvo-test-db.XXXXXX)"
PORT="${RUVO_TEST_PORT:-$((34000 + RANDOM % 2000))}"
cleanup() { db_stop "$DIR"; rm -rf "$DIR"; }
trap cleanup EXIT
db_start "$DIR" "$PORT"
db_sql "$DIR" <<SQL
CREATE USER 'ruvotest'@'127.0.0.1' IDENTIFIED BY 'ruvotest';
GRANT ALL PRIVILEGES ON *.* TO 'ruvotest'@'127.0.0.1' WITH GRANT OPTION;
SQL

export RUVO_TEST_HOST=127.0.0.1 RUVO_TEST_PORT="$PORT" RUVO_TEST_USER=ruvotest RUVO_TEST_PASSWORD=ruvotest
export XDG_RUNTIME_DIR="$DIR/xdg"; mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" "$@"
