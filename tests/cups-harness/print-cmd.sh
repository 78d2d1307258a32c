#!/bin/sh
# ippeveprinter's print command: reports the inks and the printer-state
# reasons the tests put into the control folder, then "prints" for a while.
# Every document it receives adds a line to the control folder's "received".
CTL=${KRM_CTL:-/tmp/krm-cups/ctl}
echo "$1" >>"$CTL/received"
echo "ATTR: marker-names=Black,Cyan,Magenta,Yellow marker-colors=#000000,#00A0E9,#E4007F,#FFF100 marker-levels=72,64,58,81 marker-types=ink,ink,ink,ink" >&2
if [ -s "$CTL/reasons" ]; then echo "STATE: $(cat "$CTL/reasons")" >&2; else echo "STATE: none" >&2; fi
secs=$(cat "$CTL/secs-per-page" 2>/dev/null); secs=${secs:-2}
pages=$(pdfinfo "$1" 2>/dev/null | awk '/^Pages:/{print $2}')
sleep $(( ${pages:-1} * secs ))
cp "$1" "$CTL/last-job" 2>/dev/null
exit 0
