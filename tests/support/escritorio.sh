#!/bin/sh
# Runs a test program on the display xvfb-run opened, under a window manager:
# openbox starts first, and the program once the manager has taken the screen.
openbox --sm-disable >/dev/null 2>&1 &
i=0
while [ $i -lt 100 ]; do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
  sleep 0.1
  i=$((i + 1))
done
exec "$@"
