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
# snapshot of the tables and their rows, rows in key order, no dates or host
# names in the text. No routines, events or triggers: they carry the account
# that made them (DEFINER), which only an administrator may name again, and
# db/upgrade.sql makes them anew after a restore. Reading it takes SELECT on
# every table and nothing else, so the programs' account can take it; a
# restore goes into an empty database and needs no DROP, LOCK or ALTER.
DUMP_OPTIONS=(--single-transaction --skip-triggers --skip-routines --skip-events --hex-blob --order-by-primary
              --skip-comments --skip-dump-date --no-tablespaces --skip-add-drop-table --skip-add-locks
              --skip-disable-keys)

# The rows of a dump: its INSERT lines, in order.
dump_rows() { grep -a '^INSERT INTO ' "$1" || true; }

# The project's upgrade.sql: the checkout's, or the package's beside the
# scripts' folder.
upgrade_sql() {
  local f
  for f in "$ROOT/db/upgrade.sql" "$ROOT/upgrade.sql"; do
    [ -f "$f" ] && { printf '%s\n' "$f"; return 0; }
  done
  echo "upgrade.sql not found beside the scripts" >&2
  return 1
}

# keypart_sql EXPR: the SQL of the folder-name form of a record's key (the
# archive's key rule): "%", "/", "\" and control characters as "%" and two
# hex digits.
keypart_sql() {
  local e="REPLACE(REPLACE(REPLACE($1, '%', '%25'), '/', '%2F'), '\\\\', '%5C')" c
  for c in $(seq 0 31) 127 $(seq 128 159); do
    e="REPLACE($e, CHAR($(( c < 128 ? c : 0xC200 + c )) USING utf8mb4) COLLATE utf8mb4_bin, '$(printf '%%%02X' "$c")')"
  done
  printf '%s\n' "$e"
}

# The documents that the rows list, one line each: the hex of the file's
# path below the archive root, the table, the record's key and the name.
# Keys are compared byte for byte (utf8mb4_bin), as file names are.
listed_documents_sql() {
  cat <<SQL
WITH RECURSIVE liste (tablo, tur, anahtar, kalan, ad, ilk) AS (
    SELECT 'muvekkil', 'DOSYALAR', BURONO COLLATE utf8mb4_bin, DOSYALAR, DOSYALAR, 1 FROM muvekkil WHERE DOSYALAR <> ''
    UNION ALL SELECT 'vekaletname', 'VEKALET', BURONO COLLATE utf8mb4_bin, DOSYALAR, DOSYALAR, 1 FROM vekaletname WHERE DOSYALAR <> ''
    UNION ALL SELECT 'sozlesme', 'SOZLESME', BURONO COLLATE utf8mb4_bin, DOSYALAR, DOSYALAR, 1 FROM sozlesme WHERE DOSYALAR <> ''
    UNION ALL SELECT 'senettakip', 'SENET', CAST(KODU AS CHAR CHARACTER SET utf8mb4) COLLATE utf8mb4_bin, DOSYALAR, DOSYALAR, 1 FROM senettakip
               WHERE DOSYALAR <> ''
    UNION ALL SELECT tablo, tur, anahtar, IF(LOCATE('/', kalan) > 0, SUBSTRING(kalan, LOCATE('/', kalan) + 1), NULL),
                     SUBSTRING_INDEX(kalan, '/', 1), 0 FROM liste WHERE kalan IS NOT NULL)
SELECT HEX(CONCAT('ARSIV/', tur, '/_', $(keypart_sql anahtar), '/', ad)), tablo, anahtar, ad
  FROM liste WHERE ilk = 0 AND ad <> '' AND anahtar <> '';
SQL
}

# missing_documents ROOT SQL-COMMAND...: runs the query above with the
# command given and prints "table key: name" for every listed document that
# is not a file under ROOT.
missing_documents() {
  local root="$1"; shift
  local esc table key name path
  listed_documents_sql | "$@" --batch --skip-column-names \
    | sed -E ':a; s/^((\\x[0-9A-F]{2})*)([0-9A-F]{2})/\1\\x\3/; ta' \
    | while IFS=$'\t' read -r esc table key name; do
        printf -v path '%b' "$esc"
        [ -f "$root/$path" ] || printf '%s %s: %s\n' "$table" "$key" "$name"
      done
}
