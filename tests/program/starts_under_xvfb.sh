#!/bin/sh
# Starts the whole program under Xvfb and waits for the menu window "KV Menu"
# to be mapped on the X display. It runs in the C locale, whose encoding is
# not UTF-8, as a user's may be: Qt must have nothing to warn about there.
set -eu
program=$1
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
status=0
"$(dirname "$0")/xvfb.py" sh -c '
  LC_ALL=C "$1" 2>"$2" & pid=$!
  for i in $(seq 1 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"KV Menu\""; then
      echo "KV Menu is on screen"
      kill $pid; wait $pid 2>/dev/null || true
      exit 0
    fi
    kill -0 $pid 2>/dev/null || { echo "milvane3 ended before its menu window appeared"; cat "$2"; exit 1; }
    sleep 0.1
  done
  echo "no KV Menu window after 10 s"; kill $pid; cat "$2"; exit 1
' sh "$program" "$errors" || status=$?
[ "$status" -eq 0 ] || exit "$status"
if grep -q "which is not UTF-8" "$errors"; then
  echo "milvane3 printed Qt's warning about the locale's encoding:"
  cat "$errors"
  exit 1
fi
