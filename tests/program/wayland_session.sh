#!/bin/sh
# The whole program in a Wayland session, under headless westons that the
# test starts itself, each with a private runtime directory:
#   1. weston with XWayland, so that WAYLAND_DISPLAY and DISPLAY are both
#      set, as in a GNOME Wayland session: the program runs as an X client
#      (Qt's xcb platform), where its placement rule can place the windows,
#      and its menu window "KV Menu" appears on the X display. A platform
#      the user chose (QT_QPA_PLATFORM=wayland) is kept. In KDE Plasma's
#      Wayland session (XDG_CURRENT_DESKTOP=KDE) it runs natively on Wayland.
#   2. weston without XWayland: the program runs natively on Wayland and
#      creates its menu window there.
# Where the windows land is tested under Xvfb (starts_under_xvfb.sh): weston's
# shell places X windows itself. Skipped (exit status 77) only where weston
# cannot start.
#   wayland_session.sh <milvane3>
set -eu
program=$1

if ! command -v weston >/dev/null 2>&1; then
  echo "SKIP: weston is not installed (Debian package weston)"
  exit 77
fi

runtime=$(mktemp -d "${TMPDIR:-/tmp}/milvane3-wayland.XXXXXX")
chmod 700 "$runtime"
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  for p in $pids; do wait "$p" 2>/dev/null || true; done
  rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
export XDG_RUNTIME_DIR="$runtime"
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM XDG_CURRENT_DESKTOP

fail() {
  echo "FAIL: $*"
  exit 1
}

# start_weston <socket> [--xwayland]: a headless weston on that socket;
# returns once the socket (and with XWayland the X display) is there.
start_weston() {
  socket=$1
  shift
  weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --log="$runtime/$socket.log" "$@" \
    >"$runtime/$socket.out" 2>&1 &
  pids="$pids $!"
  for _ in $(seq 1 100); do
    if [ -S "$runtime/$socket" ]; then
      [ $# -eq 0 ] && return 0
      grep -q "xserver listening on display" "$runtime/$socket.log" 2>/dev/null && return 0
    fi
    sleep 0.1
  done
  if [ ! -S "$runtime/$socket" ]; then
    echo "SKIP: weston could not start: $(tail -n 3 "$runtime/$socket.log" "$runtime/$socket.out" 2>/dev/null | tr '\n' ' ')"
    exit 77
  fi
  fail "weston started but XWayland did not (Debian package xwayland): $(tail -n 3 "$runtime/$socket.log" | tr '\n' ' ')"
}

# platform_of <pid>: the Qt platform plugins the process has loaded.
platform_of() {
  grep -o 'platforms/libq[a-z0-9_-]*\.so' "/proc/$1/maps" 2>/dev/null | sort -u | tr '\n' ' '
}

# wait_for <seconds> <command...>: true once the command succeeds.
wait_for() {
  tries=$(($1 * 10))
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

menu_on_x() { xwininfo -display "$1" -root -tree 2>/dev/null | grep -q '"KV Menu"'; }
# libwayland's debug log names an object interface@id, and interface#id
# from 1.23 on.
menu_on_wayland() { grep -q 'xdg_toplevel[@#][0-9]*\.set_title("KV Menu")' "$1"; }
running() { kill -0 "$1" 2>/dev/null; }

# 1. A Wayland session with XWayland.
# X sockets live in /tmp/.X11-unix, which only an X server usually makes.
if [ ! -d /tmp/.X11-unix ]; then
  mkdir -p /tmp/.X11-unix
  chmod 1777 /tmp/.X11-unix
fi
start_weston milvane3-x --xwayland
xdisplay=$(grep -o "xserver listening on display :[0-9]*" "$runtime/milvane3-x.log" | head -n 1 | cut -d' ' -f5)

XDG_CURRENT_DESKTOP=GNOME WAYLAND_DISPLAY=milvane3-x DISPLAY=$xdisplay "$program" >"$runtime/x.out" 2>&1 &
pid=$!
pids="$pids $pid"
wait_for 10 menu_on_x "$xdisplay" || fail "no KV Menu on the X display $xdisplay; $(cat "$runtime/x.out")"
plugins=$(platform_of $pid)
case "$plugins" in
  *libqxcb.so*) ;;
  *) fail "with XWayland the program runs on: $plugins" ;;
esac
case "$plugins" in
  *wayland*) fail "with XWayland the program loaded a Wayland platform too: $plugins" ;;
esac
echo "Wayland session with XWayland: runs on xcb, KV Menu on $xdisplay"
kill $pid

WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=milvane3-x DISPLAY=$xdisplay "$program" \
  >"$runtime/chosen.out" 2>&1 &
pid=$!
pids="$pids $pid"
wait_for 10 menu_on_wayland "$runtime/chosen.out" || fail "QT_QPA_PLATFORM=wayland: no KV Menu on Wayland"
case "$(platform_of $pid)" in
  *libqwayland*) echo "QT_QPA_PLATFORM=wayland is kept: runs on Wayland" ;;
  *) fail "QT_QPA_PLATFORM=wayland was not kept: $(platform_of $pid)" ;;
esac
kill $pid

WAYLAND_DEBUG=client XDG_CURRENT_DESKTOP=KDE WAYLAND_DISPLAY=milvane3-x DISPLAY=$xdisplay "$program" \
  >"$runtime/kde.out" 2>&1 &
pid=$!
pids="$pids $pid"
wait_for 10 menu_on_wayland "$runtime/kde.out" || fail "XDG_CURRENT_DESKTOP=KDE: no KV Menu on Wayland"
case "$(platform_of $pid)" in
  *libqwayland*) echo "KDE Plasma's Wayland session: runs natively on Wayland" ;;
  *) fail "XDG_CURRENT_DESKTOP=KDE: runs on $(platform_of $pid)" ;;
esac
kill $pid

# 2. Wayland alone.
start_weston milvane3-w
WAYLAND_DEBUG=client WAYLAND_DISPLAY=milvane3-w "$program" >"$runtime/w.out" 2>&1 &
pid=$!
pids="$pids $pid"
wait_for 10 menu_on_wayland "$runtime/w.out" || fail "no KV Menu on Wayland alone; $(grep -v '^\[' "$runtime/w.out" | tail -n 5)"
running $pid || fail "the program ended on Wayland alone"
case "$(platform_of $pid)" in
  *libqwayland*) echo "Wayland alone: runs natively, KV Menu created" ;;
  *) fail "on Wayland alone the program runs on: $(platform_of $pid)" ;;
esac
kill $pid
