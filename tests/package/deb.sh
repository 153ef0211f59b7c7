#!/usr/bin/env bash
# The Debian package: built with CPack, unpacked into a clean root with
# dpkg -x, and the unpacked kadrion (and tavrin) started on the offscreen
# platform against the private database through the unpacked settings file.
#
#   tests/package/deb.sh BUILD_DIR
set -euo pipefail
BUILD="${1:?usage: $0 BUILD_DIR}"
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
[ -n "${RUVO_TEST_PORT:-}" ] || skip "no private database (run scripts/test.sh)"
for t in cpack dpkg-deb dpkg-shlibdeps; do command -v "$t" >/dev/null || skip "$t is not installed"; done

WORK="$(mktemp -d /tmp/ruvo-deb.XXXXXX)"
export TMPDIR="$WORK/tmp"; mkdir -p "$TMPDIR"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  mariadb --defaults-file="$WORK/client.cnf" -e "DROP DATABASE IF EXISTS t_deb; DROP USER IF EXISTS
    't_deb_buro'@'$RUVO_TEST_HOST', 't_deb_yonetim'@'$RUVO_TEST_HOST'" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

(cd "$BUILD" && cpack -G DEB -B "$WORK/out" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; fail "cpack"; }
DEB="$(ls "$WORK"/out/*.deb)"
echo "built $(basename "$DEB")"
dpkg-deb -f "$DEB" Depends | grep -q libqt6sql6-mysql || fail "the package does not depend on the MySQL driver"
dpkg-deb -f "$DEB" Depends | grep -q libqt6widgets6 || fail "the package's library dependencies are missing"
R="$WORK/root"
dpkg -x "$DEB" "$R"

for f in usr/lib/ruvo-vavad/kadrion usr/lib/ruvo-vavad/servermdb usr/bin/kadrion usr/bin/servermdb \
         usr/share/ruvo-vavad/schema.sql usr/share/ruvo-vavad/upgrade.sql usr/share/ruvo-vavad/grants.sql \
         usr/share/ruvo-vavad/scripts/backup.sh usr/share/ruvo-vavad/scripts/web.sh \
         usr/share/applications/kadrion.desktop usr/share/icons/hicolor/scalable/apps/kadrion.svg \
         usr/share/man/man1/servermdb.1.gz; do
  [ -e "$R/$f" ] || fail "the package lacks /$f"
done
programs=(kadrion)
if [ -e "$R/usr/lib/ruvo-vavad/yonetim/tavrin" ]; then
  programs+=(tavrin)
  # The administration tool reads a settings file of its own.
  [ "$(readlink "$R/usr/lib/ruvo-vavad/yonetim/server.mdb")" = ../../../../etc/ruvo-vavad/yonetim/server.mdb ] \
    || fail "the settings file beside tavrin does not lead to /etc/ruvo-vavad/yonetim"
  for f in usr/bin/tavrin usr/share/applications/tavrin.desktop usr/share/icons/hicolor/scalable/apps/tavrin.svg; do
    [ -e "$R/$f" ] || fail "the package lacks /$f"
  done
fi
zcat "$R/usr/share/man/man1/servermdb.1.gz" | grep -q '^.TH SERVERMDB' || fail "no manual page"
"$R/usr/bin/servermdb" --help | grep -q 'servermdb write' || fail "servermdb --help"
[ "$(readlink "$R/usr/lib/ruvo-vavad/server.mdb")" = ../../../etc/ruvo-vavad/server.mdb ] \
  || fail "the settings file beside the programs does not lead to /etc/ruvo-vavad"
echo "package contents as expected (${programs[*]}, servermdb, schema, scripts, desktop entries, manual)"

# An office database from the packaged schema, the two accounts with the
# packaged grants, settings written with the packaged tool into the
# unpacked /etc: the client's account for kadrion, the tool's for tavrin.
(umask 077; printf '[client]\nhost=%s\nport=%s\nuser=%s\npassword=%s\ndefault-character-set=utf8mb4\n' \
  "$RUVO_TEST_HOST" "$RUVO_TEST_PORT" "$RUVO_TEST_USER" "$RUVO_TEST_PASSWORD" >"$WORK/client.cnf")
sql() { mariadb --defaults-file="$WORK/client.cnf" "$@"; }
sql -e 'DROP DATABASE IF EXISTS t_deb; CREATE DATABASE t_deb CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci'
sql t_deb <"$R/usr/share/ruvo-vavad/schema.sql"
sql t_deb <"$R/usr/share/ruvo-vavad/upgrade.sql"
sql t_deb <"$R/usr/share/ruvo-vavad/demo.sql"
declare -A account=([kadrion]=t_deb_buro [tavrin]=t_deb_yonetim)
for a in t_deb_buro t_deb_yonetim; do
  sql -e "DROP USER IF EXISTS '$a'@'$RUVO_TEST_HOST'; CREATE USER '$a'@'$RUVO_TEST_HOST' IDENTIFIED BY 'deb şifresi'"
done
{ echo "SET @istemci = 't_deb_buro', @yonetim = 't_deb_yonetim', @makine = '$RUVO_TEST_HOST';"
  cat "$R/usr/share/ruvo-vavad/grants.sql"; } | sql -N t_deb | sql t_deb
mkdir -p "$WORK/arsiv/ARSIV"
for p in "${programs[@]}"; do
  settings="$R/etc/ruvo-vavad/server.mdb"
  [ "$p" = tavrin ] && settings="$R/etc/ruvo-vavad/yonetim/server.mdb"
  printf 'deb şifresi\n' | "$R/usr/bin/servermdb" write "$settings" --database t_deb --user "${account[$p]}" \
    --password-stdin --host "$RUVO_TEST_HOST" --port "$RUVO_TEST_PORT" --archive "$WORK/arsiv"
done

# The program's connections: those of its own account.
connections() {
  sql -N -e "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = 't_deb' AND USER = '${account[$p]}'"
}
for p in "${programs[@]}"; do
  mkdir -p "$WORK/run-$p"; chmod 700 "$WORK/run-$p"
  # Started through its /usr/bin link, from another folder: it finds the
  # settings beside the real program.
  (cd / && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$WORK/run-$p" exec "$R/usr/bin/$p") >"$WORK/$p.log" 2>&1 &
  pid=$!; pids+=("$pid")
  ok=0
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || { cat "$WORK/$p.log"; fail "the unpacked $p ended"; }
    [ "$(connections)" -gt 0 ] && { ok=1; break; }
    sleep 0.2
  done
  [ "$ok" = 1 ] || { cat "$WORK/$p.log"; fail "the unpacked $p did not connect"; }
  sleep 1
  kill -0 "$pid" 2>/dev/null || { cat "$WORK/$p.log"; fail "the unpacked $p ended after connecting"; }
  [ "$(connections)" -gt 0 ] || { cat "$WORK/$p.log"; fail "the unpacked $p did not stay connected"; }
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "unpacked $p connected to the private database"
  for _ in $(seq 1 50); do [ "$(connections)" = 0 ] && break; sleep 0.1; done
done
echo PASS
