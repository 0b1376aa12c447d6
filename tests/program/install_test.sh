#!/bin/sh
# Installs milvane3 as a user or a package would, and checks what is installed:
#   - `cmake --install` of the full build given, and, with --package, of a
#     build of the target milvane3 alone with the tests off, as scripts/run
#     and scripts/package make it (scripts/package builds it in a temporary
#     directory, as a release build with Debian's hardening flags);
#   - the program, the desktop entry, AppStream file, icons, manual pages,
#     copyright, changelog, user guide and the six gear tables are where the
#     desktop, man and the program look for them;
#   - the desktop entry and the AppStream file pass their validators
#     (pedantic where the validator has it), and each manual page renders
#     with man without a warning;
#   - with --package: the .deb holds the same files, recommends the
#     captions' font and qt6-wayland, and lintian reports no error and no
#     warning on it;
#   - the installed milvane3-logbook starts under Xvfb with the guide's
#     season log and shows it in a window titled by the file;
#   - the installed milvane3 starts under Xvfb and, driven by the keyboard
#     alone (Alt+T R opens RPM to MPH, Alt+H 0 and Alt+H D two gear tables),
#     hands the text editor paths of gear tables that exist.
# The editor is a stand-in xdg-open, first on PATH, that records its argument.
#   install_test.sh <build dir> <source dir> [--package]
set -eu
build=$1
source=$2
package=${3:-}
id=com.wendraltuning.milvane3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Runs a command on a virtual display of its own.
xvfb=$source/tests/program/xvfb.py

# A PNG holds its width and height as two 32-bit numbers from byte 16 on.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }

# Checks an installed tree: check_installed <prefix> <what it was installed from>
check_installed() {
  prefix=$1
  what=$2
  for f in bin/milvane3 bin/milvane3-logbook \
      share/applications/$id.desktop \
      share/metainfo/$id.metainfo.xml \
      share/icons/hicolor/16x16/apps/$id.png \
      share/icons/hicolor/32x32/apps/$id.png \
      share/icons/hicolor/scalable/apps/$id.svg \
      share/applications/$id.logbook.desktop \
      share/metainfo/$id.logbook.metainfo.xml \
      share/icons/hicolor/16x16/apps/$id.logbook.png \
      share/icons/hicolor/32x32/apps/$id.logbook.png \
      share/icons/hicolor/scalable/apps/$id.logbook.svg \
      share/man/man1/milvane3.1.gz \
      share/doc/milvane3/copyright \
      share/doc/milvane3/changelog.gz \
      share/doc/milvane3/guide.md.gz; do
    [ -s "$prefix/$f" ] || fail "$what: not installed: $f"
  done
  [ -x "$prefix/bin/milvane3" ] || fail "$what: bin/milvane3 is not executable"
  for table in gears020.txt gears02a.txt gears02c.txt gears096.txt 'd&fgear.txt' busgear.txt; do
    [ -s "$prefix/share/milvane3/$table" ] || fail "$what: gear table not installed: $table"
    cmp -s "$prefix/share/milvane3/$table" "$source/data/gear-tables/$table" || fail "$what: gear table differs: $table"
  done
  for size in 16 32; do
    for icon in $id $id.logbook; do
      [ "$(png_size "$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png")" = "${size}x$size" ] ||
        fail "$what: the ${size}x$size icon $icon has another size"
    done
  done
  gzip -dc "$prefix/share/doc/milvane3/guide.md.gz" | cmp -s - "$source/docs/guide.md" ||
    fail "$what: the installed guide is not docs/guide.md"
  # Every program installed in bin/ has its manual page, and each renders
  # without a warning.
  for program in "$prefix"/bin/*; do
    page=$prefix/share/man/man1/$(basename "$program").1.gz
    [ -s "$page" ] || fail "$what: no manual page for $(basename "$program")"
    LC_ALL=C MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/man.err" ||
      fail "$what: man cannot render $page"
    [ ! -s "$work/man.err" ] || fail "$what: man warns on $page: $(cat "$work/man.err")"
    grep -q "^NAME" "$work/page.txt" || fail "$what: $page has no NAME section"
  done
}

cmake --install "$build" --prefix "$work/full" >/dev/null
check_installed "$work/full" "install of the build"
prefix=$work/full

if [ "$package" = --package ]; then
  "$source/scripts/package" "$work/package" >/dev/null
  cmake --install "$work/package" --prefix "$work/run" >/dev/null
  check_installed "$work/run" "install of the milvane3 target's build"
  prefix=$work/run

  deb=$(ls "$work"/package/milvane3_*.deb)
  # The package holds what the install lays out, under /usr.
  dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sed 's|^\./usr/||' | sort >"$work/deb-files"
  (cd "$work/run" && find . -type f | sed 's|^\./||' | sort) >"$work/run-files"
  diff "$work/deb-files" "$work/run-files" >/dev/null ||
    fail "the package and the install differ:
$(diff "$work/deb-files" "$work/run-files")"
  # What the package recommends: the captions' font, and Qt's Wayland
  # plugin for KDE Plasma's Wayland session.
  recommends=$(dpkg-deb -f "$deb" Recommends)
  for package in fonts-liberation2 qt6-wayland; do
    case ", $recommends," in
      *"$package"[\ ,]*) ;;
      *) fail "the package does not recommend $package: Recommends: $recommends" ;;
    esac
  done
  # Every tag is printed for the log; an error or a warning fails.
  lintian --allow-root --display-info --pedantic --display-experimental --fail-on error,warning "$deb" ||
    fail "lintian reports an error or a warning on $(basename "$deb")"
fi

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
for app in $id $id.logbook; do
  desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "desktop entry $app does not validate"
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app.metainfo.xml" ||
    fail "AppStream file $app does not validate"
  appstream-util validate --nonet "$prefix/share/metainfo/$app.metainfo.xml" ||
    fail "AppStream file $app does not validate with appstream-util"
done
# The logbook's own entry: its name, summary and category.
logbook_desktop=$prefix/share/applications/$id.logbook.desktop
for line in '^Name=Milvane Logbook$' "^Comment=a season's drag-strip runs with their horsepower, and gear charts$" \
    '^Categories=Utility;$' '^Exec=milvane3-logbook %f$' "^Icon=$id.logbook$"; do
  grep -q "$line" "$logbook_desktop" || fail "the logbook's desktop entry has no line $line"
done
grep -qF '<binary>milvane3-logbook</binary>' "$prefix/share/metainfo/$id.logbook.metainfo.xml" ||
  fail "the logbook's AppStream file does not name its program"

# The version record: product, company, version, the installed binary's
# name and the rights notice, in the desktop entry, the AppStream file and the
# copyright file.
for line in '^Name=Milvane$' '^Exec=milvane3$' '^X-Wendral-CompanyName=Wendral Tuning$' \
    '^X-Wendral-FileVersion=1.00.0004$' '^X-Wendral-Copyright=Copyright (c) Wendral Tuning'; do
  grep -q "$line" "$desktop" || fail "desktop entry has no line $line"
done
for element in '<name>Milvane</name>' '<developer id="com.wendraltuning">' '<name>Wendral Tuning</name>' \
    '<binary>milvane3</binary>' '<release version="1.0.0.4"' 'Copyright (c) Wendral Tuning' \
    '<keyword>quarter mile</keyword>' '<keyword>cc</keyword>' '<keyword>cubic inches</keyword>' \
    '<content_rating type="oars-1.1"'; do
  grep -qF "$element" "$metainfo" || fail "AppStream file has no $element"
done
grep -qF 'Copyright (c) Wendral Tuning. All rights reserved.' "$prefix/share/doc/milvane3/copyright" ||
  fail "copyright file has no rights notice"
gzip -dc "$prefix/share/doc/milvane3/changelog.gz" | head -n1 | grep -q '^milvane3 (1\.0\.0\.4) ' ||
  fail "the changelog does not start with version 1.0.0.4"

# Started with no display, each installed program says so under its own
# name and ends with status 1.
for program in milvane3 milvane3-logbook; do
  status=0
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/$program" 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "$program with no display ended with status $status, not 1"
  case "$said" in
    "$program: no display to show its windows on"*) ;;
    *) fail "$program with no display said: $said" ;;
  esac
done
echo "without a display, both programs say so"

# The stand-in editor.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
EOF
chmod +x "$work/bin/xdg-open"

# The installed logbook opens a log given to it, titled by the file: the
# guide's season with a column for the drive, so that every input has a
# column and no dialog asks for one. Then the installed milvane3.
sed -e '1s/$/,Drive/' -e '2,$s/$/,rear/' "$source/docs/examples/season.csv" >"$work/season.csv"
"$xvfb" env PATH="$work/bin:$PATH" sh -c '
  prefix=$1 work=$2
  # Starts an installed program: start <name> [<argument>...]
  start() {
    name=$1; shift
    "$prefix/bin/$name" "$@" & pid=$!
  }
  trap "kill \$pid 2>/dev/null || true" EXIT
  # Waits up to 10 s for a window whose title matches, or for the editor to
  # have been asked $1 times.
  wait_window() {
    for i in $(seq 1 100); do
      xwininfo -root -tree 2>/dev/null | grep -q "\"$1\"" && return 0
      kill -0 $pid 2>/dev/null || { echo "FAIL: $name ended"; exit 1; }
      sleep 0.1
    done
    echo "FAIL: no window \"$1\" of $name after 10 s"; exit 1
  }
  wait_opened() {
    for i in $(seq 1 100); do
      [ "$(cat "$work/opened" 2>/dev/null | wc -l)" -ge "$1" ] && return 0
      sleep 0.1
    done
    echo "FAIL: the editor was not started for gear table $1"; exit 1
  }
  start milvane3-logbook "$work/season.csv"
  wait_window "season.csv .* Milvane Logbook"
  kill $pid; wait $pid 2>/dev/null || true
  echo "installed milvane3-logbook starts with a log"

  start milvane3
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
