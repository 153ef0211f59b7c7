# Helpers of the office's maintenance scripts (backup.sh, restore.sh):
# reading server.mdb and talking to the office database with its settings.
# Sourced, not run.

# The settings tool: the build's, or an installed one.
servermdb_tool() {
  local t
  for t in "${RUVO_TOOLS_DIR:-}/servermdb" "$BUILD_DIR/tools/servermdb" /usr/lib/ruvo-vavad/servermdb \
           "$(command -v servermdb 2>/dev/null || true)"; do
    [ -x "$t" ] && [ -f "$t" ] && { printf '%s\n' "$t"; return 0; }
  done
  echo "servermdb not found: build it (scripts/run.sh) or install the package" >&2
  return 1
}

# The settings file to use when none is named: the one run.sh writes, or an
# installed program's.
default_settings() {
  local f
  for f in "$BUILD_DIR/apps/kadrion/server.mdb" /usr/lib/ruvo-vavad/server.mdb; do
    [ -f "$f" ] && { printf '%s\n' "$f"; return 0; }
  done
  echo "no server.mdb found: name one with --settings FILE" >&2
  return 1
}

# read_settings FILE: sets S_DATABASE S_USER S_PASSWORD S_HOST S_PORT S_ARCHIVE.
read_settings() {
  local tool out
  tool="$(servermdb_tool)" || return 1
  out="$("$tool" show "$1" --show-password)" || return 1
  field() { printf '%s\n' "$out" | sed -n "s/^$1: //p" | head -n1; }
  S_DATABASE="$(field databasename)"
  S_USER="$(field username)"
  S_PASSWORD="$(field password)"
  S_HOST="$(field Host_IP)"
  S_PORT="$(field serverport | tr -d ' ')"
  S_ARCHIVE="$(field ARSIVYOLU)"
  unset -f field
  [ -n "$S_DATABASE" ] || { echo "$1 names no database" >&2; return 1; }
}

# client_config FILE: writes an owner-only option file for the mariadb
# clients, so that the password never shows on a command line.
client_config() {
  local q="${S_PASSWORD//\\/\\\\}"
  q="${q//\"/\\\"}"
  (umask 077; cat >"$1" <<EOF
[client]
host="$S_HOST"
port=$S_PORT
user="$S_USER"
password="$q"
default-character-set=utf8mb4
EOF
  )
}

# A private temporary folder, removed on exit.
private_tmp() {
  WORK="$(mktemp -d "${TMPDIR:-/tmp}/ruvo-ops.XXXXXX")"
  chmod 700 "$WORK"
  trap 'rm -rf "$WORK"' EXIT
}

# The dump that backups hold and restores compare with: one consistent
# snapshot, rows in key order, no dates or host names in the text.
DUMP_OPTIONS=(--single-transaction --routines --triggers --hex-blob --order-by-primary
              --skip-comments --skip-dump-date --no-tablespaces)

# The rows of a dump: its INSERT lines, in order.
dump_rows() { grep -a '^INSERT INTO ' "$1" || true; }
