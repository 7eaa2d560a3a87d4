#!/usr/bin/env bash
# The Firebird server of this machine, for TALVO. As root.
#
#   firebird-server.sh start [PASSWORD-FILE]
#       Makes sure a server runs and takes SYSDBA's password. The password is
#       read from PASSWORD-FILE, else from standard input (when it is not a
#       terminal and not empty), else from Debian's
#       /etc/firebird/3.0/SYSDBA.password; any
#       character may be in it (its first line is the password). A server that
#       already runs is left as it is; otherwise Debian's service is started
#       (systemd), or the server itself. The password is never changed: one that
#       the server refuses is an error.
#   firebird-server.sh stop
#       Stops the server that this script started itself, and only that one.
#   firebird-server.sh test-server [PASSWORD-FILE]
#       For scripts/test.sh on a machine that serves no shop: whatever server
#       runs is stopped, SYSDBA gets the password (Debian's password file too),
#       and the server is started by this script.
set -euo pipefail

pidfile=/run/firebird3.0/talvo-fbguard.pid
security=/var/lib/firebird/3.0/system/security3.fdb
debian_password_file=/etc/firebird/3.0/SYSDBA.password

# The password, into $password.
read_password() {
    local file=${1:-}
    password=""
    if [ -n "$file" ]; then
        IFS= read -r password <"$file" || true
    elif [ ! -t 0 ]; then
        IFS= read -r password || true
    fi
    if [ -z "$password" ] && [ -z "$file" ] && [ -f "$debian_password_file" ]; then
        # shellcheck disable=SC1090
        password=$(. "$debian_password_file" && printf '%s' "${ISC_PASSWORD:-}")
    fi
    if [ -z "$password" ]; then
        echo "No password: give it in a file or on standard input." >&2
        exit 2
    fi
}

# Whether the server answers: "yes", "refused" (wrong password) or "no".
server_state() {
    local output
    if output=$(ISC_USER=SYSDBA ISC_PASSWORD="$password" fbsvcmgr localhost:service_mgr info_server_version 2>&1); then
        echo yes
    elif grep -q "user name and password" <<<"$output"; then
        echo refused
    else
        echo no
    fi
}

wait_for_server() {
    local state
    for _ in $(seq 100); do
        state=$(server_state)
        [ "$state" != no ] && break
        sleep 0.2
    done
    case "$state" in
        yes) return 0 ;;
        refused)
            echo "The Firebird server refuses this password for SYSDBA; it was not changed." >&2
            [ -f "$debian_password_file" ] && echo "Debian keeps the password of its installation in $debian_password_file." >&2
            return 1 ;;
        *) echo "The Firebird server did not start." >&2; return 1 ;;
    esac
}

has_systemd_service() {
    [ -d /run/systemd/system ] && systemctl cat firebird3.0 >/dev/null 2>&1
}

start_own_server() {
    mkdir -p "$(dirname "$pidfile")"
    chown firebird:firebird "$(dirname "$pidfile")"
    setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/fbguard -daemon -forever -pidfile "$pidfile"
}

start() {
    read_password "${1:-}"
    case "$(server_state)" in
        yes) return 0 ;;
        refused)
            echo "A Firebird server already runs and refuses this password for SYSDBA: it was left as it is." >&2
            return 1 ;;
    esac
    if has_systemd_service; then
        systemctl start firebird3.0
    else
        start_own_server
    fi
    wait_for_server
}

stop() {
    [ -f "$pidfile" ] || return 0
    # The pidfile holds the server; its parent is the guardian, which would restart it.
    local server guardian
    server=$(cat "$pidfile")
    guardian=$(ps -o ppid= -p "$server" 2>/dev/null | tr -d ' ' || true)
    if [ -n "$guardian" ] && [ "$guardian" != 1 ] && [ "$(ps -o comm= -p "$guardian")" = fbguard ]; then
        kill "$guardian" 2>/dev/null || true
    fi
    kill "$server" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$pidfile"
}

test_server() {
    read_password "${1:-}"
    [ "$(server_state)" = yes ] && [ -f "$pidfile" ] && return 0
    if has_systemd_service; then systemctl stop firebird3.0 || true; fi
    stop
    pkill -x fbguard 2>/dev/null || true
    pkill -x firebird 2>/dev/null || true
    for _ in $(seq 50); do pgrep -x firebird >/dev/null || break; sleep 0.1; done
    # Set in the security database while no server holds it; the SQL text
    # doubles the quotes of the password and goes through standard input.
    local quoted=${password//\'/\'\'}
    printf "create or alter user SYSDBA password '%s' using plugin Srp; commit;\n" "$quoted" |
        isql-fb -q -ch UTF8 -user SYSDBA "$security" >/dev/null
    chown firebird:firebird "$security"
    if [ -f "$debian_password_file" ]; then
        # Kept true for whoever reads it: a shell assignment, single-quoted.
        local shell_quoted=${password//\'/\'\\\'\'} line rewritten=""
        while IFS= read -r line || [ -n "$line" ]; do
            [[ $line == ISC_PASSWORD=* ]] && line="ISC_PASSWORD='$shell_quoted'"
            rewritten+="$line"$'\n'
        done <"$debian_password_file"
        printf '%s' "$rewritten" >"$debian_password_file"
    fi
    start_own_server
    wait_for_server
}

case "${1:-}" in
    start) start "${2:-}" ;;
    stop) stop ;;
    test-server) test_server "${2:-}" ;;
    *) echo "usage: $0 start [PASSWORD-FILE] | stop | test-server [PASSWORD-FILE]" >&2; exit 2 ;;
esac
