#!/bin/sh
# Installs the build into a temporary prefix, as a package would, and checks
# the installed program:
#   - the desktop entry, AppStream file, icons, copyright and the six gear
#     tables are where the desktop and the program look for them;
#   - the desktop entry and the AppStream file pass their validators;
#   - <prefix>/bin/milvane3 starts under Xvfb and, driven by the keyboard
#     alone (Alt+T R opens RPM to MPH, Alt+H 0 and Alt+H D two gear tables),
#     hands the text editor paths of gear tables that exist.
# The editor is a stand-in xdg-open, first on PATH, that records its argument.
#   install_test.sh <build dir> <source dir>
set -eu
build=$1
source=$2
id=com.wendraltuning.milvane3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/milvane3 \
    share/applications/$id.desktop \
    share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/16x16/apps/$id.png \
    share/icons/hicolor/32x32/apps/$id.png \
    share/icons/hicolor/scalable/apps/$id.svg \
    share/doc/milvane3/copyright; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/milvane3" ] || fail "bin/milvane3 is not executable"
for table in gears020.txt gears02a.txt gears02c.txt gears096.txt 'd&fgear.txt' busgear.txt; do
  [ -s "$prefix/share/milvane3/$table" ] || fail "gear table not installed: $table"
  cmp -s "$prefix/share/milvane3/$table" "$source/data/gear-tables/$table" || fail "gear table differs: $table"
done
# A PNG holds its width and height as two 32-bit numbers from byte 16 on.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for size in 16 32; do
  [ "$(png_size "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png")" = "${size}x$size" ] ||
    fail "the ${size}x$size icon has another size"
done

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "AppStream file does not validate"

# The version record: product, company, version, the installed binary's
# name and the rights notice, in the desktop entry, the AppStream file and the
# copyright file.
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
for line in '^Name=Milvane$' '^Exec=milvane3$' '^X-Wendral-CompanyName=Wendral Tuning$' \
    '^X-Wendral-FileVersion=1.00.0004$' '^X-Wendral-Copyright=Copyright (c) Wendral Tuning'; do
  grep -q "$line" "$desktop" || fail "desktop entry has no line $line"
done
for element in '<name>Milvane</name>' '<developer_name>Wendral Tuning</developer_name>' \
    '<binary>milvane3</binary>' '<release version="1.0.0.4"' 'Copyright (c) Wendral Tuning'; do
  grep -qF "$element" "$metainfo" || fail "AppStream file has no $element"
done
grep -qF 'Copyright (c) Wendral Tuning. All rights reserved.' "$prefix/share/doc/milvane3/copyright" ||
  fail "copyright file has no rights notice"

# The stand-in editor.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
EOF
chmod +x "$work/bin/xdg-open"

xvfb-run -a -s "-screen 0 1280x1024x24" env PATH="$work/bin:$PATH" sh -c '
  prefix=$1 work=$2
  "$prefix/bin/milvane3" & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  # Waits up to 10 s for a window title, or for the editor to have been asked $2 times.
  wait_window() {
    for i in $(seq 1 100); do
      xwininfo -root -tree 2>/dev/null | grep -q "\"$1\"" && return 0
      kill -0 $pid 2>/dev/null || { echo "FAIL: milvane3 ended"; exit 1; }
      sleep 0.1
    done
    echo "FAIL: no window \"$1\" after 10 s"; exit 1
  }
  wait_opened() {
    for i in $(seq 1 100); do
      [ "$(cat "$work/opened" 2>/dev/null | wc -l)" -ge "$1" ] && return 0
      sleep 0.1
    done
    echo "FAIL: the editor was not started for gear table $1"; exit 1
  }
  wait_window "KV Menu"
  sleep 0.5
  xdotool key alt+t; sleep 0.3; xdotool key r
  wait_window "KV RPM to MPH"
  sleep 0.5
  xdotool key alt+h; sleep 0.3; xdotool key 0
  wait_opened 1
  xdotool key alt+h; sleep 0.3; xdotool key d
  wait_opened 2
' sh "$prefix" "$work"

expected="$prefix/share/milvane3/gears020.txt
$prefix/share/milvane3/d&fgear.txt"
[ "$(cat "$work/opened")" = "$expected" ] || fail "the editor was given
$(cat "$work/opened")
instead of
$expected"
while IFS= read -r path; do
  [ -f "$path" ] || fail "the editor was given a path that names no file: $path"
done <"$work/opened"
echo "installed milvane3 starts and opens its gear tables from $prefix/share/milvane3"
