#!/usr/bin/env bash
# Puts a backup of backup.sh back into an empty database and an empty
# document folder, and checks that every row and every document came back.
#
#   ./scripts/restore.sh BACKUP.tar.gz [--settings server.mdb]
#
# The target is what server.mdb names. The database must be empty (it is
# created with the Turkish collation when it does not exist and the user
# may create it); the document folder must hold no files. Nothing is
# loaded when the backup's checksums do not match.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/office.sh"

usage() { sed -n '5,5p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
die() { echo "restore: $*" >&2; exit 1; }
SETTINGS="" BACKUP=""
while [ $# -gt 0 ]; do
  case "$1" in
    --settings) SETTINGS="${2:?}"; shift 2 ;;
    -h|--help) usage ;;
    -*) echo "unknown argument: $1" >&2; usage ;;
    *) [ -z "$BACKUP" ] || usage; BACKUP="$1"; shift ;;
  esac
done
[ -n "$BACKUP" ] || usage
[ -f "$BACKUP" ] || die "no backup file $BACKUP"
[ -n "$SETTINGS" ] || SETTINGS="$(default_settings)"
read_settings "$SETTINGS"

private_tmp
client_config "$WORK/client.cnf"
sql() { mariadb --defaults-file="$WORK/client.cnf" --batch --skip-column-names "$@"; }

say "checking $BACKUP"
mkdir "$WORK/backup"
tar -C "$WORK/backup" -xzf "$BACKUP" || die "$BACKUP is not a readable backup"
[ -f "$WORK/backup/SHA256SUMS" ] && [ -f "$WORK/backup/database.sql" ] \
  || die "$BACKUP is not a backup of backup.sh (no SHA256SUMS or database.sql)"
# Every file listed, and no file that is not listed.
( cd "$WORK/backup" && sha256sum --quiet --strict -c SHA256SUMS ) || die "checksums do not match: $BACKUP is damaged"
[ "$(grep -c . "$WORK/backup/SHA256SUMS")" = "$(cd "$WORK/backup" && find . -type f ! -name SHA256SUMS | grep -c .)" ] \
  || die "$BACKUP holds files its checksum list does not name"

# The targets must be empty: a restore never mixes with or overwrites data.
DB="$S_DATABASE"
if [ -z "$(sql -e "SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '${DB//\'/\'\'}'")" ]; then
  say "creating database $DB"
  sql -e "CREATE DATABASE \`${DB//\`/\`\`}\` CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci" \
    || die "database $DB does not exist and could not be created: create it empty with the Turkish collation (see README)"
fi
tables="$(sql -e "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '${DB//\'/\'\'}'")"
[ "$tables" = 0 ] || die "database $DB is not empty ($tables tables): restore into an empty database"
if [ -d "$WORK/backup/documents/ARSIV" ]; then
  [ -n "$S_ARCHIVE" ] || die "$SETTINGS names no archive folder for the documents"
  if [ -d "$S_ARCHIVE/ARSIV" ] && [ -n "$(find "$S_ARCHIVE/ARSIV" ! -type d -print -quit)" ]; then
    die "$S_ARCHIVE/ARSIV already holds files: restore into an empty document folder"
  fi
fi

say "loading database $DB on $S_HOST:$S_PORT"
sql "$DB" <"$WORK/backup/database.sql" || die "loading the dump failed"
if [ -d "$WORK/backup/documents/ARSIV" ]; then
  say "copying documents to $S_ARCHIVE/ARSIV"
  mkdir -p "$S_ARCHIVE"
  cp -a "$WORK/backup/documents/ARSIV" "$S_ARCHIVE/"
fi

say "verifying"
# Rows: the restored database dumps to the same rows, in the same order.
mariadb-dump --defaults-file="$WORK/client.cnf" "${DUMP_OPTIONS[@]}" "$DB" >"$WORK/again.sql"
cmp -s <(dump_rows "$WORK/backup/database.sql") <(dump_rows "$WORK/again.sql") \
  || die "the restored database differs from the backup"
[ "$(grep -a '^CREATE TABLE' "$WORK/backup/database.sql")" = "$(grep -a '^CREATE TABLE' "$WORK/again.sql")" ] \
  || die "the restored tables differ from the backup"
# Documents: every byte, read back from where they now lie.
if [ -d "$WORK/backup/documents/ARSIV" ]; then
  grep '  \./documents/' "$WORK/backup/SHA256SUMS" | sed 's#  \./documents/#  ./#' >"$WORK/documents.sums"
  ( cd "$S_ARCHIVE" && sha256sum --quiet --strict -c "$WORK/documents.sums" ) \
    || die "documents in $S_ARCHIVE/ARSIV differ from the backup"
fi
say "restored: $(dump_rows "$WORK/backup/database.sql" | wc -l) insert statements and" \
    "$(grep -c '  \./documents/' "$WORK/backup/SHA256SUMS" || true) documents, all verified"
