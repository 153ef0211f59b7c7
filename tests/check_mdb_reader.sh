#!/bin/sh
# Checks by hand that the npm package mdb-reader, a second independent Jet
# reader, reads the settings files our writer makes. Not part of ctest: it
# needs Node.js and downloads mdb-reader into a temporary folder.
#
#   tests/check_mdb_reader.sh BUILD_DIR [EXTRA.mdb ...]
#
# Writes two settings files with BUILD_DIR/tools/servermdb, reads them back
# through mdb-reader and compares every value; EXTRA files are only listed
# (tables, row counts, first and last row). Exit status 0 when all match.
set -eu

build=${1:?usage: $0 BUILD_DIR [EXTRA.mdb ...]}
shift
tool=$build/tools/servermdb
[ -x "$tool" ] || { echo "no $tool: build the servermdb target first" >&2; exit 2; }
command -v npm >/dev/null || { echo "npm not found" >&2; exit 2; }

work=$(mktemp -d /tmp/mdbcheck.XXXXXX)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund mdb-reader@3 >/dev/null)

# 200 characters, most of them outside ASCII (the widest ARSIVYOLU).
archive=$(node -e 'let s = "C:\\Büro Arşivi\\"; const l = "ĞÜŞİÖÇğüşıöç";
                   while (s.length < 200) s += l[s.length % l.length]; process.stdout.write(s)')

"$tool" write "$work/case1.mdb" --database buro --user kadrion --password "gizli şifre" \
    --host 127.0.0.1 --port 3306 --archive 'D:\BURO'
"$tool" write "$work/turkish.mdb" --database "büro_ğüşiöç" --user "İSMAİL" --password "ŞİFRE ışık" \
    --host sunucu.büro.local --port 3306 --archive "$archive"

cat >"$work/check.mjs" <<'EOF'
import MDBReader from "mdb-reader";
import { readFileSync } from "fs";
const [case1, turkish, archive, ...extra] = process.argv.slice(2);
const expected = [
  [case1, { databasename: "buro", username: "kadrion", password: "gizli şifre",
            Host_IP: "127.0.0.1", serverport: "3306", ARSIVYOLU: "D:\\BURO" }],
  [turkish, { databasename: "büro_ğüşiöç", username: "İSMAİL", password: "ŞİFRE ışık",
              Host_IP: "sunucu.büro.local", serverport: "3306", ARSIVYOLU: archive }],
];
let failed = 0;
for (const [file, want] of expected) {
  const rows = new MDBReader(readFileSync(file)).getTable("server").getData();
  const ok = rows.length === 1 && JSON.stringify(rows[0]) === JSON.stringify(want);
  console.log(`${ok ? "OK  " : "FAIL"} ${file}${ok ? "" : "\n  got  " + JSON.stringify(rows) + "\n  want " + JSON.stringify(want)}`);
  failed += ok ? 0 : 1;
}
for (const file of extra) {
  const reader = new MDBReader(readFileSync(file));
  for (const name of reader.getTableNames()) {
    const rows = reader.getTable(name).getData();
    console.log(`${file} [${name}] ${rows.length} rows; first ${JSON.stringify(rows[0] ?? null)}; last ${JSON.stringify(rows[rows.length - 1] ?? null)}`);
  }
}
process.exit(failed ? 1 : 0);
EOF
node "$work/check.mjs" "$work/case1.mdb" "$work/turkish.mdb" "$archive" "$@"
