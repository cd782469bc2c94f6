#!/usr/bin/env bash
# Runs a command against a PostgreSQL server of its own, made for this run only: a new
# cluster in a temporary folder, its own port and socket folder, listening on loopback
# only, run as an unprivileged user (the server refuses to run as root). The server is
# stopped and its folder removed when the command ends, whatever way it ends.
#
#   run-with-postgres.sh COMMAND [ARGS...]
#
# The command finds the server through these variables:
#   KIVO_PG_HOST, KIVO_PG_PORT   the loopback address and port (password login)
#   KIVO_PG_SOCKET               the socket folder (login without password, for set-up)
#   KIVO_PG_ADMIN                the superuser, for set-up through the socket
#   KIVO_PG_USER                 a login that may only read, with a password
#   KIVO_PG_DATABASE             the database both may use
#   PGPASSFILE                   a password file holding KIVO_PG_USER's password
# A server that cannot be started fails the run: it is never skipped.
set -euo pipefail

fail() { echo "run-with-postgres: $*" >&2; exit 1; }
[ $# -ge 1 ] || fail "usage: run-with-postgres.sh COMMAND [ARGS...]"

bindir=""
for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ] && { bindir=$candidate; break; }
done
if [ -z "$bindir" ] && command -v initdb >/dev/null && command -v pg_ctl >/dev/null; then
  bindir=$(dirname "$(command -v initdb)")
fi
[ -n "$bindir" ] || fail "no PostgreSQL server found (scripts/setup-debian.sh installs it)"
command -v psql >/dev/null || fail "psql not found (scripts/setup-debian.sh installs it)"

# The server runs as the calling user, or as the system user kivotest when that is root.
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  if ! id -u kivotest >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin kivotest \
      || fail "cannot create the system user kivotest"
  fi
  as_server=(runuser -u kivotest --)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kivo-pg.XXXXXX")
data="$work/data" sock="$work/sock" log="$work/server.log"
mkdir -p "$sock"
chmod 755 "$work"
[ ${#as_server[@]} -gt 0 ] && chown kivotest "$work" "$sock"

stop() {
  local status=$?
  if [ -f "$data/postmaster.pid" ]; then
    "${as_server[@]}" "$bindir/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
  exit $status
}
trap stop EXIT
trap 'exit 130' INT TERM

admin=kivo_admin user=kivo_reader database=kivo
password=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')
"${as_server[@]}" "$bindir/initdb" -D "$data" -U "$admin" --auth-local=trust --auth-host=scram-sha-256 \
  --encoding=UTF8 --locale=C.UTF-8 >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log" >&2; fail "initdb failed"; }

# A port of its own: try a few, as another run may hold one.
started=""
for attempt in 1 2 3 4 5; do
  port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 30000 ))
  if "${as_server[@]}" "$bindir/pg_ctl" -D "$data" -l "$log" -w -t 30 \
       -o "-p $port -k $sock -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null 2>&1; then
    started=yes
    break
  fi
done
[ -n "$started" ] || { cat "$log" >&2 2>/dev/null || true; fail "the server did not start"; }

psql_admin() { psql -X -q -v ON_ERROR_STOP=1 -h "$sock" -p "$port" -U "$admin" "$@"; }
psql_admin -d postgres -c "CREATE DATABASE $database OWNER $admin" >/dev/null
psql_admin -d "$database" >/dev/null <<SQL
CREATE ROLE $user LOGIN PASSWORD '$password';
GRANT USAGE ON SCHEMA public TO $user;
ALTER DEFAULT PRIVILEGES FOR ROLE $admin IN SCHEMA public GRANT SELECT ON TABLES TO $user;
SQL

passfile="$work/pgpass"
( umask 077; echo "127.0.0.1:$port:$database:$user:$password" >"$passfile" )

export KIVO_PG_HOST=127.0.0.1 KIVO_PG_PORT=$port KIVO_PG_SOCKET=$sock KIVO_PG_ADMIN=$admin
export KIVO_PG_USER=$user KIVO_PG_DATABASE=$database PGPASSFILE=$passfile
unset PGPASSWORD PGHOST PGPORT PGUSER PGDATABASE
"$@"
