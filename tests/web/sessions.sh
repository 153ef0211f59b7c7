#!/usr/bin/env bash
# Browser sessions' lifetime: "web.sh stop" ends a session's processes and
# removes its folder (password, display key) and with it its slot; a
# session whose VNC server does not start is reported as failed, leaves
# nothing behind and frees its slot. The program is a stand-in that waits.
#
#   tests/web/sessions.sh BUILD_DIR
#
# Exits 77 (skipped) with the reason when something it needs is missing.
set -euo pipefail
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
for t in Xvfb x11vnc websockify openbox xauth autocutsel; do
  command -v "$t" >/dev/null || skip "$t is not installed"
done
[ -f /usr/share/novnc/vnc.html ] || skip "novnc is not installed"

WORK="$(mktemp -d /tmp/ruvo-web-sessions.XXXXXX)"
export TMPDIR="$WORK/tmp" RUVO_WEB_DIR="$WORK/sessions"
export RUVO_WEB_DISPLAY_BASE=$((500 + RANDOM % 200)) RUVO_WEB_VNC_BASE=$((20000 + RANDOM % 2000))
export RUVO_WEB_PORT_BASE=$((RUVO_WEB_VNC_BASE + 2500))
mkdir -p "$TMPDIR" "$WORK/program" "$WORK/shim"
cleanup() {
  "$SRC/scripts/web.sh" stop --all >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# The stand-in program with a settings file beside it.
printf '#!/bin/sh\nexec sleep 600\n' >"$WORK/program/kadrion"
chmod +x "$WORK/program/kadrion"
: >"$WORK/program/server.mdb"
web() { "$SRC/scripts/web.sh" "$@"; }

web start ayse --program "$WORK/program/kadrion" >"$WORK/ayse.out" 2>&1 || { cat "$WORK/ayse.out"; fail "start"; }
[ -f "$RUVO_WEB_DIR/ayse/slot" ] || fail "no slot for the session"
slot="$(cat "$RUVO_WEB_DIR/ayse/slot")"
pid="$(cat "$RUVO_WEB_DIR/ayse/pid")"
web list | grep -q '^ayse' || fail "list does not show the session"
web stop ayse >/dev/null
[ ! -e "$RUVO_WEB_DIR/ayse" ] || fail "stop left the session's folder: $(ls -A "$RUVO_WEB_DIR/ayse")"
case "$(ps -o stat= -p "$pid" 2>/dev/null)" in ""|Z*) ;; *) fail "the session still runs after stop";; esac
pgrep -f "Xvfb :$((RUVO_WEB_DISPLAY_BASE + slot)) " >/dev/null && fail "the session's display still runs"
[ -z "$(web list)" ] || fail "list still shows a session"
echo "stop removes the session's folder and slot"

# A VNC server that cannot start.
printf '#!/bin/sh\necho "x11vnc: cannot open display" >&2\nexit 1\n' >"$WORK/shim/x11vnc"
chmod +x "$WORK/shim/x11vnc"
if PATH="$WORK/shim:$PATH" web start burak --program "$WORK/program/kadrion" >"$WORK/burak.out" 2>&1; then
  cat "$WORK/burak.out"; fail "a session without its VNC server was reported as started"
fi
grep -q 'session burak did not start' "$WORK/burak.out" || { cat "$WORK/burak.out"; fail "no failure message"; }
grep -q 'password:' "$WORK/burak.out" && fail "a failed session printed a password"
[ ! -e "$RUVO_WEB_DIR/burak" ] || fail "the failed session left its folder"
echo "a session whose VNC server did not start is reported as failed"

# Both slots are free again: the next session takes the first one.
web start cem --program "$WORK/program/kadrion" >"$WORK/cem.out" 2>&1 || { cat "$WORK/cem.out"; fail "start after"; }
[ "$(cat "$RUVO_WEB_DIR/cem/slot")" = "$slot" ] || fail "the freed slot was not reused"
web stop --all >/dev/null
[ -z "$(ls -A "$RUVO_WEB_DIR")" ] || fail "stop --all left $(ls -A "$RUVO_WEB_DIR")"
echo "PASS"
