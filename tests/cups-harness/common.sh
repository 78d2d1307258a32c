# Shared by the harness scripts (sourced, not run).
B=${KRM_CUPS_BASE:-/tmp/krm-cups}
PORT=631            # the program's fixed ipp://localhost/... addresses need the standard port
EVE_PORT=${KRM_EVE_PORT:-8632}
ROLL_QUEUE=EPSON_SL_D700
SHEET_QUEUE=Ofis_Lazer
export CUPS_SERVER="localhost:$PORT" CUPS_STATEDIR="$B/state" LANG=C LC_ALL=C

say() { echo "cups-harness: $*" >&2; }

alive() { [ -s "$B/$1.pid" ] && kill -0 "$(cat "$B/$1.pid")" 2>/dev/null; }

# Ends one of the harness's own daemons by its recorded pid and waits for it.
end_daemon() {
    alive "$1" || { rm -f "$B/$1.pid"; return 0; }
    pid=$(cat "$B/$1.pid")
    kill -TERM "$pid" 2>/dev/null || true
    kill -CONT "$pid" 2>/dev/null || true  # a suspended daemon acts on TERM only once resumed
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; sleep 0.2; fi
    rm -f "$B/$1.pid"
}

cupsd_ready() { /usr/bin/lpstat -r 2>/dev/null | grep -q "is running"; }

cupsd_start() {
    setsid /usr/sbin/cupsd -f -c "$B/etc/cupsd.conf" -s "$B/etc/cups-files.conf" \
        >>"$B/log/cupsd.out" 2>&1 </dev/null &
    echo $! >"$B/cupsd.pid"
    for _ in $(seq 1 100); do cupsd_ready && return 0; alive cupsd || break; sleep 0.1; done
    say "cupsd did not come up:"; tail -n 20 "$B/log/error_log" "$B/log/cupsd.out" >&2 2>/dev/null
    return 1
}

cupsd_stop() { end_daemon cupsd; }

EVE_URI="ipp://localhost:$EVE_PORT/ipp/print"

# The stand-in roll printer: attributes from the test PPD, each document
# "printed" by print-cmd.sh. Its DNS-SD start needs the private D-Bus.
eve_start() {
    DBUS_SYSTEM_BUS_ADDRESS="unix:path=$B/dbus.sock" KRM_CTL="$B/ctl" \
        setsid /usr/sbin/ippeveprinter -p "$EVE_PORT" -n localhost -r off -k -d "$B/eve-spool" \
        -P "$B/KRM-SLD700.ppd" -c "$B/print-cmd.sh" -v KrmRoll >>"$B/log/ippeve.log" 2>&1 </dev/null &
    echo $! >"$B/ippeve.pid"
    for _ in $(seq 1 100); do
        /usr/bin/ipptool -q -T 2 "$EVE_URI" get-printer-attributes.test 2>/dev/null && return 0
        alive ippeve || break
        sleep 0.1
    done
    say "ippeveprinter is not answering:"; tail -n 20 "$B/log/ippeve.log" >&2
    return 1
}

eve_stop() { end_daemon ippeve; }

# Whether the stand-in printer holds a job that is not finished.
eve_busy() {
    cat >"$B/eve-jobs.test" <<'TEST'
{
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword which-jobs not-completed
  ATTR keyword requested-attributes job-id
  DISPLAY job-id
}
TEST
    /usr/bin/ipptool -t -T 5 "$EVE_URI" "$B/eve-jobs.test" 2>/dev/null | grep -q "job-id ("
}
