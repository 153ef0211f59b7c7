#!/usr/bin/env bash
# A three-node MariaDB Galera cluster on this machine's loopback behind
# HAProxy, whose one address is what server.mdb names. For trying out an
# office that outgrows one server; a real office puts each node on its own
# machine with the same settings.
#
#   ./scripts/cluster.sh start     create (first time) and start the nodes and the proxy
#   ./scripts/cluster.sh stop      stop the proxy and the nodes
#   ./scripts/cluster.sh status    what runs, and each node's cluster state
#   ./scripts/cluster.sh stop-node N | start-node N    one node (1-3)
#
# Everything lives in RUVO_CLUSTER_DIR (default .run/cluster). Ports from
# RUVO_CLUSTER_PORT (default 33400): the proxy on that port, node N's SQL on
# +N, its group traffic on +10+N, state transfers on +20+N and +30+N.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

CDIR="${RUVO_CLUSTER_DIR:-$ROOT/.run/cluster}"
BASE="${RUVO_CLUSTER_PORT:-33400}"
PROVIDER="${RUVO_GALERA_PROVIDER:-/usr/lib/galera/libgalera_smm.so}"
NODES=(1 2 3)
# The nodes run as the database's own system user when started by root:
# a joining node's state-transfer helper (rsync) must not run as root, or
# it drops to an account that cannot reach the node's files.
RUN_AS="$(id -un)"
if [ "$(id -u)" = 0 ] && id mysql >/dev/null 2>&1; then RUN_AS=mysql; fi

die() { echo "cluster.sh: $*" >&2; exit 1; }
node_dir() { printf '%s/node%s' "$CDIR" "$1"; }
node_pid() { local f; f="$(node_dir "$1")/mysqld.pid"; [ -f "$f" ] && kill -0 "$(cat "$f")" 2>/dev/null && cat "$f"; }
node_sql() { mariadb --no-defaults -S "$(node_dir "$1")/mysqld.sock" -uroot "${@:2}"; }
node_state() { node_sql "$1" -N -e "SHOW STATUS LIKE 'wsrep_local_state_comment'" 2>/dev/null | awk '{print $2}'; }
gcomm() {
  local n list=()
  for n in "${NODES[@]}"; do list+=("127.0.0.1:$((BASE + 10 + n))"); done
  local IFS=,; printf 'gcomm://%s' "${list[*]}"
}

# start_node N [--wsrep-new-cluster]
start_node() {
  local n="$1" d; d="$(node_dir "$n")"; shift
  if node_pid "$n" >/dev/null; then return 0; fi
  mkdir -p "$d"
  chown "$RUN_AS" "$d"
  if [ ! -d "$d/data/mysql" ]; then
    # Its own temporary folder: servers set up at the same time never meet
    # in /tmp.
    mkdir -p "$d/tmp"; chown "$RUN_AS" "$d/tmp"
    mariadb-install-db --no-defaults --user="$RUN_AS" --datadir="$d/data" --tmpdir="$d/tmp" \
      --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve \
      --lower-case-table-names=1 --character-set-server=utf8mb4 \
      --collation-server=utf8mb4_turkish_ci >"$d/install.log" 2>&1 || { cat "$d/install.log"; return 1; }
  fi
  /usr/sbin/mariadbd --no-defaults --user="$RUN_AS" --datadir="$d/data" \
    --lower-case-table-names=1 --bind-address=127.0.0.1 --port=$((BASE + n)) \
    --socket="$d/mysqld.sock" --pid-file="$d/mysqld.pid" --log-error="$d/mysqld.err" \
    --skip-name-resolve --character-set-server=utf8mb4 --collation-server=utf8mb4_turkish_ci \
    --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2 \
    --innodb-buffer-pool-size=64M --innodb-log-file-size=48M --performance-schema=OFF \
    --wsrep-on=ON --wsrep-provider="$PROVIDER" --wsrep-cluster-name=ruvovavad \
    --wsrep-cluster-address="$(gcomm)" --wsrep-node-name="node$n" \
    --wsrep-node-address="127.0.0.1:$((BASE + 10 + n))" \
    --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$((BASE + 10 + n));ist.recv_addr=127.0.0.1:$((BASE + 20 + n));gcache.size=32M;evs.suspect_timeout=PT3S;evs.inactive_timeout=PT6S;evs.install_timeout=PT5S" \
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$((BASE + 30 + n))" \
    "$@" </dev/null >"$d/out" 2>&1 &
  local i
  for i in $(seq 1 300); do
    [ "$(node_state "$n")" = Synced ] && { say "node $n synced (127.0.0.1:$((BASE + n)))"; return 0; }
    kill -0 $! 2>/dev/null || break
    sleep 0.2
  done
  tail -30 "$d/mysqld.err" >&2
  die "node $n did not join the cluster; see $d/mysqld.err"
}

stop_node() {
  local n="$1" pid
  pid="$(node_pid "$n" || true)"
  [ -n "$pid" ] || return 0
  kill "$pid"
  for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || { say "node $n stopped"; return 0; }; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}

proxy_pid() { [ -f "$CDIR/haproxy.pid" ] && kill -0 "$(cat "$CDIR/haproxy.pid")" 2>/dev/null && cat "$CDIR/haproxy.pid"; }

start_proxy() {
  proxy_pid >/dev/null && return 0
  command -v haproxy >/dev/null || die "haproxy is missing (Debian package haproxy)"
  # One node takes every connection, the others stand by: writes never
  # race between nodes. A node that stops answering is dropped within
  # about two seconds and new connections go to the next one.
  cat >"$CDIR/haproxy.cfg" <<EOF
global
  maxconn 200
defaults
  mode tcp
  timeout connect 3s
  retries 3
  option redispatch
  timeout client 8h
  timeout server 8h
frontend office
  bind 127.0.0.1:$BASE
  default_backend nodes
backend nodes
  option tcp-check
  default-server inter 1s fall 2 rise 2 on-marked-down shutdown-sessions
  server node1 127.0.0.1:$((BASE + 1)) check
  server node2 127.0.0.1:$((BASE + 2)) check backup
  server node3 127.0.0.1:$((BASE + 3)) check backup
EOF
  haproxy -f "$CDIR/haproxy.cfg" -D -p "$CDIR/haproxy.pid" >"$CDIR/haproxy.log" 2>&1 \
    || { cat "$CDIR/haproxy.log"; die "haproxy did not start"; }
  say "proxy on 127.0.0.1:$BASE"
}

cmd_start() {
  mkdir -p "$CDIR"; chmod 711 "$CDIR"
  local running=() n

  for n in "${NODES[@]}"; do node_pid "$n" >/dev/null && running+=("$n"); done
  if [ ${#running[@]} -eq 0 ]; then
    # The first node founds the cluster (or refounds it after a full stop:
    # it was stopped last, or cleanly, so it holds everything).
    sed -i 's/^safe_to_bootstrap: 0/safe_to_bootstrap: 1/' "$(node_dir 1)/data/grastate.dat" 2>/dev/null || true
    start_node 1 --wsrep-new-cluster
  fi
  for n in "${NODES[@]}"; do start_node "$n"; done
  start_proxy
}

cmd_stop() {
  local pid n
  pid="$(proxy_pid || true)"
  [ -z "$pid" ] || { kill "$pid"; say "proxy stopped"; }
  rm -f "$CDIR/haproxy.pid"
  # The first node last, so that it holds every write when the cluster is
  # founded again.
  for n in 3 2 1; do stop_node "$n"; done
}

cmd_status() {
  local n pid
  for n in "${NODES[@]}"; do
    pid="$(node_pid "$n" || true)"
    if [ -n "$pid" ]; then
      printf 'node %s: 127.0.0.1:%s pid %s %s (cluster size %s)\n' "$n" $((BASE + n)) "$pid" "$(node_state "$n")" \
        "$(node_sql "$n" -N -e "SHOW STATUS LIKE 'wsrep_cluster_size'" 2>/dev/null | awk '{print $2}')"
    else
      printf 'node %s: not running\n' "$n"
    fi
  done
  pid="$(proxy_pid || true)"
  if [ -n "$pid" ]; then echo "proxy: 127.0.0.1:$BASE pid $pid"; else echo "proxy: not running"; fi
}

case "${1:-status}" in
  start) cmd_start ;;
  stop) cmd_stop ;;
  status) cmd_status ;;
  stop-node) [[ "${2:-}" =~ ^[123]$ ]] || die "which node (1-3)?"; stop_node "$2" ;;
  start-node) [[ "${2:-}" =~ ^[123]$ ]] || die "which node (1-3)?"; mkdir -p "$CDIR"; start_node "$2" ;;
  sql) shift; [[ "${1:-}" =~ ^[123]$ ]] || die "which node (1-3)?"; node_sql "$@" ;;
  *) echo "usage: $0 start|stop|status|stop-node N|start-node N|sql N [args]" >&2; exit 2 ;;
esac
