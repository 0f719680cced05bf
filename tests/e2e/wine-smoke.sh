#!/usr/bin/env bash
# The packaged Windows program under Wine: wine-smoke.sh LINUX_BIN_FOLDER PACKAGE_FOLDER.
# Checks that the package carries README.txt and LICENSE.txt for its user. Starts gestura.exe in a
# copy of the packaged folder on $DISPLAY, checks that its window comes up with the view drawn,
# ends it with a held Escape, and compares the gestura.ini it writes with the one the Linux build
# writes from the same input (LF lines and a number written as "12.50"); then saves a pose set and
# loads one through the file dialogs, and exports glTF into a folder whose name is beyond ASCII.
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

# Unpacked over an older copy, the package keeps the user's poses: it carries no gestura.ini, only
# the demo poses a first start begins from.
[[ ! -e "$package/gestura.ini" ]] || fail "the package carries a gestura.ini, which would replace the user's"
[[ -s "$package/poses/demo.gestura" ]] || fail "the package has no demo poses"

# The Linux run folder ($work, removed on exit) gives the input and the Linux result.
make_run_folder "$linux_bin"
input="$work/input.ini"
tr -d '\r' <"$work/gestura.ini" | sed '3s/.*/12.50/' >"$input"

cp "$input" "$work/gestura.ini"
(cd "$work" && ./gestura >editor.log 2>&1) &
editor=$!
wait_for_editor_window || fail "the Linux gestura window did not appear"
wait_until "the Linux gestura's first picture" view_drawn
escape_editor || fail "the Linux gestura ended with an error"
cp "$work/gestura.ini" "$work/linux.ini"

windows="$work/windows"
# The buttons sit where the Linux end-to-end tests click them: "save" at (685, 42), "load" at
# (745, 42); a corner of "save" has the button face rather than the window colour once it is up.
save_button_up() { [[ "$(pixel 668 57)" != "#00F0F0" ]]; }
# Starts the packaged gestura.exe under Wine and waits for its window and its buttons, which
# takes Wine longer than the Linux build.
start_windows_editor() {
  (cd "$windows" && wine64 ./gestura.exe >editor.log 2>&1) &
  editor=$!
  wait_until "the window of gestura.exe under Wine" window_up gestura_ravik
  wait_until "the buttons of gestura.exe under Wine" save_button_up
}
cp -r "$package" "$windows"
cp "$input" "$windows/gestura.ini"
start=$SECONDS
start_windows_editor
echo "gestura.exe showed its window after $((SECONDS - start))s"
wine8=false
[[ "$(wine64 --version)" == wine-8.* ]] && wine8=true
# The view's middle shows the warrior's textured colours rather than sky, ground or the window
# colour; or, on Wine 8, the view keeps the window colour only (see below).
view_settled() {
  import -window root "$work/wine-shot.png"
  share=$(convert "$work/wine-shot.png" -crop 360x480+340+180 +repage -fuzz 6% -fill black \
    -opaque "rgb(127,127,255)" -fill black -opaque "rgb(0,178,0)" -fill black -opaque "rgb(0,240,240)" \
    -fill white +opaque black -colorspace gray -format "%[fx:mean]" info:)
  window_only=$(convert "$work/wine-shot.png" -crop 1000x600+20+80 +repage -fuzz 2% -fill black \
    -opaque "rgb(0,240,240)" -fill white +opaque black -colorspace gray -format "%[fx:mean]" info:)
  awk -v s="$share" 'BEGIN { exit !(s > 0.03) }' || { $wine8 && awk -v s="$window_only" 'BEGIN { exit !(s < 0.001) }'; }
}
wait_until "the warrior in the view of gestura.exe" view_settled
escape_editor || fail "gestura.exe ended with exit code $?"

if awk -v s="$share" 'BEGIN { exit !(s > 0.03) }'; then
  echo "the warrior shows in the view (foreign share $share)"
elif $wine8 && awk -v s="$window_only" 'BEGIN { exit !(s < 0.001) }'; then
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

# A pose set saved and loaded again through the system's file dialogs, answered from the keyboard
# once each dialog is up. The buttons sit where the Linux end-to-end tests click them on a
# 1280-pixel screen, "save" at (685, 42) and "load" at (745, 42): their places follow the view's
# right edge, 250 pixels left of the screen's.
screen_width=${GESTURA_XVFB_SCREEN:-1280x800}
screen_width=${screen_width%%x*}
save_x=$((screen_width - 1280 + 685))
load_x=$((screen_width - 1280 + 745))
start_windows_editor
xdotool mousemove "$save_x" 42 click 1
wait_until "the Save dialog of gestura.exe" window_up save
xdotool type --delay 40 "mypose"
xdotool key Return  # the dialog answers
wait_until "the confirmation of gestura.exe" window_up confirm
xdotool key Return  # "save in ... ?" answered OK
saved() { cmp -s "$windows/save/mypose.gestura" "$work/linux.ini"; }
wait_until "save/mypose.gestura written through the Save dialog as the pose file" saved
sed '1s/.*/ 7\r/' "$windows/save/mypose.gestura" >"$windows/save/seven.gestura"
xdotool mousemove "$load_x" 42 click 1
wait_until "the Open dialog of gestura.exe" window_up load
xdotool type --delay 40 "seven.gestura"
xdotool key Return
wait_until "the Open dialog of gestura.exe to close" window_gone load
escape_editor || fail "gestura.exe ended with an error after the pose sets"
[[ "$(sed -n 1p "$windows/gestura.ini" | tr -d '\r')" == " 7" ]] || fail "the pose set loaded through the Open dialog did not make frame 7 current"
echo "a pose set was saved and loaded through the file dialogs"

# The export command of gestura.exe in a folder named beyond ASCII (in the ANSI code page): its
# files are written there, none of them read-only.
accented="$work/Données été"
cp -r "$package" "$accented"
out=$(cd "$accented" && wine64 ./gestura.exe --export-gltf warrior.gltf 2>/dev/null | tr -d '\r') ||
  fail "gestura.exe --export-gltf ended with an error: $out"
[[ "$out" == "wrote warrior.gltf ("*")"* ]] || fail "expected one line 'wrote warrior.gltf (...)', got '$out'"
for file in warrior.gltf warrior.bin warrior_warrior.jpg warrior_shield.jpg; do
  [[ -f "$accented/$file" ]] || fail "gestura.exe --export-gltf did not write $file into $accented"
  [[ "$(stat -c %A "$accented/$file")" == -rw* ]] || fail "$file was written read-only: $(stat -c %A "$accented/$file")"
done
echo "gestura.exe exported into a folder named beyond ASCII: $out"
