#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests that run on the server engine.
#   pgcluster.sh start STATE_FOLDER   initdb + pg_ctl start, listening only on a Unix socket
#   pgcluster.sh stop STATE_FOLDER    stops it and removes everything it made
# STATE_FOLDER/socket then names the socket folder; where PostgreSQL is not installed,
# STATE_FOLDER/unavailable says so instead and the tests on it report themselves skipped.
# Run as root, the server runs as the unprivileged user nobody (PostgreSQL refuses root).
set -euo pipefail

command=$1
state=$2

as_server_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_server_user=(runuser -u nobody --)
fi

stop_cluster() {
  [ -f "$state/socket" ] || return 0
  local folder bindir
  folder=$(cat "$state/socket")
  bindir=$(cat "$state/bindir")
  if [ -d "$folder/data" ]; then
    "${as_server_user[@]}" "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$folder"
}

case "$command" in
start)
  stop_cluster # one left behind by a run that was killed
  rm -rf "$state"
  mkdir -p "$state"
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
  if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/pg_ctl" ]; then
    echo "PostgreSQL is not installed here (Debian package postgresql)" >"$state/unavailable"
    echo "skipped: $(cat "$state/unavailable")"
    exit 0
  fi
  # A short path: a Unix socket's path may not exceed 107 characters.
  folder=$(mktemp -d /tmp/vantora-pg.XXXXXX)
  chmod 755 "$folder"
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$folder"
  fi
  echo "$bindir" >"$state/bindir"
  echo "$folder" >"$state/socket"
  "${as_server_user[@]}" "$bindir/initdb" -D "$folder/data" -U vantora -A trust -E UTF8 --locale=C.UTF-8 \
    --no-sync >"$state/initdb.log" 2>&1 || { cat "$state/initdb.log"; exit 1; }
  # Nothing here has to survive a crash: no waiting for the disk.
  "${as_server_user[@]}" "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$folder' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >"$state/pg_ctl.log" 2>&1 || { cat "$state/pg_ctl.log" "$folder/server.log"; exit 1; }
  # The roles of a hotel's server: one owning the tables (set-up, upgrades, the fixtures' changes of
  # the layout) and one the desks log in as, with the rights the owner gives it.
  "$bindir/psql" -q -h "$folder" -U vantora -d postgres -v ON_ERROR_STOP=1 \
    -c "CREATE ROLE vantora_owner LOGIN" -c "CREATE ROLE vantora_desk LOGIN" >"$state/roles.log" 2>&1 \
    || { cat "$state/roles.log"; exit 1; }
  echo "PostgreSQL test cluster on $folder"
  ;;
stop)
  stop_cluster
  rm -rf "$state"
  ;;
*)
  echo "usage: $0 start|stop STATE_FOLDER" >&2
  exit 2
  ;;
esac
