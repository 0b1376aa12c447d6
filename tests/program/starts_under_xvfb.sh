#!/bin/sh
# Starts the whole program under Xvfb and waits for the menu window "KV Menu"
# to be mapped on the X display.
set -eu
program=$1
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  "$1" & pid=$!
  for i in $(seq 1 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"KV Menu\""; then
      echo "KV Menu is on screen"
      kill $pid; wait $pid 2>/dev/null || true
      exit 0
    fi
    kill -0 $pid 2>/dev/null || { echo "milvane3 ended before its menu window appeared"; exit 1; }
    sleep 0.1
  done
  echo "no KV Menu window after 10 s"; kill $pid; exit 1
' sh "$program"
