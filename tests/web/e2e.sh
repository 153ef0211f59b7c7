#!/usr/bin/env bash
# Browser access end to end: two sessions of scripts/web.sh for two users,
# each with its own display, program, port and password; headless Chromium
# (playwright-core from npm against Debian's chromium) logs into one of them.
#
#   tests/web/e2e.sh BUILD_DIR
#
# Needs the private database of scripts/test.sh (RUVO_TEST_*); exits 77
# (skipped) with the reason when something it needs is not on the machine.
set -euo pipefail
BUILD="${1:?usage: $0 BUILD_DIR}"
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
skip() { echo "SKIP: $*"; exit 77; }

[ -n "${RUVO_TEST_PORT:-}" ] || skip "no private database (run scripts/test.sh)"
for t in chromium node npm Xvfb x11vnc websockify openbox xdotool xauth autocutsel ss; do
  command -v "$t" >/dev/null || skip "$t is not installed"
done
[ -x "$BUILD/apps/kadrion/kadrion" ] && [ -x "$BUILD/tools/servermdb" ] || skip "kadrion and servermdb are not built"

WORK="$(mktemp -d /tmp/ruvo-web-e2e.XXXXXX)"
export TMPDIR="$WORK/tmp" RUVO_WEB_DIR="$WORK/sessions"
export RUVO_WEB_DISPLAY_BASE=$((300 + RANDOM % 200)) RUVO_WEB_VNC_BASE=$((16000 + RANDOM % 2000))
export RUVO_WEB_PORT_BASE=$((RUVO_WEB_VNC_BASE + 2500))
mkdir -p "$TMPDIR"
cleanup() {
  "$SRC/scripts/web.sh" stop --all >/dev/null 2>&1 || true
  mariadb --defaults-file="$WORK/client.cnf" -e 'DROP DATABASE IF EXISTS t_web' 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# playwright-core, kept in the build folder between runs.
NODE_DIR="$BUILD/node-e2e"
if [ ! -d "$NODE_DIR/node_modules/playwright-core" ]; then
  mkdir -p "$NODE_DIR"
  (cd "$NODE_DIR" && npm install --silent --no-audit --no-fund --no-save playwright-core@1 >/dev/null 2>&1) \
    || skip "playwright-core could not be installed from npm"
fi

# The office: one company, one user whose password starts with Turkish
# letters (typed) and ends with Latin-1 ones (pasted); stored as text, as an
# older database does.
TYPED='İıŞğ' PASTED='-Öç7x'
(umask 077; printf '[client]\nhost=%s\nport=%s\nuser=%s\npassword=%s\ndefault-character-set=utf8mb4\n' \
  "$RUVO_TEST_HOST" "$RUVO_TEST_PORT" "$RUVO_TEST_USER" "$RUVO_TEST_PASSWORD" >"$WORK/client.cnf")
sql() { mariadb --defaults-file="$WORK/client.cnf" "$@"; }
sql -e 'DROP DATABASE IF EXISTS t_web; CREATE DATABASE t_web CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci'
sql t_web <"$SRC/db/schema.sql"
sql t_web <"$SRC/db/upgrade.sql"
sql t_web <<SQL
INSERT INTO sirket (SIRKOD, ADI, STOKKODUKONTROL) VALUES ('001', 'ŞİŞLİ HUKUK BÜROSU', '0');
INSERT INTO user (KODU, ADI, SIFRE, SIRKOD) VALUES ('1', 'IŞIL ĞÜNEY', '$TYPED$PASTED', '001');
SQL

# Two users' program folders (each its own copy beside its settings file).
for u in ayse burak; do
  mkdir -p "$WORK/$u/arsiv/ARSIV"
  cp "$BUILD/apps/kadrion/kadrion" "$WORK/$u/kadrion"
  printf '%s\n' "$RUVO_TEST_PASSWORD" | "$BUILD/tools/servermdb" write "$WORK/$u/server.mdb" --database t_web \
    --user "$RUVO_TEST_USER" --password-stdin --host "$RUVO_TEST_HOST" --port "$RUVO_TEST_PORT" \
    --archive "$WORK/$u/arsiv"
done

start() { "$SRC/scripts/web.sh" add "$1" --program "$WORK/$1/kadrion" | tee "$WORK/$1.out"; }
start ayse
start burak
A_URL="$(sed -n 's#^==> open \(http[^ ]*\) in a web browser#\1#p' "$WORK/ayse.out")"
A_PASS="$(sed -n 's/^==> password: //p' "$WORK/ayse.out")"
B_PASS="$(sed -n 's/^==> password: //p' "$WORK/burak.out")"
A_DISP="$(sed -n 's/^==> session ayse: display \(:[0-9]*\),.*/\1/p' "$WORK/ayse.out")"
B_DISP="$(sed -n 's/^==> session burak: display \(:[0-9]*\),.*/\1/p' "$WORK/burak.out")"
[ -n "$A_URL" ] && [ -n "$A_PASS" ] && [ -n "$A_DISP" ] && [ -n "$B_DISP" ] || { echo "FAIL: web.sh printed no address"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
# Separate sessions: own displays, ports, passwords, key files.
[ "$A_DISP" != "$B_DISP" ] || fail "both sessions on display $A_DISP"
[ "$A_PASS" != "$B_PASS" ] || fail "both sessions got the same password"
[ "$(stat -c %a "$RUVO_WEB_DIR/ayse/password")" = 600 ] || fail "the password file is not owner-only"
ps -eo args | grep -F -- "$A_PASS" | grep -v grep && fail "the password shows on a command line"
vnc_listen="$(ss -ltnH "( sport = :$((RUVO_WEB_VNC_BASE + $(cat "$RUVO_WEB_DIR/ayse/slot"))) )" | awk '{print $4}')"
case "$vnc_listen" in 127.0.0.1:*) ;; *) fail "VNC server listens on '$vnc_listen', not on loopback only";; esac
# Each program runs (the single-copy lock is each session's own) and shows
# its login window on its own display; another key cannot open a display.
for s in "ayse $A_DISP" "burak $B_DISP"; do
  read -r n d <<<"$s"
  ok=0
  for _ in $(seq 1 120); do
    DISPLAY="$d" XAUTHORITY="$RUVO_WEB_DIR/$n/Xauthority" xdotool search --name 'Ruvo Vavad Giriş' >/dev/null 2>&1 && { ok=1; break; }
    sleep 0.5
  done
  [ "$ok" = 1 ] || { tail "$RUVO_WEB_DIR/$n/kadrion.log"; fail "no login window in session $n"; }
done
DISPLAY="$B_DISP" XAUTHORITY="$RUVO_WEB_DIR/ayse/Xauthority" xdotool search --name 'Ruvo Vavad Giriş' >/dev/null 2>&1 \
  && fail "ayse's key opens burak's display"
echo "two sessions run side by side"

mkdir -p "$BUILD/web-e2e"
cd "$NODE_DIR"
DISPLAY="$A_DISP" XAUTHORITY="$RUVO_WEB_DIR/ayse/Xauthority" WEB_URL="$A_URL" WEB_PASSWORD="$A_PASS" \
  WRONG_PASSWORD="$B_PASS" TYPED_PART="$TYPED" PASTED_PART="$PASTED" SHOT_DIR="$BUILD/web-e2e" MAIN_TITLE='HUKUK.*Ruvo Vavad' \
  NODE_PATH="$NODE_DIR/node_modules" timeout 240 node "$SRC/tests/web/e2e.js" \
  || { tail -n 5 "$RUVO_WEB_DIR/ayse/kadrion.log" "$RUVO_WEB_DIR/ayse/x11vnc.log"; fail "browser session"; }
# Burak's session saw none of it: still at its login window.
DISPLAY="$B_DISP" XAUTHORITY="$RUVO_WEB_DIR/burak/Xauthority" xdotool search --name 'HUKUK.*Ruvo Vavad' >/dev/null 2>&1 \
  && fail "the login reached burak's session"
echo "PASS (screenshots in $BUILD/web-e2e)"
