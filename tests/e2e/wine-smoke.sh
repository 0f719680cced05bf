#!/usr/bin/env bash
# The packaged Windows program under Wine: wine-smoke.sh LINUX_BIN_FOLDER PACKAGE_FOLDER.
# Checks that the package carries README.txt and LICENSE.txt for its user. Starts gestura.exe in a
# copy of the packaged folder on $DISPLAY, checks that its window comes up with the view drawn,
# ends it with a held Escape, and compares the gestura.ini it writes with the one the Linux build
# writes from the same input (LF lines and a number written as "12.50"); then saves a pose set and
# loads one through the file dialogs.
# Needs WINEPREFIX set up (tools/test-windows does it).
set -euo pipefail
linux_bin=$(cd "$1" && pwd)
package=$(cd "$2" && pwd)
source "$(dirname "$0")/../../tools/runfolder.sh"
export PATH="/usr/lib/wine:$PATH" LIBGL_ALWAYS_SOFTWARE=1
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# What the package carries for its user: the README and the licence, with Windows line ends.
for file in README.txt LICENSE.txt; do
  [[ -s "$package/$file" ]] || fail "the package has no $file"
  [[ $(grep -c $'\r$' "$package/$file") -eq $(wc -l <"$package/$file") ]] || fail "$file has lines without CR LF"
done

# The Linux run folder ($work, removed on exit) gives the input and the Linux result.
make_run_folder "$linux_bin"
input="$work/input.ini"
tr -d '\r' <"$work/gestura.ini" | sed '3s/.*/12.50/' >"$input"

cp "$input" "$work/gestura.ini"
(cd "$work" && ./gestura >editor.log 2>&1) &
editor=$!
wait_for_editor_window || fail "the Linux gestura window did not appear"
sleep 1.5
escape_editor || fail "the Linux gestura ended with an error"
cp "$work/gestura.ini" "$work/linux.ini"

windows="$work/windows"
# Starts the packaged gestura.exe under Wine and waits for its window, which takes Wine longer
# than the Linux build.
start_windows_editor() {
  (cd "$windows" && wine64 ./gestura.exe >editor.log 2>&1) &
  editor=$!
  for _ in $(seq 1 600); do
    xdotool search --name '^gestura_ravik$' >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the window of gestura.exe did not appear under Wine"
}
cp -r "$package" "$windows"
cp "$input" "$windows/gestura.ini"
start=$SECONDS
start_windows_editor
echo "gestura.exe showed its window after $((SECONDS - start))s"
sleep 4
import -window root "$work/wine-shot.png"
# The view's middle: the warrior's textured colours rather than sky, ground or the window colour.
share=$(convert "$work/wine-shot.png" -crop 360x480+340+180 +repage -fuzz 6% -fill black \
  -opaque "rgb(127,127,255)" -fill black -opaque "rgb(0,178,0)" -fill black -opaque "rgb(0,240,240)" \
  -fill white +opaque black -colorspace gray -format "%[fx:mean]" info:)
window_only=$(convert "$work/wine-shot.png" -crop 1000x600+20+80 +repage -fuzz 2% -fill black \
  -opaque "rgb(0,240,240)" -fill white +opaque black -colorspace gray -format "%[fx:mean]" info:)
escape_editor || fail "gestura.exe ended with exit code $?"

if awk -v s="$share" 'BEGIN { exit !(s > 0.03) }'; then
  echo "the warrior shows in the view (foreign share $share)"
elif [[ "$(wine64 --version)" == wine-8.* ]] && awk -v s="$window_only" 'BEGIN { exit !(s < 0.001) }'; then
  # Windows shows OpenGL drawn into a child window; Wine 8 on an X server without a compositing
  # manager leaves a child window's GL drawable unshown, the view keeping the window colour.
  echo "SKIPPED: the warrior pixels: Wine 8 shows no OpenGL drawn into a child window here"
else
  fail "expected the warrior in the view, foreign share $share"
fi

cmp "$work/linux.ini" "$windows/gestura.ini" || fail "gestura.exe wrote a gestura.ini other than the Linux build's"
cmp -s "$input" "$windows/gestura.ini" && fail "gestura.exe left its input as it was"
[[ $(grep -c $'\r$' "$windows/gestura.ini") -eq $(wc -l <"$windows/gestura.ini") ]] || fail "expected CR LF lines"
[[ "$(sed -n 3p "$windows/gestura.ini" | tr -d '\r')" == " 12.5" ]] || fail "expected \" 12.5\" on line 3"
echo "gestura.exe wrote the same gestura.ini as the Linux build"

# A pose set saved and loaded again through the system's file dialogs, answered from the keyboard.
# The buttons sit where the Linux end-to-end tests click them on a 1280-pixel screen, "save" at
# (685, 42) and "load" at (745, 42): their places follow the view's right edge, 250 pixels left of
# the screen's.
screen_width=${GESTURA_XVFB_SCREEN:-1280x800}
screen_width=${screen_width%%x*}
save_x=$((screen_width - 1280 + 685))
load_x=$((screen_width - 1280 + 745))
key() {
  xdotool keydown "$1"
  sleep 0.2
  xdotool keyup "$1"
  sleep 3
}
start_windows_editor
sleep 3
xdotool mousemove "$save_x" 42 click 1
sleep 4
xdotool type --delay 40 "mypose"
key Return  # the dialog answers
key Return  # "save in ... ?" answered OK
[[ -f "$windows/save/mypose.gestura" ]] || fail "save/mypose.gestura was not written through the Save dialog"
cmp "$windows/save/mypose.gestura" "$work/linux.ini" || fail "the saved pose set differs from the pose file"
sed '1s/.*/ 7\r/' "$windows/save/mypose.gestura" >"$windows/save/seven.gestura"
xdotool mousemove "$load_x" 42 click 1
sleep 4
xdotool type --delay 40 "seven.gestura"
key Return
escape_editor || fail "gestura.exe ended with an error after the pose sets"
[[ "$(sed -n 1p "$windows/gestura.ini" | tr -d '\r')" == " 7" ]] || fail "the pose set loaded through the Open dialog did not make frame 7 current"
echo "a pose set was saved and loaded through the file dialogs"
