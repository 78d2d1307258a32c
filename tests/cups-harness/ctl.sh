#!/bin/sh
# Puts the running harness into the states the tests need.
#
#   ctl.sh state QUEUE WORD...   remove every job (restarting the stand-in printer when
#                                it still holds one) and restart cupsd with QUEUE in
#                                exactly this state:
#       ready          enabled, accepting, no reasons, four inks (the base of every state)
#       stopped        the queue is paused (disabled)
#       not-accepting  the queue rejects new jobs
#       media-empty | media-jam | cover-open
#       ink-low        yellow at 8 %, reason marker-supply-low-warning
#       ink-empty      yellow at 0 %, reason marker-supply-empty-error
#       ink-unknown    magenta's level unknown (-2)
#       one-ink        a single black marker (single values, no list)
#       no-inks        no marker attributes at all
#       reason=KEYWORD any further printer-state-reasons keyword
#       message=TEXT   a printer-state-message
#   ctl.sh cupsd-stop | cupsd-start   stop or start the private cupsd alone
#   ctl.sh cupsd-freeze | cupsd-thaw  suspend cupsd (it takes connections but never answers) or resume it
#   ctl.sh job-reasons TEXT           reasons ippeveprinter reports while printing ("" for none)
#   ctl.sh secs-per-page N            how long ippeveprinter prints one page
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"

[ -d "$B/etc" ] || { say "the harness is not set up in $B (run start.sh)"; exit 1; }

set_state() {
    queue=$1; shift
    state=Idle accepting=Yes reasons="" message="" inks=yes
    names="Black,Cyan,Magenta,Yellow" levels="72,64,58,81" colors='\\#000000,\\#00A0E9,\\#E4007F,\\#FFF100'
    types="ink,ink,ink,ink"
    for w in "$@"; do
        case $w in
        ready) ;;
        stopped) state=Stopped; reasons="$reasons paused" ;;
        not-accepting) accepting=No ;;
        media-empty) reasons="$reasons media-empty-error" ;;
        media-jam) reasons="$reasons media-jam-error" ;;
        cover-open) reasons="$reasons cover-open-error" ;;
        ink-low) levels="72,64,58,8"; reasons="$reasons marker-supply-low-warning" ;;
        ink-empty) levels="72,64,58,0"; reasons="$reasons marker-supply-empty-error" ;;
        ink-unknown) levels="72,64,-2,81" ;;
        one-ink) names=Black levels=72 colors='\\#000000' types=ink ;;
        no-inks) inks=no ;;
        reason=*) reasons="$reasons ${w#reason=}" ;;
        message=*) message=${w#message=} ;;
        *) say "unknown state word: $w"; exit 2 ;;
        esac
    done
    # A job cut off between its creation and its document would leave the
    # stand-in printer busy for good: start from no jobs and a fresh printer.
    /usr/bin/cancel -a -x >/dev/null 2>&1 || true
    cupsd_stop
    if eve_busy || ! alive ippeve; then
        eve_stop
        eve_start
    fi
    conf="$B/etc/printers.conf"
    awk -v q="$queue" -v state="$state" -v accepting="$accepting" -v reasons="$reasons" \
        -v message="$message" -v inks="$inks" -v names="$names" -v levels="$levels" \
        -v colors="$colors" -v types="$types" '
        $0 == "<Printer " q ">" || $0 == "<DefaultPrinter " q ">" { inq = 1; found = 1; print; next }
        inq && $0 == "</Printer>" {
            print "State " state
            if (message != "") print "StateMessage " message
            n = split(reasons, r, " ")
            for (i = 1; i <= n; i++) print "Reason " r[i]
            print "Accepting " accepting
            if (inks == "yes") {
                print "Attribute marker-colors " colors
                print "Attribute marker-levels " levels
                print "Attribute marker-names " names
                print "Attribute marker-types " types
            }
            inq = 0; print; next
        }
        inq && ($1 == "State" || $1 == "StateMessage" || $1 == "Reason" || $1 == "Accepting" \
                || ($1 == "Attribute" && $2 ~ /^marker-/)) { next }
        { print }
        END { if (!found) exit 3 }' "$conf" >"$conf.new" \
        || { rm -f "$conf.new"; cupsd_start; say "no queue $queue"; exit 1; }
    cat "$conf.new" >"$conf"
    rm -f "$conf.new"
    cupsd_start
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case $cmd in
state) [ $# -ge 1 ] || { say "usage: ctl.sh state QUEUE WORD..."; exit 2; }; set_state "$@" ;;
cupsd-stop) cupsd_stop ;;
cupsd-start) alive cupsd || cupsd_start ;;
cupsd-freeze) alive cupsd && kill -STOP "$(cat "$B/cupsd.pid")" ;;
cupsd-thaw) alive cupsd && kill -CONT "$(cat "$B/cupsd.pid")" ;;
job-reasons) printf '%s' "${1:-}" >"$B/ctl/reasons" ;;
secs-per-page) printf '%s' "${1:-2}" >"$B/ctl/secs-per-page" ;;
*) say "usage: ctl.sh state|cupsd-stop|cupsd-start|cupsd-freeze|cupsd-thaw|job-reasons|secs-per-page ..."; exit 2 ;;
esac
