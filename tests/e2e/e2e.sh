#!/usr/bin/env bash
# One end-to-end scenario: e2e.sh SCENARIO BIN_FOLDER. Lays out a run folder in a temporary
# folder, starts gestura there on $DISPLAY, drives it as a person would and checks what it wrote.
set -euo pipefail
scenario=$1
bin=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/runfolder.sh"
make_run_folder "$bin"
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cd "$work"
export LIBGL_ALWAYS_SOFTWARE=1

start_editor() {
  ./gestura >editor.log 2>&1 &
  editor=$!
  wait_for_editor_window || fail "the window gestura_ravik did not appear"
  sleep 1.5
}
hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
  sleep 0.2
}
# Clicks at client coordinates of the main window (its client area starts at (5, 27)).
click() {
  xdotool mousemove "$((5 + $1))" "$((27 + $2))" click 1
  sleep 0.4
}
# Presses a key n times, as separate presses the combo boxes take one by one.
press() {
  for _ in $(seq 1 "$2"); do xdotool key "$1"; sleep 0.03; done
  sleep 0.5
}
end_editor() {
  local status=0
  escape_editor || status=$?
  [[ $status -eq 0 ]] || fail "the editor ended with exit code $status"
}
# Line n of the pose file without its CR.
line() { sed -n "$1p" "$2" | tr -d '\r'; }
# The 36 angle lines of frame k.
angles() { sed -n "$((3 + 37 * ($1 - 1))),$((38 + 37 * ($1 - 1)))p" "$2"; }
# Share of pixels in a rectangle of a screenshot that are neither sky nor ground.
foreign_share() {
  convert "$1" -crop "$2" +repage -fuzz 6% -fill black -opaque "rgb(127,127,255)" \
    -fill black -opaque "rgb(0,178,0)" -fill white +opaque black -colorspace gray -format "%[fx:mean]" info:
}
# Share of pixels in a rectangle of a screenshot that have a colour.
colour_share() {
  convert "$1" -crop "$2" +repage -alpha off -fuzz 6% -transparent "$3" -alpha extract -format "%[fx:1-mean]" info:
}
view=1030x685+7+67  # the OpenGL view on the screen
whole_model=240x440+7+170  # the whole model at the left of the view

# The editor still runs with its window, or the scenario fails with what was seen.
still_running() {
  kill -0 "$editor" 2>/dev/null || fail "$1: the editor ended ($(cat editor.log))"
  xdotool search --name '^gestura_ravik$' >/dev/null 2>&1 || fail "$1: the main window is gone"
}
# An Escape given to a box, a dialog or a list leaves the editor running; the Escape after it
# ends the editor, which writes the pose file (replaced meanwhile by a marker).
escape_only_closes() {
  hold Escape 0.4
  sleep 0.8
  still_running "$1"
  echo marker >gestura.ini
  end_editor
  [[ $(wc -l <gestura.ini) -eq 2592 ]] || fail "$1: the Escape that ended the editor did not write gestura.ini"
}
# Frame 3 with angle 0 at 180, as edit_frame leaves it.
edit_frame3() { pick_frame_down 2; selector_body1_o1; press Up 80; }
expect_frame3_edit() {
  [[ "$(line 1 gestura.ini)" == " 3" ]] || fail "$1: expected current frame 3, got '$(line 1 gestura.ini)'"
  got=$(line $((3 + 37 * 2)) gestura.ini)
  [[ "$got" == " 180" ]] || fail "$1: expected angle 0 of frame 3 to be 180, got '$got'"
}

# The frame list at (1030, 14): focus its field, then Down moves to the next frames.
pick_frame_down() { click 1050 24; press Down "$1"; }
# Selector o1 of body1 (row 0) at (1105, 45); of arm1 (row 3) 96 below.
selector_body1_o1() { click 1115 55; }
selector_arm1_o1() { click 1115 151; }
# "draw": the view shows the current frame, and the keyboard leaves the lists.
click_draw() { click "$((1030 - 70 + 20))" 15; }
character=360x480+340+180  # the character in the middle of the view
# Succeeds once a window titled $1 is up, fails after 15 seconds without it.
wait_for_window() {
  for _ in $(seq 1 300); do
    xdotool search --name "^$1\$" >/dev/null 2>&1 && { sleep 0.3; return 0; }
    sleep 0.05
  done
  return 1
}
# Succeeds once the file $1 exists, fails after 10 seconds without it.
wait_for_file() {
  for _ in $(seq 1 200); do
    [[ -e $1 ]] && return 0
    sleep 0.05
  done
  return 1
}

case "$scenario" in
first_run)
  rm -f gestura.ini
  start_editor
  children=$(xwininfo -children -id "$(xdotool search --name '^gestura_ravik$' | head -1)" | grep -c '^     0x' || true)
  [[ $children -ge 60 ]] || fail "expected the window's 62 controls, found $children child windows"
  end_editor
  [[ -f gestura.ini ]] || fail "no gestura.ini written"
  [[ $(wc -l <gestura.ini) -eq 2592 ]] || fail "expected 2592 lines, got $(wc -l <gestura.ini)"
  [[ $(grep -c $'\r$' gestura.ini) -eq 2592 ]] || fail "every line must end with CR LF"
  [[ "$(line 1 gestura.ini)" == " 1" ]] || fail "first line: expected ' 1', got '$(line 1 gestura.ini)'"
  stems=(attack walk defend run stand)
  counts=(20 10 10 10 10)
  slot=1
  for i in 0 1 2 3 4; do
    for n in $(seq 1 "${counts[$i]}"); do
      got=$(line $((2 + 37 * (slot - 1))) gestura.ini)
      [[ "$got" == "${stems[$i]}$n" ]] || fail "slot $slot: expected ${stems[$i]}$n, got '$got'"
      slot=$((slot + 1))
    done
  done
  [[ "$(line 2592 gestura.ini)" == "finlist" ]] || fail "the last line must be finlist"
  ;;
warrior_visible)
  start_editor
  import -window root shot.png
  share=$(foreign_share shot.png 360x480+340+180)
  end_editor
  awk -v s="$share" 'BEGIN { exit !(s > 0.03) }' || fail "expected the warrior in the view, foreign share $share"
  ;;
edit_frame)
  start_editor
  pick_frame_down 2              # attack1 -> attack3
  selector_body1_o1
  press Up 80                    # to the top item, 180
  end_editor
  [[ "$(line 1 gestura.ini)" == " 3" ]] || fail "expected current frame 3, got '$(line 1 gestura.ini)'"
  got=$(line $((3 + 37 * 2)) gestura.ini)
  [[ "$got" == " 180" ]] || fail "expected angle 0 of frame 3 to be 180, got '$got'"
  ;;
copy_paste)
  start_editor
  pick_frame_down 2              # attack3
  click "$((1030 - 190 + 20))" 15  # copy
  pick_frame_down 2              # attack5
  click "$((1030 - 250 + 20))" 15  # paste
  end_editor
  [[ "$(angles 3 gestura.ini)" == "$(angles 5 gestura.ini)" ]] || fail "frame 5 should equal frame 3 after copy and paste"
  ;;
save_load)
  start_editor
  click "$((1030 - 370 + 20))" 15  # save
  sleep 1
  xdotool type --delay 40 "mypose"
  hold Return 0.2                # the dialog answers
  sleep 0.6
  hold Return 0.2                # "save in ... ?" answered OK
  sleep 0.6
  [[ -f save/mypose.gestura ]] || fail "save/mypose.gestura was not written"
  [[ $(wc -l <save/mypose.gestura) -eq 2592 ]] || fail "the pose set is not complete"
  sed '1s/.*/ 7\r/' save/mypose.gestura >save/seven.gestura
  click "$((1030 - 310 + 20))" 15  # load
  sleep 1
  xdotool type --delay 40 "seven.gestura"
  hold Return 0.2
  sleep 1
  end_editor
  [[ "$(line 1 gestura.ini)" == " 7" ]] || fail "after loading, expected current frame 7, got '$(line 1 gestura.ini)'"
  ;;
confirm_after_click)
  # The "save in ... ?" box is up when the user clicks the main window: the box must come back to
  # the front with the keyboard, and the view must keep showing the pose meanwhile.
  start_editor
  selector_body1_o1
  press Up 80                    # angle 0 of the current frame to 180
  click "$((1030 - 370 + 20))" 15  # save
  sleep 1
  xdotool type --delay 40 "guarded"
  hold Return 0.2                # the dialog answers
  sleep 0.8
  xdotool search --name '^confirm$' >/dev/null || fail "the confirmation did not come up"
  click "$((1030 - 190 + 20))" 15  # copy, a control of the main window
  sleep 0.6
  import -window root shot.png
  hold Return 0.2                # must answer the box, not the main window
  for _ in $(seq 1 20); do
    xdotool search --name '^confirm$' >/dev/null || break
    sleep 0.1
  done
  ! xdotool search --name '^confirm$' >/dev/null || fail "Enter did not reach the confirmation: it is lost behind the main window"
  [[ -f save/guarded.gestura ]] || fail "save/guarded.gestura was not written"
  [[ "$(line 3 save/guarded.gestura)" == " 180" ]] || fail "the pose set lacks the edit: '$(line 3 save/guarded.gestura)'"
  end_editor
  [[ "$(line 3 gestura.ini)" == " 180" ]] || fail "gestura.ini lacks the edit: '$(line 3 gestura.ini)'"
  blank=$(colour_share shot.png $view "rgb(0,240,240)")  # the window colour
  sky=$(colour_share shot.png $view "rgb(127,127,255)")
  awk -v b="$blank" -v s="$sky" 'BEGIN { exit !(b < 0.02 && s > 0.3) }' ||
    fail "with the box up the view showed the window colour ($blank) instead of the scene (sky $sky)"
  ;;
rebuild_lighting)
  start_editor
  before=$(xdotool search --name '^gestura_ravik$' | head -1)
  import -window root unlit.png
  click 170 15                   # the lighting list
  press Up 1                     # "lighting"
  sleep 2
  after=$(xdotool search --name '^gestura_ravik$' | head -1)
  [[ -n "$after" && "$after" != "$before" ]] || fail "the window was not built again"
  import -window root lit.png
  end_editor
  # The whole model stands at the left of the view; light 0 shades it.
  convert unlit.png -crop $whole_model +repage unlit-model.png
  convert lit.png -crop $whole_model +repage lit-model.png
  changed=$(compare -metric AE -fuzz 5% unlit-model.png lit-model.png null: 2>&1 || true)
  [[ ${changed%%.*} -gt 2000 ]] || fail "lighting should change the picture of the model, $changed pixels changed"
  ;;
walk_moves)
  start_editor
  import -window root before.png
  hold b 1.5
  sleep 0.6
  import -window root after.png
  end_editor
  convert before.png -crop $view +repage before-view.png
  convert after.png -crop $view +repage after-view.png
  changed=$(compare -metric AE -fuzz 5% before-view.png after-view.png null: 2>&1 || true)
  [[ ${changed%%.*} -gt 2000 ]] || fail "holding B should move the character, $changed pixels changed"
  ;;
escape_cancels_save)
  start_editor
  click "$((1030 - 370 + 20))" 15  # save
  sleep 1
  escape_only_closes "the Save dialog"
  ;;
escape_cancels_load)
  start_editor
  click "$((1030 - 310 + 20))" 15  # load
  sleep 1
  escape_only_closes "the Open dialog"
  ;;
escape_closes_list)
  start_editor
  click 1050 24                  # the frame list's field
  xdotool key F4                 # drops its list
  sleep 0.5
  escape_only_closes "the dropped frame list"
  ;;
escape_dismisses_notice)
  start_editor
  click 30 17                    # help
  sleep 1
  escape_only_closes "the help notice"
  ;;
kill_keeps_edit)
  start_editor
  edit_frame3
  sleep 1.5                      # with the wait after the last key: 2 s after the edit
  kill -9 "$editor"
  wait "$editor" 2>/dev/null || true
  editor=
  expect_frame3_edit "killed 2 s after the edit"
  ;;
display_lost_keeps_edit)
  # A server of its own, ended while the editor runs.
  source "$here/../../tools/xvfb.sh"
  start_private_xvfb
  trap remove_run_folder EXIT
  start_editor
  edit_frame3
  kill "$GESTURA_XVFB_PID"
  status=0
  wait "$editor" || status=$?
  editor=
  [[ $status -eq 1 ]] || fail "expected exit code 1 after the display was lost, got $status"
  grep -q 'connection to the X display was lost' editor.log || fail "no line about the lost display: $(cat editor.log)"
  expect_frame3_edit "display lost"
  ;;
undo_redo)
  rm -f gestura.ini
  start_editor
  selector_body1_o1
  press Up 1                     # angle 0 of frame 1: 0 -> 5
  press Up 1                     # 5 -> 10
  click_draw
  hold ctrl+z 0.2                # back to 5
  hold ctrl+z 0.2                # back to 0
  hold ctrl+y 0.2                # again 5
  sleep 2.5                      # the pose file is written within 2 seconds of a change
  [[ "$(line 3 gestura.ini)" == " 5" ]] || fail "after two undos and a redo, expected angle 0 of frame 1 to be 5 in the pose file, got '$(line 3 gestura.ini)'"
  end_editor
  [[ "$(line 3 gestura.ini)" == " 5" ]] || fail "at the end, expected angle 0 of frame 1 to be 5, got '$(line 3 gestura.ini)'"
  ;;
mirror_paste)
  rm -f gestura.ini
  start_editor
  selector_arm1_o1
  press Down 3                   # arm1 o1 of frame 1: 0 -> -15, the right arm swung out
  click "$((1030 - 190 + 20))" 15  # copy
  pick_frame_down 2              # attack3
  click_draw
  hold ctrl+m 0.2
  sleep 0.5
  end_editor
  # arm1's turn about -y is arm1L's turn about y: o3 of arm1L; arm1 gets frame 1's left arm, 0.
  got=$(angles 3 gestura.ini | tr -d '\r' | tr '\n' ' ')
  expected=$(for j in $(seq 0 35); do [[ $j -eq 20 ]] && echo -n "-15 " || echo -n " 0 "; done)
  [[ "$got" == "$expected" ]] || fail "frame 3 after the mirrored paste: expected '$expected', got '$got'"
  [[ "$(line $((3 + 9)) gestura.ini)" == "-15" ]] || fail "frame 1 keeps its right arm, got '$(line $((3 + 9)) gestura.ini)'"
  ;;
inbetween)
  rm -f gestura.ini
  start_editor
  selector_body1_o1
  press Up 2                     # angle 0 of frame 1: 10
  pick_frame_down 2              # attack3
  selector_body1_o1
  press Down 4                   # angle 0 of frame 3: -20
  click 1050 24
  press Up 1                     # attack2
  click_draw
  hold ctrl+i 0.2                # frame 2 becomes the halfway blend: -5
  sleep 0.5
  click 1050 24
  press Up 1                     # attack1: the first frame, refused
  click_draw
  hold ctrl+i 0.2
  sleep 1
  xdotool search --name '^in-between$' >/dev/null || fail "no notice says why frame 1 cannot be an in-between"
  hold Return 0.2
  sleep 0.6
  still_running "after the notice"
  end_editor
  [[ "$(line 3 gestura.ini)" == " 10" ]] || fail "frame 1 must stay 10, got '$(line 3 gestura.ini)'"
  [[ "$(line $((3 + 37)) gestura.ini)" == "-5" ]] || fail "frame 2 should be the in-between -5, got '$(line $((3 + 37)) gestura.ini)'"
  [[ "$(line $((3 + 74)) gestura.ini)" == "-20" ]] || fail "frame 3 must stay -20, got '$(line $((3 + 74)) gestura.ini)'"
  ;;
onion_skin)
  start_editor
  pick_frame_down 1              # attack2, between attack1 and attack3 of the starter frames
  click_draw
  sleep 0.5
  import -window root plain.png
  hold o 0.2
  sleep 0.5
  import -window root skinned.png
  hold o 0.2
  sleep 0.5
  import -window root off.png
  end_editor
  for shot in plain skinned off; do convert $shot.png -crop $character +repage $shot-view.png; done
  ghosts=$(compare -metric AE -fuzz 3% plain-view.png skinned-view.png null: 2>&1 || true)
  [[ ${ghosts%%.*} -gt 500 ]] || fail "O should show the neighbouring frames as ghosts, $ghosts pixels changed"
  back=$(compare -metric AE -fuzz 3% plain-view.png off-view.png null: 2>&1 || true)
  [[ ${back%%.*} -lt 20 ]] || fail "O again should remove the ghosts, $back pixels still differ"
  ;;
misread_file_kept)
  # A pose file saved as UTF-16 is told at start, stays byte for byte while the editor rests, and
  # is copied aside before the first change is written over it.
  iconv -f latin1 -t UTF-16 gestura.ini >foreign.ini
  cp foreign.ini gestura.ini
  ./gestura >editor.log 2>&1 &
  editor=$!
  wait_for_window warning || fail "no notice told that gestura.ini does not read as a pose file"
  xdotool key Return
  wait_for_editor_window || fail "the window gestura_ravik did not appear"
  sleep 3                        # at rest for longer than the autosave's delay
  cmp -s foreign.ini gestura.ini || fail "gestura.ini was written over without a change"
  selector_body1_o1
  press Up 1
  wait_for_file gestura.ini.bad || fail "no copy of the misread file was kept"
  cmp -s foreign.ini gestura.ini.bad || fail "gestura.ini.bad is not the file as it was"
  end_editor
  [[ $(wc -l <gestura.ini) -eq 2592 ]] || fail "gestura.ini does not hold the table after the change"
  ;;
fifo_pose_file)
  # A FIFO named gestura.ini neither holds up the start nor takes a write: each is told, and the
  # end offers a pose set instead of ending silently.
  rm -f gestura.ini
  mkfifo gestura.ini
  ./gestura >editor.log 2>&1 &
  editor=$!
  wait_for_window warning || fail "no notice told that gestura.ini is a FIFO"
  xdotool key Return
  wait_for_editor_window || fail "the start is held up by the FIFO"
  selector_body1_o1
  press Up 1
  wait_for_window warning || fail "no notice told that the change could not be written"
  xdotool key Return
  hold Escape 0.4
  wait_for_window warning || fail "the end with unsaved changes was not told"
  xdotool key Escape             # no pose set: the editor ends
  status=0
  wait "$editor" || status=$?
  editor=
  [[ $status -eq 0 ]] || fail "the editor ended with exit code $status"
  [[ -p gestura.ini ]] || fail "the FIFO was replaced"
  ;;
*)
  fail "unknown scenario $scenario"
  ;;
esac
echo "$scenario: passed"
