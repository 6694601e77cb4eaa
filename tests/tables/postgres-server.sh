#!/usr/bin/env bash
# A private PostgreSQL server for the tests: a fresh cluster in a temporary folder, reached by
# a Unix socket in that folder only (no TCP), stopped and removed at the end.
#   postgres-server.sh start STATE   starts it; STATE (a file) then holds the socket folder
#   postgres-server.sh stop STATE    stops it and removes its folder
#   postgres-server.sh pause STATE   stops it, keeping its folder (a server that goes away)
#   postgres-server.sh resume STATE  starts it again on the same folder
# As root (CI), the server runs as the unprivileged user nobody: PostgreSQL refuses root.
set -euo pipefail

action=${1:?start or stop}
state=${2:?the state file}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ]; then
  echo "postgres-server: no PostgreSQL server installed (scripts/setup.sh installs it)" >&2
  exit 1
fi

as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then
    # From a folder the server's user may enter: the build tree may be closed to it.
    (cd /tmp && runuser -u nobody -- "$@")
  else
    "$@"
  fi
}

stop_server() {
  local folder=$1
  if [ -f "$folder/data/postmaster.pid" ]; then
    as_server_user "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$folder"
}

case $action in
  start)
    if [ -f "$state" ]; then stop_server "$(cat "$state")"; rm -f "$state"; fi
    folder=$(mktemp -d /tmp/olva-postgres-XXXXXX)
    chmod 755 "$folder"
    [ "$(id -u)" -eq 0 ] && chown nobody "$folder"
    # A failed start leaves nothing running and nothing behind.
    trap 'cat "$folder/server.log" >&2 2>/dev/null || true; stop_server "$folder"' ERR
    as_server_user "$bindir/initdb" -D "$folder/data" -U olva -A trust -E UTF8 --locale=C --no-sync >/dev/null
    as_server_user "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
      -o "-c listen_addresses='' -k $folder -c fsync=off -c synchronous_commit=off -c max_connections=200" start >/dev/null
    trap - ERR
    mkdir -p "$(dirname "$state")"
    echo "$folder" >"$state"
    ;;
  pause)
    folder=$(cat "$state")
    as_server_user "$bindir/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null
    ;;
  resume)
    folder=$(cat "$state")
    as_server_user "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
      -o "-c listen_addresses='' -k $folder -c fsync=off -c synchronous_commit=off -c max_connections=200" start >/dev/null
    ;;
  stop)
    if [ -f "$state" ]; then
      stop_server "$(cat "$state")"
      rm -f "$state"
    fi
    ;;
  *)
    echo "postgres-server: start or stop, not $action" >&2
    exit 2
    ;;
esac
