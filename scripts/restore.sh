#!/usr/bin/env bash
# Puts a backup of backup.sh back into an empty database and an empty
# document folder, and checks that every row and every document came back.
#
#   ./scripts/restore.sh BACKUP.tar.gz [--settings server.mdb] [--admin FILE]
#
# The target is what server.mdb names. Loading creates the tables, so it
# needs an account that may create them in that database: --admin names a
# mariadb client option file of such an account (the administrator's, for
# example "[client]" with "user=root" and "socket=/run/mysqld/mysqld.sock");
# without it the account of server.mdb loads. The same account then loads
# db/upgrade.sql, which makes the routines, events and triggers again.
# The database must be empty (it is created with the Turkish collation when
# it does not exist and the account may create it); the document folder
# must hold no files. Nothing is loaded when the backup's checksums do not
# match. Exit status: 0 restored and verified; 3 restored, but rows list
# documents that the backup does not hold (named); 1 any other failure.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/office.sh"

usage() { sed -n '5,5p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
die() { echo "restore: $*" >&2; exit 1; }
SETTINGS="" BACKUP="" ADMIN=""
while [ $# -gt 0 ]; do
  case "$1" in
    --settings) SETTINGS="${2:?}"; shift 2 ;;
    --admin) ADMIN="${2:?}"; shift 2 ;;
    -h|--help) usage ;;
    -*) echo "unknown argument: $1" >&2; usage ;;
    *) [ -z "$BACKUP" ] || usage; BACKUP="$1"; shift ;;
  esac
done
[ -n "$BACKUP" ] || usage
[ -f "$BACKUP" ] || die "no backup file $BACKUP"
[ -z "$ADMIN" ] || [ -r "$ADMIN" ] || die "cannot read $ADMIN"
[ -n "$SETTINGS" ] || SETTINGS="$(default_settings)"
read_settings "$SETTINGS"
UPGRADE="$(upgrade_sql)" || die "upgrade.sql not found"

private_tmp
client_config "$WORK/client.cnf"
# The account that creates and loads: the administrator's when named.
LOADER="$WORK/client.cnf"
if [ -n "$ADMIN" ]; then
  LOADER="$(readlink -f "$ADMIN")"
  LOADER_NAME="the account of $ADMIN"
else
  LOADER_NAME="the account of $SETTINGS ($S_USER)"
fi
sql() { mariadb --defaults-file="$LOADER" --default-character-set=utf8mb4 --batch --skip-column-names "$@"; }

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
sql -e "SELECT 1" >/dev/null || die "$LOADER_NAME cannot connect"
if [ -z "$(sql -e "SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '${DB//\'/\'\'}'")" ]; then
  say "creating database $DB"
  sql -e "CREATE DATABASE \`${DB//\`/\`\`}\` CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci" \
    || die "database $DB does not exist and $LOADER_NAME may not create it: create it empty with the Turkish collation (see README)"
fi
tables="$(sql -e "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '${DB//\'/\'\'}'")"
[ "$tables" = 0 ] || die "database $DB is not empty ($tables tables): restore into an empty database"
if [ -d "$WORK/backup/documents/ARSIV" ]; then
  [ -n "$S_ARCHIVE" ] || die "$SETTINGS names no archive folder for the documents"
  if [ -d "$S_ARCHIVE/ARSIV" ] && [ -n "$(find "$S_ARCHIVE/ARSIV" ! -type d -print -quit)" ]; then
    die "$S_ARCHIVE/ARSIV already holds files: restore into an empty document folder"
  fi
fi

say "loading database $DB with $LOADER_NAME"
# The first statement that creates a table fails when the account may not,
# before anything is stored.
if ! sql "$DB" <"$WORK/backup/database.sql"; then
  [ "$(sql -e "SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '${DB//\'/\'\'}'")" != 0 ] \
    && die "loading the dump failed part of the way: drop database $DB and restore again"
  [ -n "$ADMIN" ] && die "loading the dump failed; nothing was loaded"
  die "loading the dump failed; nothing was loaded. An account that may create tables in $DB must load it: name the administrator's option file with --admin FILE (README, \"Backups\")"
fi
if [ -d "$WORK/backup/documents/ARSIV" ]; then
  say "copying documents to $S_ARCHIVE/ARSIV"
  mkdir -p "$S_ARCHIVE"
  cp -a "$WORK/backup/documents/ARSIV" "$S_ARCHIVE/"
fi

say "verifying"
# Rows: the restored database dumps to the same rows, in the same order.
mariadb-dump --defaults-file="$LOADER" --default-character-set=utf8mb4 "${DUMP_OPTIONS[@]}" "$DB" >"$WORK/again.sql"
cmp -s <(dump_rows "$WORK/backup/database.sql") <(dump_rows "$WORK/again.sql") \
  || die "the restored database differs from the backup"
[ "$(grep -a '^CREATE TABLE' "$WORK/backup/database.sql")" = "$(grep -a '^CREATE TABLE' "$WORK/again.sql")" ] \
  || die "the restored tables differ from the backup"
# Documents: every byte, read back from where they now lie.
if [ -d "$WORK/backup/documents/ARSIV" ]; then
  { grep '  \./documents/' "$WORK/backup/SHA256SUMS" || true; } | sed 's#  \./documents/#  ./#' >"$WORK/documents.sums"
  if [ -s "$WORK/documents.sums" ]; then
    ( cd "$S_ARCHIVE" && sha256sum --quiet --strict -c "$WORK/documents.sums" ) \
      || die "documents in $S_ARCHIVE/ARSIV differ from the backup"
  fi
fi
# Every document a row lists is there (a row saved while a document was
# being removed may list one that the backup does not hold).
missing_documents "${S_ARCHIVE:-/nonexistent}" sql "$DB" >"$WORK/missing" \
  || die "the documents the rows list could not be checked"

say "making routines, events and triggers with $UPGRADE"
sql "$DB" <"$UPGRADE" \
  || die "the rows and documents are back, but $LOADER_NAME could not load $UPGRADE: load it as the administrator (mariadb $DB < upgrade.sql)"

rows="$(dump_rows "$WORK/backup/database.sql" | wc -l) insert statements"
docs="$(grep -c '  \./documents/' "$WORK/backup/SHA256SUMS" || true) documents"
if [ -s "$WORK/missing" ]; then
  echo "restore: these rows list documents that are not in the backup:" >&2
  sed 's/^/  /' "$WORK/missing" >&2
  say "restored: $rows and $docs; documents that rows list but the backup lacks: $(grep -c . "$WORK/missing") (named above)"
  exit 3
fi
say "restored: $rows and $docs, all verified"
