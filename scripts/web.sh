#!/usr/bin/env bash
# Browser access to kadrion: each session is a virtual display with a small
# window manager and its own copy of the program, shared to web browsers by
# a VNC server on loopback and noVNC behind websockify.
#
#   ./scripts/web.sh start [NAME] [options]   start a session (NAME: the user's name)
#   ./scripts/web.sh add NAME [options]       the same, for one more user of this machine
#   ./scripts/web.sh run [NAME] [options]     start, stay in the foreground, stop on Ctrl-C
#   ./scripts/web.sh stop NAME | --all        end sessions
#   ./scripts/web.sh list                     running sessions and their addresses
#
# options:
#   --listen ADDR      address the web side listens on (default 127.0.0.1)
#   --port N           web port (default: the first free one from 6080 on)
#   --program FILE     the kadrion to run (default: the build's, or the installed one)
#   --cert FILE [--key FILE]   serve the page over TLS only (websockify's own TLS)
#
# Each session has its own display, program, ports and password. The password
# is made anew at every start, printed once and kept owner-only in the
# session's folder; RUVO_WEB_PASSWORD_FILE names a file whose first line is
# used instead. It never appears on a command line. The VNC server listens on
# 127.0.0.1 only. Sessions live under RUVO_WEB_DIR (default .run/web in the
# checkout, or ~/.local/state/ruvo-vavad/web for an installed program).
set -euo pipefail
SELF="$(readlink -f "$0")"
source "$(dirname "$SELF")/lib.sh"

if [ -z "${RUVO_WEB_DIR:-}" ]; then
  if [ -w "$ROOT" ] && [ -d "$ROOT/.git" -o -f "$ROOT/CMakeLists.txt" ]; then RUVO_WEB_DIR="$ROOT/.run/web"
  else RUVO_WEB_DIR="${XDG_STATE_HOME:-$HOME/.local/state}/ruvo-vavad/web"; fi
fi
DISPLAY_BASE="${RUVO_WEB_DISPLAY_BASE:-60}"
VNC_BASE="${RUVO_WEB_VNC_BASE:-5960}"
WEB_BASE="${RUVO_WEB_PORT_BASE:-6080}"
NOVNC="${RUVO_NOVNC_DIR:-/usr/share/novnc}"

die() { echo "web.sh: $*" >&2; exit 1; }
usage() { sed -n '6,20p' "$SELF" | sed 's/^# \{0,1\}//' >&2; exit 2; }

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
session_pid() { local f="$RUVO_WEB_DIR/$1/pid"; [ -f "$f" ] && kill -0 "$(cat "$f")" 2>/dev/null && cat "$f"; }
valid_name() { [[ "$1" =~ ^[A-Za-z0-9._-]{1,32}$ ]] && [ "$1" != . ] && [ "$1" != .. ]; }

default_program() {
  local p
  for p in "$BUILD_DIR/apps/kadrion/kadrion" /usr/lib/ruvo-vavad/kadrion; do
    [ -x "$p" ] && { printf '%s\n' "$p"; return 0; }
  done
  die "kadrion not found: build it (scripts/run.sh) or name it with --program"
}

# The first slot whose display and ports nobody uses.
free_slot() {
  local n d
  for n in $(seq 0 99); do
    d=$((DISPLAY_BASE + n))
    [ -e "/tmp/.X$d-lock" ] || [ -e "/tmp/.X11-unix/X$d" ] && continue
    port_in_use $((VNC_BASE + n)) && continue
    grep -qx "$n" "$RUVO_WEB_DIR"/*/slot 2>/dev/null && continue
    printf '%s\n' "$n"; return 0
  done
  die "no free display and port"
}

cmd_start() {
  local name="" listen=127.0.0.1 port="" program="" cert="" key=""
  if [ $# -gt 0 ] && [[ "$1" != --* ]]; then name="$1"; shift; fi
  while [ $# -gt 0 ]; do
    case "$1" in
      --listen) listen="${2:?}"; shift 2 ;;
      --port) port="${2:?}"; shift 2 ;;
      --program) program="${2:?}"; shift 2 ;;
      --cert) cert="${2:?}"; shift 2 ;;
      --key) key="${2:?}"; shift 2 ;;
      *) usage ;;
    esac
  done
  [ -n "$name" ] || name="$(id -un)"
  valid_name "$name" || die "a session name is letters, digits, '.', '_' or '-' (at most 32): $name"
  [ -n "$program" ] || program="$(default_program)"
  [ -x "$program" ] || die "not a program: $program"
  [ -f "$(dirname "$program")/server.mdb" ] || die "no server.mdb beside $program (write it with servermdb)"
  for t in Xvfb openbox x11vnc websockify xauth autocutsel; do
    command -v "$t" >/dev/null || die "$t is missing (Debian packages: xvfb openbox x11vnc websockify novnc xauth autocutsel)"
  done
  [ -f "$NOVNC/vnc.html" ] || die "noVNC not found in $NOVNC (Debian package novnc)"
  if [ -n "$cert" ]; then [ -r "$cert" ] || die "cannot read $cert"; fi
  if [ -n "$key" ]; then [ -r "$key" ] || die "cannot read $key"; fi

  local pid; pid="$(session_pid "$name" || true)"
  [ -z "$pid" ] || die "session $name already runs (pid $pid); stop it first"
  (umask 077; mkdir -p "$RUVO_WEB_DIR")
  local dir="$RUVO_WEB_DIR/$name"
  rm -rf "$dir"
  (umask 077; mkdir -p "$dir/runtime" "$dir/tmp" "$dir/web")

  local slot; slot="$(free_slot)"
  echo "$slot" >"$dir/slot"
  [ -n "$port" ] || { port=$((WEB_BASE + slot)); while port_in_use "$port"; do port=$((port + 1)); done; }
  port_in_use "$port" && die "port $port is in use"

  # The password: from the setting, or made now; owner-only either way.
  # A VNC password counts its first 8 characters.
  if [ -n "${RUVO_WEB_PASSWORD_FILE:-}" ]; then
    (umask 077; head -n1 "$RUVO_WEB_PASSWORD_FILE" >"$dir/password")
    [ -s "$dir/password" ] || die "$RUVO_WEB_PASSWORD_FILE holds no password"
  else
    (umask 077; head -c 400 /dev/urandom | LC_ALL=C tr -dc 'A-HJ-NP-Za-km-z2-9' | cut -c1-8 >"$dir/password")
  fi
  # The display's own key: no other program of this machine may open it.
  (umask 077; : >"$dir/Xauthority"
   xauth -q -f "$dir/Xauthority" add ":$((DISPLAY_BASE + slot))" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')")

  # The page: noVNC, opening straight into the session.
  local f
  for f in "$NOVNC"/*; do ln -s "$f" "$dir/web/$(basename "$f")"; done
  rm -f "$dir/web/index.html"
  cat >"$dir/web/index.html" <<'EOF'
<!DOCTYPE html>
<html lang="tr"><head><meta charset="utf-8"><title>Ruvo Vavad</title>
<meta http-equiv="refresh" content="0; url=vnc.html?autoconnect=true&amp;reconnect=true&amp;resize=remote&amp;path=websockify">
</head><body><a href="vnc.html?autoconnect=true&amp;reconnect=true&amp;resize=remote&amp;path=websockify">Ruvo Vavad</a></body></html>
EOF
  printf '%s\n' "$program" >"$dir/program"
  printf '%s\n' "$listen" >"$dir/listen"
  printf '%s\n' "$port" >"$dir/port"
  printf '%s\n' "$cert" >"$dir/cert"
  printf '%s\n' "$key" >"$dir/key"

  setsid "$SELF" _serve "$name" </dev/null >"$dir/session.log" 2>&1 &
  local i
  for i in $(seq 1 150); do
    port_in_use "$port" && [ -f "$dir/ready" ] && break
    if [ -f "$dir/failed" ] || ! kill -0 $! 2>/dev/null; then
      tail -20 "$dir/session.log" >&2; cmd_stop "$name" >/dev/null; die "session $name did not start"
    fi
    sleep 0.2
  done
  [ -f "$dir/ready" ] || { cmd_stop "$name"; die "session $name did not start in time"; }

  local scheme=http; [ -n "$cert" ] && scheme=https
  local host="$listen"; [ "$host" = 0.0.0.0 ] && host="$(hostname -f 2>/dev/null || hostname)"
  say "session $name: display :$((DISPLAY_BASE + slot)), VNC on 127.0.0.1:$((VNC_BASE + slot))"
  say "open $scheme://$host:$port/ in a web browser"
  say "password: $(cat "$dir/password")"
}

# The session itself, detached from the terminal: every process it starts
# ends with it.
cmd_serve() {
  local name="$1" dir="$RUVO_WEB_DIR/$1"
  local slot port listen program cert key
  slot="$(cat "$dir/slot")"; port="$(cat "$dir/port")"; listen="$(cat "$dir/listen")"
  program="$(cat "$dir/program")"; cert="$(cat "$dir/cert")"; key="$(cat "$dir/key")"
  local disp=":$((DISPLAY_BASE + slot))" vnc=$((VNC_BASE + slot))
  echo $$ >"$dir/pid"
  local pids=() stopping=0
  finish() {
    stopping=1
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -f "$dir/pid" "$dir/ready"
    exit 0
  }
  trap finish TERM INT HUP
  # The program shows on the session's display, whatever platform the
  # caller's environment names (a test shell's "offscreen", for example).
  export XAUTHORITY="$dir/Xauthority" XDG_RUNTIME_DIR="$dir/runtime" TMPDIR="$dir/tmp" DISPLAY="$disp" \
    QT_QPA_PLATFORM=xcb

  Xvfb "$disp" -screen 0 1366x800x24 -nolisten tcp -auth "$XAUTHORITY" >"$dir/xvfb.log" 2>&1 &
  pids+=($!)
  local i up=0
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${disp#:}" ] && { up=1; break; }
    sleep 0.1
  done
  [ "$up" = 1 ] || { touch "$dir/failed"; echo "Xvfb did not start" >&2; finish; }
  openbox >"$dir/openbox.log" 2>&1 &
  pids+=($!)
  x11vnc -display "$disp" -auth "$XAUTHORITY" -localhost -rfbport "$vnc" -passwdfile "$dir/password" \
    -forever -shared -quiet -noxdamage >"$dir/x11vnc.log" 2>&1 &
  local vnc_pid=$!
  pids+=($!)
  # The browser's clipboard: x11vnc keeps what it receives in the cut
  # buffer; autocutsel offers it as the selections programs paste from.
  local sel
  for sel in CLIPBOARD PRIMARY; do
    autocutsel -selection "$sel" >>"$dir/autocutsel.log" 2>&1 &
    pids+=($!)
  done
  local tls=()
  [ -n "$cert" ] && tls=(--cert "$cert" --ssl-only)
  [ -n "$key" ] && tls+=(--key "$key")
  websockify "${tls[@]}" --web "$dir/web" "$listen:$port" "127.0.0.1:$vnc" >"$dir/websockify.log" 2>&1 &
  pids+=($!)
  # The session is ready once the VNC server listens; one that ended or
  # does not listen within 30 s makes the session fail.
  up=0
  for i in $(seq 1 300); do
    port_in_use "$vnc" && { up=1; break; }
    kill -0 "$vnc_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ "$up" = 0 ]; then
    touch "$dir/failed"
    echo "the VNC server (x11vnc) did not start:" >&2
    tail -5 "$dir/x11vnc.log" >&2
    finish
  fi
  touch "$dir/ready"

  # The program; closing its login window starts a fresh one.
  while [ "$stopping" = 0 ]; do
    "$program" >>"$dir/kadrion.log" 2>&1 &
    echo $! >"$dir/kadrion.pid"
    wait $! || true
    sleep 1
  done
}

cmd_stop() {
  local names=() n pid
  if [ "${1:-}" = --all ]; then
    for n in "$RUVO_WEB_DIR"/*/; do [ -d "$n" ] && names+=("$(basename "$n")"); done
  else
    [ -n "${1:-}" ] || usage
    names=("$1")
  fi
  for n in "${names[@]}"; do
    valid_name "$n" || die "no session $n"
    pid="$(session_pid "$n" || true)"
    if [ -n "$pid" ]; then
      kill -TERM "$pid" 2>/dev/null || true
      for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      # Whatever is left of the session's process group.
      kill -KILL -- "-$pid" 2>/dev/null || true
      say "session $n stopped"
    elif [ -d "$RUVO_WEB_DIR/$n" ]; then
      say "session $n does not run"
    else
      say "no session $n"
      continue
    fi
    # Its folder (password, display key, logs) and with it its slot.
    rm -rf "${RUVO_WEB_DIR:?}/$n"
  done
}

cmd_list() {
  local d n pid
  for d in "$RUVO_WEB_DIR"/*/; do
    [ -d "$d" ] || continue
    n="$(basename "$d")"
    pid="$(session_pid "$n" || true)"
    [ -n "$pid" ] || continue
    printf '%s\tdisplay :%s\thttp://%s:%s/\tpid %s\n' "$n" "$((DISPLAY_BASE + $(cat "$d/slot")))" \
      "$(cat "$d/listen")" "$(cat "$d/port")" "$pid"
  done
}

cmd_run() {
  local name
  name="$(id -un)"
  if [ $# -gt 0 ] && [[ "$1" != --* ]]; then name="$1"; shift; fi
  cmd_start "$name" "$@"
  trap 'cmd_stop "$name"; exit 0' INT TERM
  say "Ctrl-C ends the session"
  while session_pid "$name" >/dev/null; do sleep 1; done
}

case "${1:-}" in
  start) shift; cmd_start "$@" ;;
  add) shift; [ -n "${1:-}" ] || usage; cmd_start "$@" ;;
  run) shift; cmd_run "$@" ;;
  stop) shift; cmd_stop "$@" ;;
  list) cmd_list ;;
  _serve) cmd_serve "$2" ;;
  *) usage ;;
esac
