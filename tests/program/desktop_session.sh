#!/bin/sh
# Where the windows land on the desktops people run: the whole program in a
# headless real session at 1920x1080 that the test starts itself, with a
# runtime directory and buses of its own:
#   gnome-xwayland  GNOME Shell (mutter) as a Wayland compositor, the program
#                   on XWayland, as it runs there;
#   kwin-xwayland   KWin with XWayland, the program on X (QT_QPA_PLATFORM=xcb,
#                   as where qt6-wayland is missing);
#   kwin-wayland    KWin, the program natively on Wayland, as it runs in KDE
#                   Plasma's Wayland session.
# Each window is measured by its frame (the title bar the window manager
# draws included) against the placement rule, within a pixel: the menu window
# at start; the dyno, which hides the menu window, opened and closed three
# times, the menu window back where it stood after each close; then the
# four other tools, one at a time, beside the menu window, which stays put. The program names its desktop
# entry: WM_CLASS on X, the application id on Wayland; the session finds the
# entry and its icon as if installed.
# X windows are measured with xwininfo and _NET_FRAME_EXTENTS, KWin's own
# windows through KWin's scripting over D-Bus. Buttons are pressed through
# AT-SPI, as a screen reader presses them; X windows close by their keyboard
# access keys (xdotool) once the X server gives them the keyboard focus,
# KWin's own by KWin, as by the close box. A close that does not come says
# what had the keyboard.
# A compositor that cannot start fails the test, saying so in one line.
# Then Milvane Logbook in the same session, with settings of its own: named
# by its own desktop entry; moved and resized, quit with Ctrl+Q (closed by
# KWin natively on Wayland) and started again, it comes back where it was
# left and as large, the size alone natively on Wayland, where a program
# cannot place its own window.
# With MILVANE3_SCREENSHOTS set to a directory, the screen after the third
# close is saved there as <session>-menu-after-3-closes.png, and the screen
# with the logbook started again as <session>-logbook.png.
#   desktop_session.sh <milvane3> <desktop entry> <icon.svg> gnome-xwayland|kwin-xwayland|kwin-wayland
#                      <milvane3-logbook> <its desktop entry> <its icon.svg>
set -eu
program=$1
entry=$2
icon=$3
session=$4
logbook=$5
logbook_entry=$6
logbook_icon=$7
here=$(cd "$(dirname "$0")" && pwd)
width=1920
height=1080

fail() {
  echo "FAIL ($session): $*"
  exit 1
}

runtime=$(mktemp -d "${TMPDIR:-/tmp}/milvane3-desktop.XXXXXX")
chmod 700 "$runtime"
pids=""
cleanup() {
  # Each session runs in a process group of its own, with what it started;
  # what has not ended after 3 s is killed.
  for p in $pids; do kill -TERM "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done
  for _ in $(seq 1 30); do
    left=""
    for p in $pids; do kill -0 "-$p" 2>/dev/null && left="$left $p"; done
    [ -z "$left" ] && break
    sleep 0.1
  done
  for p in $left; do kill -KILL "-$p" 2>/dev/null || true; done
  rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
export XDG_RUNTIME_DIR="$runtime"
app_id=$(basename "$entry" .desktop)
logbook_id=$(basename "$logbook_entry" .desktop)
mkdir -p "$runtime/share/applications" "$runtime/share/icons/hicolor/scalable/apps"
cp "$entry" "$logbook_entry" "$runtime/share/applications/"
cp "$icon" "$runtime/share/icons/hicolor/scalable/apps/$app_id.svg"
cp "$logbook_icon" "$runtime/share/icons/hicolor/scalable/apps/$logbook_id.svg"
export XDG_DATA_DIRS="$runtime/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
# The entries' TryExec find the programs, as they find installed ones.
PATH="$(cd "$(dirname "$program")" && pwd):$(cd "$(dirname "$logbook")" && pwd):$PATH"
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM XDG_CURRENT_DESKTOP XAUTHORITY SESSION_MANAGER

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

# The session bus of the session, once it is there.
session_bus() { [ -s "$runtime/session-bus" ] && cat "$runtime/session-bus"; }
on_bus() {
  DBUS_SESSION_BUS_ADDRESS=$(session_bus) gdbus call --timeout 5 --session -d "$1" -o "$2" \
    -m org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
}

# start_in_session <log> <command...>: the command in a private session bus,
# in a process group of its own.
start_in_session() {
  log=$1
  shift
  setsid dbus-run-session -- sh -c 'printf "%s\n" "$DBUS_SESSION_BUS_ADDRESS" >"$0"; exec "$@"' \
    "$runtime/session-bus" "$@" >"$log" 2>&1 &
  pids="$pids $!"
}

# XWayland's sockets live in /tmp/.X11-unix, which mutter wants writable by
# all, as an X server makes it.
x11_directory() {
  [ -d /tmp/.X11-unix ] || mkdir -p /tmp/.X11-unix
  [ -n "$(find /tmp/.X11-unix -maxdepth 0 -perm -1777)" ] || chmod 1777 /tmp/.X11-unix 2>/dev/null ||
    fail "/tmp/.X11-unix is not writable by all, and this user cannot make it so"
}

start_gnome() {
  command -v gnome-shell >/dev/null 2>&1 || fail "GNOME Shell cannot start: gnome-shell is not installed (Debian packages gnome-shell mutter)"
  x11_directory
  # A system bus of its own, which GNOME Shell wants.
  cat >"$runtime/system-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$runtime/system-bus</listen>
  <policy context="default">
    <allow user="*"/><allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/>
  </policy>
</busconfig>
EOF
  setsid dbus-daemon --config-file="$runtime/system-bus.conf" --nofork >"$runtime/system-bus.log" 2>&1 &
  pids="$pids $!"
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$runtime/system-bus"
  wait_for 10 test -S "$runtime/system-bus" || fail "GNOME Shell cannot start: no system bus: $(tail -n 2 "$runtime/system-bus.log" | tr '\n' ' ')"
  # GNOME Shell 43 can hang for good as it starts (a child it forks waits on a
  # lock that another of its threads held), more often on a busy machine:
  # such a start is ended and tried again, up to three starts.
  for attempt in 1 2 3; do
    gnome_shell && return 0
    [ "$attempt" -lt 3 ] || break
    echo "  GNOME Shell did not answer after it started ($(grep -v 'fd limit' "$runtime/gnome-shell.log" | tail -n 1)); starting it again"
  done
  fail "GNOME Shell cannot start: it does not answer on the session bus: $(grep -v 'fd limit' "$runtime/gnome-shell.log" | tail -n 3 | tr '\n' ' ')"
}

# One start of GNOME Shell, up to the desktop with the overview left; false
# where the shell does not answer, which ends it.
gnome_shell() {
  rm -f "$runtime/session-bus"
  start_in_session "$runtime/gnome-shell.log" gnome-shell --headless --wayland --virtual-monitor "${width}x$height"
  shell=$!
  if ! wait_for 30 on_bus org.gnome.Shell /org/gnome/Shell; then
    # A hung start may not end on TERM, and would hold the display it took.
    kill -TERM "-$shell" 2>/dev/null || true
    sleep 1
    kill -KILL "-$shell" 2>/dev/null || true
    return 1
  fi
  wait_for 10 grep -q 'Using public X11 display' "$runtime/gnome-shell.log" ||
    fail "GNOME Shell started without XWayland: $(grep -i xwayland "$runtime/gnome-shell.log" | tail -n 2 | tr '\n' ' ')"
  export DISPLAY=$(grep -o 'Using public X11 display :[0-9]*' "$runtime/gnome-shell.log" | tail -n 1 | cut -d' ' -f5)
  export XAUTHORITY=$(ls -t "$runtime"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
  export WAYLAND_DISPLAY=wayland-0 XDG_CURRENT_DESKTOP=GNOME DBUS_SESSION_BUS_ADDRESS="$(session_bus)"
  overview_off && return 0
  kill -TERM "-$shell" 2>/dev/null || true
  sleep 1
  kill -KILL "-$shell" 2>/dev/null || true
  : >"$runtime/gnome-shell.log"
  return 1
}

# GNOME Shell starts in the overview, over every window, and may show it
# again as its start-up ends: it is left, and seen left a second later.
overview_left() {
  gdbus call --timeout 5 --session -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties.Set \
    org.gnome.Shell OverviewActive '<false>' >/dev/null 2>&1 || { sleep 1; return 1; }
  sleep 1
  gdbus call --timeout 5 --session -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties.Get \
    org.gnome.Shell OverviewActive 2>/dev/null | grep -q false
}
overview_off() {
  for _ in $(seq 1 10); do overview_left && return 0; done
  return 1
}

start_kwin() {
  command -v kwin_wayland >/dev/null 2>&1 || fail "KWin cannot start: kwin_wayland is not installed (Debian package kwin-wayland)"
  x11_directory
  # The installed binary carries a file capability, which a container may
  # refuse to run; a copy carries none.
  cp "$(command -v kwin_wayland)" "$runtime/kwin_wayland"
  QT_LOGGING_RULES="kwin_scripting=true" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 start_in_session "$runtime/kwin.log" "$runtime/kwin_wayland" \
    --virtual --width $width --height $height --xwayland --socket milvane3-kwin
  wait_for 30 on_bus org.kde.KWin /Scripting || fail "KWin cannot start: $(tail -n 3 "$runtime/kwin.log" | tr '\n' ' ')"
  # KWin makes XWayland's listening socket itself (KWin 6 starts XWayland
  # only when the first X client comes): the display is the one whose
  # /tmp/.X11-unix socket KWin holds open.
  xwayland_display() {
    for p in $(pgrep -f "$runtime/kwin_wayland"); do
      for i in $(ls -l "/proc/$p/fd" 2>/dev/null | sed -n 's/.*socket:\[\([0-9]*\)\]$/\1/p'); do
        x=$(awk -v i="$i" '$7 == i && $8 ~ /^@?\/tmp\/\.X11-unix\/X[0-9]+$/ { sub(/.*X/, ":", $8); print $8; exit }' /proc/net/unix)
        [ -n "$x" ] && echo "$x" && return 0
      done
    done
    return 1
  }
  wait_for 10 xwayland_display >/dev/null || fail "KWin started without XWayland: $(tail -n 2 "$runtime/kwin.log" | tr '\n' ' ')"
  export DISPLAY=$(xwayland_display)
  # The first X client starts XWayland; it must answer. A client waits as
  # long as KWin holds its connection, so the wait has its own end.
  timeout 10 sh -c 'until xwininfo -root >/dev/null 2>&1; do sleep 0.1; done' || fail "KWin started without XWayland: no X server answers on $DISPLAY: $(grep -i xwayland "$runtime/kwin.log" | tail -n 2 | tr '\n' ' ')"
  export WAYLAND_DISPLAY=milvane3-kwin XDG_CURRENT_DESKTOP=KDE DBUS_SESSION_BUS_ADDRESS="$(session_bus)"
}

# ---- measuring: "left top width height" of a window's frame, by its title,
# or nothing while the window is not on the screen.

# The program's own X window by its title: some window managers (mutter 44
# and later) draw the frame in a window of another client under the same title.
x_window() { xdotool search --all --pid "$pid" --name "^$1\$" 2>/dev/null | head -n 1; }
geometry_x() {
  id=$(x_window "$1")
  [ -n "$id" ] || return 0
  info=$(xwininfo -id "$id")
  case "$info" in *IsViewable*) ;; *) return 0 ;; esac
  # Frame extents: left, right, top, bottom; none until the window manager sets them.
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  [ -n "$extents" ] || extents=0,0,0,0
  printf '%s\n' "$info" | awk -v e="$extents" '
    BEGIN { split(e, f, ",") }
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print x - f[1], y - f[3], w + f[1] + f[2], h + f[3] + f[4] }'
}

# KWin prints what a script prints in its log; each call marks its lines
# with its number, counted in a file, since calls run in subshells too.
# A script is unloaded once it has run to its end, which it prints last:
# KWin may run it after start has answered.
echo 0 >"$runtime/kwin-calls"
kwin_script() {
  kwin_calls=$(($(cat "$runtime/kwin-calls") + 1))
  echo "$kwin_calls" >"$runtime/kwin-calls"
  script=$runtime/script-$kwin_calls.js
  printf 'var mark = "milvane3-%s ";\n%s\nprint(mark + "end");\n' "$kwin_calls" "$1" >"$script"
  gdbus call --timeout 5 --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.loadScript "$script" \
    "milvane3-$kwin_calls" >/dev/null
  gdbus call --timeout 5 --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.start >/dev/null
  wait_for 5 grep -q "milvane3-$kwin_calls end" "$runtime/kwin.log" || fail "KWin runs no script"
  gdbus call --timeout 5 --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.unloadScript "milvane3-$kwin_calls" >/dev/null
}
# kwin_windows: "left top width height|application id|caption" of each window.
kwin_windows() {
  kwin_script 'var all = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < all.length; i++) {
  var g = all[i].frameGeometry;
  print(mark + g.x + " " + g.y + " " + g.width + " " + g.height + "|" + all[i].desktopFileName + "|" + all[i].caption);
}'
  sed -n "s/.*milvane3-$kwin_calls \(.*|.*\)/\1/p" "$runtime/kwin.log"
}
geometry_kwin() { kwin_windows | awk -F'|' -v t="$1" '$3 == t { print $1 }'; }
close_kwin() {
  kwin_script "var all = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < all.length; i++) if (all[i].caption == \"$1\") all[i].closeWindow();"
}
place_kwin() {  # <caption> <left> <top> <width> <height>: the frame, as the user drags it
  kwin_script "var all = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < all.length; i++) if (all[i].caption == \"$1\")
  all[i].frameGeometry = {x: $2, y: $3, width: $4, height: $5};"
}

geometry() { if [ "$native" = yes ]; then geometry_kwin "$1"; else geometry_x "$1"; fi; }
shown() { [ -n "$(geometry "$1")" ]; }
gone() { [ -z "$(geometry "$1")" ]; }

# The rule on the window's outer size, in pixels (15 twips each): centred,
# top (screen height - height) / 2, left (screen width - width) / 2. Prints
# the geometry for the log; fails beyond a pixel off.
verdict() {
  geometry "$1" | awk -v sw=$width -v sh=$height '{
    left = (sw - $3) / 2; top = (sh - $4) / 2
    dx = $1 - left; dy = $2 - top
    printf "%s at %d,%d (%dx%d), rule %.1f,%.1f", (dx * dx <= 1 && dy * dy <= 1) ? "ok" : "OFF", $1, $2, $3, $4, left, top }'
}
placed_by_rule() { case "$(verdict "$1")" in ok*) return 0 ;; *) return 1 ;; esac; }
check_rule() {
  title=$1
  wait_for 10 shown "$title" || fail "no window \"$title\" on the screen; $(tail -n 3 "$runtime/program.out" | tr '\n' ' ')"
  # The window manager frames it, and the toolkit may place it again, however
  # long a busy machine takes for both; then it stays there.
  wait_for 10 placed_by_rule "$title" ||
    fail "\"$title\" is not where the placement rule puts it 10 s after it was shown: $(verdict "$title")"
  sleep 1.5
  wait_for 5 shown "$title" || fail "\"$title\" went from the screen; $(tail -n 3 "$runtime/program.out" | tr '\n' ' ')"
  result=$(verdict "$title")
  echo "  $title: $result"
  case "$result" in ok*) ;; *) fail "\"$title\" moved away from where the placement rule puts it: $result" ;; esac
}

# ---- driving the program

# Tools open by their buttons on the menu window, pressed through AT-SPI.
open_tool() {  # <button caption>
  wait_for 10 "$here/press_button.py" milvane3 "KV Menu" "$1" || fail "no button \"$1\" to press on KV Menu"
}
# What has the keyboard, for a failure's message: the X window with the
# input focus, the active one, and in GNOME Shell whether its overview is shown.
session_state() {
  focus=$(xdotool getwindowfocus getwindowname 2>/dev/null || echo none)
  active=$(xdotool getactivewindow getwindowname 2>/dev/null || echo none)
  printf 'the keyboard focus on "%s", the active window "%s"' "$focus" "$active"
  if [ "$session" = gnome-xwayland ]; then
    printf ', the overview %s' "$(gdbus call --timeout 5 --session -d org.gnome.Shell -o /org/gnome/Shell \
      -m org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null | tr -d '()<>,' || echo unknown)"
  fi
}
# focus_x <window title>: the X window has the keyboard focus, as after a
# click on it: activated, and waited for until the X server says so.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
focus_x() {
  id=$(x_window "$1")
  [ -n "$id" ] || return 1
  for _ in 1 2 3; do
    has_focus "$id" && return 0
    # GNOME Shell may show its overview again as its start-up ends, which a
    # busy machine delays: the overview holds the keyboard until it is left.
    if [ "$session" = gnome-xwayland ]; then overview_off || true; fi
    xdotool windowactivate "$id" >/dev/null 2>&1 || true
    wait_for 5 has_focus "$id" && return 0
  done
  return 1
}
# X windows close by the keyboard, File > Close (Alt+F, C), once the window
# has the keyboard (the program reads the keys in order: the C goes to the
# menu that Alt+F opened, however late the menu is drawn); tried again where
# a busy machine lost the keys. KWin's own by KWin, as by the close box.
close_x() {
  gone "$1" && return 0
  focus_x "$1" || fail "\"$1\" never got the keyboard focus to be closed; $(session_state)"
  xdotool key alt+f c
  wait_for 5 gone "$1" && return 0
  xdotool key Escape
  return 1
}
close_tool() {  # <window title>
  if [ "$native" = yes ]; then
    close_kwin "$1"
  else
    close_x "$1" || close_x "$1" || close_x "$1" || true
  fi
  wait_for 10 gone "$1" || fail "\"$1\" did not close by File > Close; $(session_state)"
}

native=no
case "$session" in
  gnome-xwayland) start_gnome ;;
  kwin-xwayland) start_kwin; export QT_QPA_PLATFORM=xcb ;;
  kwin-wayland) start_kwin; native=yes ;;
  *) echo "usage: desktop_session.sh <milvane3> <desktop entry> <icon.svg> gnome-xwayland|kwin-xwayland|kwin-wayland <milvane3-logbook> <its desktop entry> <its icon.svg>" >&2; exit 2 ;;
esac

# What a screen reader does: the programs started from now on offer AT-SPI.
gdbus call --timeout 5 --session -d org.a11y.Bus -o /org/a11y/bus -m org.freedesktop.DBus.Properties.Set \
  org.a11y.Status IsEnabled '<true>' >/dev/null || fail "no accessibility bus in the session"

"$program" >"$runtime/program.out" 2>&1 &
pid=$!
pids="$pids $pid"
running() { kill -0 "$pid" 2>/dev/null || fail "milvane3 ended: $(tail -n 3 "$runtime/program.out" | tr '\n' ' ')"; }

echo "$session at ${width}x$height:"
check_rule "KV Menu"
menu=$(geometry "KV Menu")

# names_entry <window title> <desktop entry>: the window belongs to the
# entry, by its application id natively, by WM_CLASS on X.
names_entry() {
  if [ "$native" = yes ]; then
    want=$(basename "$2" .desktop)
    id=$(kwin_windows | awk -F'|' -v t="$1" '$3 == t { print $2 }')
    [ "$id" = "$want" ] || fail "the application id of \"$1\" is \"$id\", not $want"
    echo "  $1: application id $id"
  else
    want=$(sed -n 's/^StartupWMClass=//p' "$2")
    class=$(xprop -id "$(x_window "$1")" WM_CLASS | sed -n 's/.* = //p')
    [ "$class" = "\"$want\", \"$want\"" ] || fail "the WM_CLASS of \"$1\" is $class, not its desktop entry's $want"
    echo "  $1: WM_CLASS $class"
  fi
}
names_entry "KV Menu" "$entry"

for cycle in 1 2 3; do
  open_tool Dyno
  check_rule "KV Dyno"
  wait_for 5 gone "KV Menu" || fail "the dyno did not hide the menu window"
  close_tool "KV Dyno"
  wait_for 10 shown "KV Menu" || fail "closing the dyno did not bring the menu window back"
  sleep 1.5
  now=$(geometry "KV Menu")
  echo "  KV Menu after close $cycle: $now"
  [ "$now" = "$menu" ] || fail "after close $cycle the menu window stands at $now, not where it stood: $menu"
  running
done
if [ -n "${MILVANE3_SCREENSHOTS:-}" ]; then
  shot=$MILVANE3_SCREENSHOTS/$session-menu-after-3-closes.png
  [ "$session" != gnome-xwayland ] || overview_off || fail "the overview of GNOME Shell cannot be left"
  "$here/screenshot.py" "${session%%-*}" "$shot" || fail "no screenshot"
  echo "  screenshot: $shot"
fi

# The other tools leave the menu window where it stands, open and closed.
for tool in "RPM to MPH|KV RPM to MPH" "MPH to RPM|KV MPH to RPM" "Displacement|KV Displacement" \
    "C .R.|KV Compression Ratio"; do
  open_tool "${tool%%|*}"
  check_rule "${tool#*|}"
  [ "$(geometry "KV Menu")" = "$menu" ] || fail "the menu window moved when ${tool#*|} opened: $(geometry "KV Menu")"
  close_tool "${tool#*|}"
  sleep 1
  [ "$(geometry "KV Menu")" = "$menu" ] || fail "the menu window moved when ${tool#*|} closed: $(geometry "KV Menu")"
  running
done
echo "$session: every window where the rule puts it, the menu window back where it stood after each close"

# ---- Milvane Logbook, with settings of its own

export XDG_CONFIG_HOME="$runtime/config"
logbook_title="Untitled \342\200\224 Milvane Logbook"
logbook_title=$(printf "$logbook_title")
start_logbook() {
  "$logbook" >>"$runtime/logbook.out" 2>&1 &
  pid=$!
  pids="$pids $pid"
  wait_for 10 shown "$logbook_title" || fail "no window \"$logbook_title\" on the screen; $(tail -n 3 "$runtime/logbook.out" | tr '\n' ' ')"
  sleep 1.5  # framed by the window manager, and placed again by the toolkit
}
# Ended, or ended and not yet reaped by this shell. The zombie's state is
# read by the shell itself: while it waits for any command it runs, the shell
# may reap the logbook, and a command would then find no /proc entry to read.
logbook_ended() {
  kill -0 "$pid" 2>/dev/null || return 0
  { read -r stat <"/proc/$pid/stat"; } 2>/dev/null || return 0
  case $stat in *") Z "*) return 0 ;; esac
  return 1
}
# Ctrl+Q on X; natively, closed by KWin as by the close box. Tried again
# where a busy session lost the key or the close.
quit_logbook() {
  for _ in 1 2 3; do
    if [ "$native" = yes ]; then
      close_kwin "$logbook_title"
    else
      focus_x "$logbook_title" || fail "Milvane Logbook never got the keyboard focus to be quit; $(session_state)"
      xdotool key ctrl+q
    fi
    wait_for 5 logbook_ended && break
    echo "  Milvane Logbook still running 5 s after the close; closing it again"
  done
  logbook_ended || fail "Milvane Logbook did not end on Ctrl+Q (or KWin's close); still shown: $(geometry "$logbook_title"); $(session_state); $(tail -n 3 "$runtime/logbook.out" | tr '\n' ' ')"
  wait "$pid" || fail "Milvane Logbook ended with status $?: $(tail -n 3 "$runtime/logbook.out" | tr '\n' ' ')"
}

start_logbook
names_entry "$logbook_title" "$logbook_entry"
if [ "$native" = yes ]; then
  place_kwin "$logbook_title" 140 90 1100 760
else
  window=$(x_window "$logbook_title")
  xdotool windowsize --sync "$window" 1100 720
  xdotool windowmove --sync "$window" 140 90
fi
sleep 1.5
left=$(geometry "$logbook_title")
echo "  Milvane Logbook moved and resized to: $left"
quit_logbook
start_logbook
again=$(geometry "$logbook_title")
echo "  Milvane Logbook started again: $again"
if [ -n "${MILVANE3_SCREENSHOTS:-}" ]; then
  shot=$MILVANE3_SCREENSHOTS/$session-logbook.png
  "$here/screenshot.py" "${session%%-*}" "$shot" || fail "no screenshot"
  echo "  screenshot: $shot"
fi
if [ "$native" = yes ]; then
  [ "$(echo "$again" | cut -d' ' -f3,4)" = "$(echo "$left" | cut -d' ' -f3,4)" ] ||
    fail "started again, Milvane Logbook is $again, not as large as it was left: $left"
else
  [ "$again" = "$left" ] || fail "started again, Milvane Logbook stands at $again, not where it was left: $left"
fi
quit_logbook
echo "$session: Milvane Logbook back where it was left, and as large"
