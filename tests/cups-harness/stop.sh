#!/bin/sh
# Stops the daemons start.sh started (by their recorded pids); keeps the
# folder with its logs for a look after a failed run.
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"
for d in cupsd ippeve dbus; do
    alive "$d" && kill -TERM "$(cat "$B/$d.pid")" 2>/dev/null
done
for d in cupsd ippeve dbus; do
    end_daemon "$d"
done
true
