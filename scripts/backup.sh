#!/usr/bin/env bash
# Backs up the office: one archive with a consistent dump of the database
# and the document archive folder, with a checksum list.
#
#   ./scripts/backup.sh [--settings server.mdb] [--output FILE.tar.gz]
#
# The database and the archive folder are the ones server.mdb names (by
# default the one run.sh writes, or the installed program's); its account
# needs only SELECT on the tables, as the programs' accounts have. The
# archive holds database.sql (tables and rows; no routines, events or
# triggers, which db/upgrade.sql makes again), documents/ (the ARSIV tree)
# and SHA256SUMS; it is written readable by its owner only. Put it back
# with restore.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/office.sh"

usage() { sed -n '4,12p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
SETTINGS="" OUTPUT=""
while [ $# -gt 0 ]; do
  case "$1" in
    --settings) SETTINGS="${2:?}"; shift 2 ;;
    --output|-o) OUTPUT="${2:?}"; shift 2 ;;
    -h|--help) usage ;;
    *) echo "unknown argument: $1" >&2; usage ;;
  esac
done
[ -n "$SETTINGS" ] || SETTINGS="$(default_settings)"
read_settings "$SETTINGS"
[ -n "$OUTPUT" ] || OUTPUT="ruvovavad-$S_DATABASE-$(date +%Y%m%d-%H%M%S).tar.gz"

private_tmp
client_config "$WORK/client.cnf"
mkdir "$WORK/backup" "$WORK/backup/documents"

# The documents are copied before the rows and again after them (only
# what is new or changed the second time): a row of the dump lists what was
# in the archive when the dump was taken, so a document removed just after
# is in the first copy and one attached just before it in the second.
# A file that goes while it is being copied is no fault here.
copy_documents() {
  local errors
  errors="$(cp -a "$@" "$S_ARCHIVE/ARSIV" "$WORK/backup/documents/" 2>&1 >/dev/null)" && return 0
  errors="$(printf '%s\n' "$errors" | grep -v 'No such file or directory$' || true)"
  [ -z "$errors" ] || { printf '%s\n' "$errors" >&2; echo "copying the documents failed" >&2; exit 1; }
}
documents=0
if [ -n "$S_ARCHIVE" ] && [ -d "$S_ARCHIVE/ARSIV" ]; then
  documents=1
  say "copying documents from $S_ARCHIVE/ARSIV"
  copy_documents
else
  say "no document folder at '$S_ARCHIVE/ARSIV': the backup holds the database only"
fi

say "dumping database $S_DATABASE from $S_HOST:$S_PORT"
mariadb-dump --defaults-file="$WORK/client.cnf" "${DUMP_OPTIONS[@]}" "$S_DATABASE" \
  >"$WORK/backup/database.sql"

if [ "$documents" = 1 ]; then
  say "adding documents saved meanwhile"
  copy_documents -u
fi

( cd "$WORK/backup"
  find . -type f ! -name SHA256SUMS -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum >SHA256SUMS )

(umask 077; tar -C "$WORK/backup" -czf "$OUTPUT.part" .)
mv -f "$OUTPUT.part" "$OUTPUT"
say "backup written: $OUTPUT ($(($(grep -c . "$WORK/backup/SHA256SUMS") - 1)) documents," \
    "$(dump_rows "$WORK/backup/database.sql" | wc -l) insert statements)"
