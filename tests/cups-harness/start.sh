#!/bin/sh
# Starts a private CUPS for the tests: a D-Bus daemon (ippeveprinter needs one
# for DNS-SD), an ippeveprinter standing in for the roll printer, and a cupsd
# on localhost:631 with its own configuration, spool and state folders, with
# the roll queue EPSON_SL_D700 and the sheet queue Ofis_Lazer.
# Needs root. Exit status 77: cannot run here (not root, tools missing) and not
# under CI; under CI (CI=true) every problem is a failure.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"

cannot() {
    say "$*"
    if [ "${CI:-}" = true ] || [ "${CI:-}" = 1 ]; then exit 1; fi
    exit 77
}

[ "$(id -u)" -eq 0 ] || cannot "needs root (cupsd, lpadmin and cupsenable run as the system user)"
for t in /usr/sbin/cupsd /usr/sbin/ippeveprinter /usr/sbin/lpadmin /usr/bin/ipptool /usr/bin/lp \
         /usr/bin/lpstat /usr/bin/dbus-daemon /usr/bin/pdfinfo; do
    [ -x "$t" ] || cannot "missing $t (packages cups cups-client cups-ipp-utils cups-bsd dbus poppler-utils)"
done

# A harness left over from an earlier run.
"$HERE/stop.sh" >/dev/null 2>&1 || true

# The package's own cupsd (or systemd's socket for it) would hold port 631
# and the default socket.
if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
    for u in cups.path cups.socket cups.service; do
        if systemctl is-active --quiet "$u" 2>/dev/null; then
            say "stopping $u"
            systemctl stop "$u" || true
        fi
    done
fi
if [ -s /run/cups/cupsd.pid ] && kill -0 "$(cat /run/cups/cupsd.pid)" 2>/dev/null; then
    say "stopping the system cupsd"
    /usr/sbin/service cups stop >/dev/null 2>&1 || /etc/init.d/cups stop >/dev/null 2>&1 || true
    for _ in $(seq 1 50); do [ -S /run/cups/cups.sock ] || break; sleep 0.1; done
fi
# Clients prefer the default socket when it exists; one left by a cupsd that
# is gone would take them nowhere.
if [ -S /run/cups/cups.sock ] && ! { [ -s /run/cups/cupsd.pid ] && kill -0 "$(cat /run/cups/cupsd.pid)" 2>/dev/null; }; then
    rm -f /run/cups/cups.sock
fi
if ss -ltn 2>/dev/null | awk '{print $4}' | grep -Eq '(^|:)631$'; then
    say "port 631 is still taken:"; ss -ltnp >&2 2>/dev/null || true
    exit 1
fi

rm -rf "$B"
mkdir -p "$B/etc/ppd" "$B/spool/tmp" "$B/cache" "$B/state" "$B/log" "$B/eve-spool" "$B/ctl"
chmod 755 "$B" "$B/ctl"
cat >"$B/etc/cups-files.conf" <<CONF
ServerRoot $B/etc
RequestRoot $B/spool
TempDir $B/spool/tmp
CacheDir $B/cache
StateDir $B/state
ErrorLog $B/log/error_log
AccessLog $B/log/access_log
PageLog $B/log/page_log
User lp
Group lp
SystemGroup root lpadmin
PeerCred on
FileDevice Yes
CONF
cat >"$B/etc/cupsd.conf" <<CONF
LogLevel debug
Listen localhost:$PORT
Listen $B/state/cups.sock
Browsing No
WebInterface No
IdleExitTimeout 0
DefaultAuthType Basic
JobRetryInterval 5
<Location />
  Order allow,deny
  Allow from 127.0.0.1
  Allow from ::1
  Allow from @LOCAL
</Location>
<Policy default>
  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Cancel-Job CUPS-Move-Job CUPS-Get-Document>
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices Pause-Printer Resume-Printer Enable-Printer Disable-Printer Hold-New-Jobs Release-Held-New-Jobs Restart-Printer Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
/usr/sbin/cupsd -t -c "$B/etc/cupsd.conf" -s "$B/etc/cups-files.conf" >/dev/null

cat >"$B/dbus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN" "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:path=$B/dbus.sock</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy></busconfig>
CONF
setsid /usr/bin/dbus-daemon --config-file="$B/dbus.conf" --nofork --nopidfile \
    >"$B/log/dbus.log" 2>&1 </dev/null &
echo $! >"$B/dbus.pid"
for _ in $(seq 1 50); do [ -S "$B/dbus.sock" ] && break; sleep 0.1; done
[ -S "$B/dbus.sock" ] || { say "dbus-daemon did not start:"; cat "$B/log/dbus.log" >&2; exit 1; }

cp "$HERE/KRM-SLD700.ppd" "$HERE/print-cmd.sh" "$B/"
chmod 755 "$B/print-cmd.sh"
eve_start
cupsd_start

# The roll queue's make-and-model comes from the PPD's *NickName, which names an SL-D700.
/usr/sbin/lpadmin -p "$ROLL_QUEUE" -E -v "$EVE_URI" -P "$B/KRM-SLD700.ppd" -o printer-is-shared=false
/usr/sbin/lpadmin -p "$SHEET_QUEUE" -E -v file:///dev/null -m drv:///sample.drv/generpcl.ppd \
    -o printer-is-shared=false
"$HERE/ctl.sh" state "$ROLL_QUEUE" ready
/usr/bin/lpstat -t
