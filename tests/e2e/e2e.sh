#!/usr/bin/env bash
# One end-to-end scenario: e2e.sh SCENARIO BIN_FOLDER. Lays out a run folder in a temporary
# folder, starts gestura there on $DISPLAY, drives it as a person would and checks what it wrote.
set -euo pipefail
scenario=$1
bin=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/runfolder.sh"
make_run_folder "$bin"
held=  # a key held down while its effect is awaited, let go if the scenario fails meanwhile
fail() {
  [[ -z "$held" ]] || xdotool keyup "$held" || true
  echo "FAILED: $*" >&2
  exit 1
}

cd "$work"
export LIBGL_ALWAYS_SOFTWARE=1

# Waiting: the editor takes X input in the order it was given, so clicks and the keys of lists
# and dialogs need no wait between them. What the editor polls once a pass (the character's keys,
# the editing keys, the Escape that ends it) is held down until its effect shows, and a check of
# what the editor did waits for that to show (wait_until): a window, a pixel, a line of a file.
# A polled key let go and pressed again may reach the editor within one pass, which then never
# sees it up and takes the second press for the first held on: in between, a frame is picked and
# awaited in the pose file, which the loop writes after it polls the keys (release_seen).

# Holds a key down until a condition holds: hold_until KEY WHAT CONDITION...
hold_until() {
  local key=$1
  shift
  held=$key
  xdotool keydown "$key"
  wait_until "$@"
  xdotool keyup "$key"
  held=
}
windows_named() { [[ $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l) -eq $2 ]]; }
# Line n of a file is the given text: file_line_is FILE N TEXT.
file_line_is() { [[ -f "$1" && "$(line "$2" "$1")" == "$3" ]]; }
lines_are() { [[ -f "$1" && $(wc -l <"$1") -eq $2 ]]; }
# Picks frame k of the list (up or down from the current frame) and waits for it in the pose file:
# release_seen Up|Down N K.
release_seen() {
  click 1050 24
  press "$1" "$2"
  click_draw
  wait_until "frame $3 picked in gestura.ini" file_line_is gestura.ini 1 " $3"
}
# Numbers as ImageMagick prints them (perhaps 1.2e+03): more_than A B.
more_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 > b + 0) }'; }
# The view now differs from the screenshot BEFORE by more than N pixels; the screenshot is left
# in AFTER: view_changed BEFORE AFTER N.
view_changed() {
  import -window root "$2"
  convert "$1" -crop "$view" +repage before-crop.png
  convert "$2" -crop "$view" +repage after-crop.png
  local changed
  changed=$(compare -metric AE -fuzz 5% before-crop.png after-crop.png null: 2>&1 || true)
  more_than "$changed" "$3"
}

# With a caption and what it says: the start shows that notice first, answered with Return.
start_editor() {  # [caption, what the notice says]
  ./gestura >editor.log 2>&1 &
  editor=$!
  if [[ $# -eq 2 ]]; then
    wait_until "the notice $2" window_up "$1"
    xdotool key Return
  fi
  wait_for_editor_window || fail "the window gestura_ravik did not appear"
  wait_until "the first picture in the view" view_drawn
}
# Clicks at client coordinates of the main window (its client area starts at (5, 27)).
click() {
  xdotool mousemove "$((5 + $1))" "$((27 + $2))" click 1
}
# Presses a key n times, as separate presses the combo boxes take one by one.
press() {
  for _ in $(seq 1 "$2"); do xdotool key "$1"; done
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
# An Escape given to a box, a dialog or a list (held until it is closed: escape_only_closes WHAT
# CONDITION...) leaves the editor running: a frame picked after it reaches the pose file. The
# Escape after that ends the editor, which writes the pose file (replaced meanwhile by a marker).
escape_only_closes() {
  local what=$1
  shift
  hold_until Escape "the Escape to close $what" "$@"
  pick_frame_down 1
  wait_until "the frame picked after closing $what in gestura.ini" file_line_is gestura.ini 1 " 2"
  still_running "$what"
  echo marker >gestura.ini
  end_editor
  [[ $(wc -l <gestura.ini) -eq 2592 ]] || fail "$what: the Escape that ended the editor did not write gestura.ini"
}
# Frame 3 with angle 0 at 180, as edit_frame leaves it.
edit_frame3() { pick_frame_down 2; selector_body1_o1; press Up 80; }
frame3_edit_saved() { file_line_is gestura.ini 1 " 3" && file_line_is gestura.ini $((3 + 37 * 2)) " 180"; }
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

case "$scenario" in
first_run)
  rm -f gestura.ini poses/demo.gestura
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
  wait_until "the Save dialog" window_up save
  xdotool type --delay 40 "mypose"
  xdotool key Return             # the dialog answers
  wait_until "the confirmation" window_up confirm
  xdotool key Return             # "save in ... ?" answered OK
  wait_until "save/mypose.gestura written whole" lines_are save/mypose.gestura 2592
  sed '1s/.*/ 7\r/' save/mypose.gestura >save/seven.gestura
  click "$((1030 - 310 + 20))" 15  # load
  wait_until "the Open dialog" window_up load
  xdotool type --delay 40 "seven.gestura"
  xdotool key Return
  wait_until "the Open dialog to close" window_gone load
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
  wait_until "the Save dialog" window_up save
  xdotool type --delay 40 "guarded"
  xdotool key Return             # the dialog answers
  wait_until "the confirmation" window_up confirm
  box=$(xdotool search --onlyvisible --name '^confirm$' | head -1)
  # Pixels that differ between the last picture of the box and the one before it.
  touch box-now.png
  box_difference() {
    mv box-now.png box-before.png
    import -window "$box" box-now.png
    compare -metric AE box-before.png box-now.png null: 2>&1 || true
  }
  box_painted() { [[ "$(box_difference)" == 0 && $(convert box-now.png -format %k info:) -gt 2 ]]; }
  wait_until "the confirmation to be painted" box_painted
  cp box-now.png box-painted.png
  click "$((1030 - 190 + 20))" 15  # copy, a control of the main window
  # Right moves the box's focus to its next button: once the box shows that, it has taken the
  # click before it.
  xdotool key Right
  box_changed() {
    import -window "$box" box-now.png
    [[ "$(compare -metric AE box-painted.png box-now.png null: 2>&1 || true)" != 0 ]]
  }
  wait_until "the confirmation to take the keys" box_changed
  import -window root shot.png
  xdotool key Left               # back to OK
  xdotool key Return             # must answer the box, not the main window
  wait_until "Enter to reach the confirmation (it may be lost behind the main window)" window_gone confirm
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
  rebuilt() {
    local now
    now=$(xdotool search --name '^gestura_ravik$' | head -1)
    [[ -n "$now" && "$now" != "$before" ]] && view_drawn
  }
  wait_until "the window to be built again" rebuilt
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
  hold_until b "holding B to move the character (2000 pixels of the view)" view_changed before.png after.png 2000
  end_editor
  ;;
escape_cancels_save)
  start_editor
  click "$((1030 - 370 + 20))" 15  # save
  wait_until "the Save dialog" window_up save
  escape_only_closes "the Save dialog" window_gone save
  ;;
escape_cancels_load)
  start_editor
  click "$((1030 - 310 + 20))" 15  # load
  wait_until "the Open dialog" window_up load
  escape_only_closes "the Open dialog" window_gone load
  ;;
escape_closes_list)
  start_editor
  click 1050 24                  # the frame list's field
  xdotool key F4                 # drops its list
  # The list covers the strip of window colour left of the rows' names.
  list_dropped() {
    import -window root list.png
    awk -v s="$(colour_share list.png 12x360+1037+70 "rgb(0,240,240)")" 'BEGIN { exit !(s < 0.5) }'
  }
  wait_until "the frame list to drop" list_dropped
  list_closed() { ! list_dropped; }
  escape_only_closes "the dropped frame list" list_closed
  ;;
escape_dismisses_notice)
  start_editor
  click 30 17                    # help
  # The notice carries the main window's caption.
  wait_until "the help notice" windows_named gestura_ravik 2
  escape_only_closes "the help notice" windows_named gestura_ravik 1
  ;;
kill_keeps_edit)
  start_editor
  edit_frame3
  # Written shortly after the edit (the delay itself is the unit tests' to measure), the edit
  # outlives a kill that leaves the editor no time to write.
  wait_until "the edit in gestura.ini" frame3_edit_saved
  kill -9 "$editor"
  wait "$editor" 2>/dev/null || true
  editor=
  expect_frame3_edit "killed after the edit was written"
  ;;
display_lost_keeps_edit)
  # A server of its own, ended while the editor runs.
  source "$here/../../tools/xvfb.sh"
  start_private_xvfb
  trap remove_run_folder EXIT
  start_editor
  edit_frame3
  wait_until "the edit in gestura.ini" frame3_edit_saved
  # One more change, frame 4 picked, is in the view but not yet in the file when the display goes:
  # the editor writes it on its way out.
  import -window root frame3.png
  pick_frame_down 1
  wait_until "the view to move to frame 4" view_changed frame3.png frame4.png 2000
  kill "$GESTURA_XVFB_PID"
  status=0
  wait "$editor" || status=$?
  editor=
  [[ $status -eq 1 ]] || fail "expected exit code 1 after the display was lost, got $status"
  grep -q 'connection to the X display was lost' editor.log || fail "no line about the lost display: $(cat editor.log)"
  [[ "$(line 1 gestura.ini)" == " 4" ]] || fail "display lost: expected current frame 4, got '$(line 1 gestura.ini)'"
  got=$(line $((3 + 37 * 2)) gestura.ini)
  [[ "$got" == " 180" ]] || fail "display lost: expected angle 0 of frame 3 to be 180, got '$got'"
  ;;
undo_redo)
  rm -f gestura.ini poses/demo.gestura
  start_editor
  selector_body1_o1
  press Up 1                     # angle 0 of frame 1: 0 -> 5
  press Up 1                     # 5 -> 10
  wait_until "angle 0 of frame 1 at 10 in gestura.ini" file_line_is gestura.ini 3 " 10"
  click_draw
  # Each step shows in the pose file, written shortly after every change.
  hold_until ctrl+z "the first undo (angle 0 of frame 1 back to 5) in gestura.ini" file_line_is gestura.ini 3 " 5"
  release_seen Down 1 2
  hold_until ctrl+z "the second undo (back to 0) in gestura.ini" file_line_is gestura.ini 3 " 0"
  hold_until ctrl+y "the redo (5 again) in gestura.ini" file_line_is gestura.ini 3 " 5"
  end_editor
  [[ "$(line 3 gestura.ini)" == " 5" ]] || fail "at the end, expected angle 0 of frame 1 to be 5, got '$(line 3 gestura.ini)'"
  ;;
mirror_paste)
  rm -f gestura.ini poses/demo.gestura
  start_editor
  selector_arm1_o1
  press Down 3                   # arm1 o1 of frame 1: 0 -> -15, the right arm swung out
  click "$((1030 - 190 + 20))" 15  # copy
  pick_frame_down 2              # attack3
  click_draw
  hold_until ctrl+m "the mirrored paste into frame 3 in gestura.ini" file_line_is gestura.ini $((3 + 37 * 2 + 20)) "-15"
  end_editor
  # arm1's turn about -y is arm1L's turn about y: o3 of arm1L; arm1 gets frame 1's left arm, 0.
  got=$(angles 3 gestura.ini | tr -d '\r' | tr '\n' ' ')
  expected=$(for j in $(seq 0 35); do [[ $j -eq 20 ]] && echo -n "-15 " || echo -n " 0 "; done)
  [[ "$got" == "$expected" ]] || fail "frame 3 after the mirrored paste: expected '$expected', got '$got'"
  [[ "$(line $((3 + 9)) gestura.ini)" == "-15" ]] || fail "frame 1 keeps its right arm, got '$(line $((3 + 9)) gestura.ini)'"
  ;;
inbetween)
  rm -f gestura.ini poses/demo.gestura
  start_editor
  selector_body1_o1
  press Up 2                     # angle 0 of frame 1: 10
  pick_frame_down 2              # attack3
  selector_body1_o1
  press Down 4                   # angle 0 of frame 3: -20
  click 1050 24
  press Up 1                     # attack2
  click_draw
  # Frame 2 becomes the halfway blend: -5.
  hold_until ctrl+i "the in-between of frame 2 in gestura.ini" file_line_is gestura.ini $((3 + 37)) "-5"
  release_seen Up 1 1            # attack1: the first frame, refused
  hold_until ctrl+i "a notice saying why frame 1 cannot be an in-between" window_up in-between
  xdotool key Return
  wait_until "the notice to close" window_gone in-between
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
  # The pick reaches the pose file shortly after; the view shows the frame still since "draw",
  # whose click came right behind the pick.
  wait_until "frame 2 picked in gestura.ini" file_line_is gestura.ini 1 " 2"
  import -window root plain.png
  convert plain.png -crop $character +repage plain-view.png
  # Pixels of the character that differ from the plain picture in a new screenshot.
  differs_from_plain() {
    import -window root now.png
    convert now.png -crop $character +repage now-view.png
    compare -metric AE -fuzz 3% plain-view.png now-view.png null: 2>&1 || true
  }
  ghosts_shown() { more_than "$(differs_from_plain)" 500; }
  ghosts_gone() { ! more_than "$(differs_from_plain)" 19; }
  hold_until o "O to show the neighbouring frames as ghosts (500 pixels changed)" ghosts_shown
  release_seen Down 1 3
  release_seen Up 1 2
  hold_until o "O again to remove the ghosts (under 20 pixels differing)" ghosts_gone
  end_editor
  ;;
misread_file_kept)
  # A pose file saved as UTF-16 is told at start and stays byte for byte while the editor shows it
  # (the fake-clock tests rest for longer); the first change copies it aside before writing.
  iconv -f latin1 -t UTF-16 gestura.ini >foreign.ini
  cp foreign.ini gestura.ini
  start_editor warning "that gestura.ini does not read as a pose file"
  cmp -s foreign.ini gestura.ini || fail "gestura.ini was written over without a change"
  [[ ! -e gestura.ini.bad ]] || fail "a copy was kept without a change"
  selector_body1_o1
  press Up 1
  wait_until "a copy of the misread file" test -e gestura.ini.bad
  cmp -s foreign.ini gestura.ini.bad || fail "gestura.ini.bad is not the file as it was"
  wait_until "the change in gestura.ini" lines_are gestura.ini 2592
  end_editor
  ;;
fifo_pose_file)
  # A FIFO named gestura.ini neither holds up the start nor takes a write: each is told, and the
  # end offers a pose set instead of ending silently.
  rm -f gestura.ini
  mkfifo gestura.ini
  start_editor warning "that gestura.ini is a FIFO"
  wait_until "the notice gone" window_gone warning
  selector_body1_o1
  press Up 1
  wait_until "the notice that the change could not be written" window_up warning
  xdotool key Return
  wait_until "the notice gone" window_gone warning
  hold_until Escape "the end to tell of the unsaved changes" window_up warning
  xdotool key Escape             # no pose set: the editor ends
  status=0
  wait "$editor" || status=$?
  editor=
  [[ $status -eq 0 ]] || fail "the editor ended with exit code $status"
  [[ -p gestura.ini ]] || fail "the FIFO was replaced"
  ;;
demo_poses)
  # A first start without gestura.ini starts from the demo poses beside the program and writes
  # nothing while nothing changes; after a change gestura.ini holds the demo poses with it.
  rm -f gestura.ini
  start_editor
  end_editor
  [[ ! -e gestura.ini ]] || fail "gestura.ini was written without a change"
  start_editor
  selector_body1_o1
  press Up 1                     # angle 0 of frame 1: 0 -> 5
  wait_until "the change in gestura.ini" file_line_is gestura.ini 3 " 5"
  end_editor
  changed=$(diff <(tr -d '\r' <poses/demo.gestura) <(tr -d '\r' <gestura.ini) | grep -c '^>' || true)
  [[ $changed -eq 1 ]] || fail "gestura.ini should be the demo poses with one angle changed, $changed lines differ"
  ;;
started_elsewhere)
  # Started from a folder without objects/ (a shortcut, "Open with"), the editor shows the warrior
  # beside the program; its pose file belongs to that folder and is not written without a change.
  mkdir elsewhere
  cp gestura.ini kept.ini
  cd elsewhere
  ../gestura >editor.log 2>&1 &
  editor=$!
  wait_for_editor_window || fail "the window gestura_ravik did not appear"
  wait_until "the first picture in the view" view_drawn
  import -window root shot.png
  share=$(foreign_share shot.png $character)
  end_editor
  cd ..
  awk -v s="$share" 'BEGIN { exit !(s > 0.03) }' || fail "expected the warrior in the view, foreign share $share"
  [[ ! -e elsewhere/gestura.ini ]] || fail "a gestura.ini was written without a change"
  cmp -s kept.ini gestura.ini || fail "the pose file beside the program changed"
  ;;
own_character)
  # A character.glb in the start folder is posed instead of the warrior (a character of boxes, as
  # the fuzz target's seed), and the keys animate it.
  cp "$here/../../fuzz/corpus/fuzz_character/box-root.glb" character.glb
  start_editor
  import -window root boxes.png
  share=$(foreign_share boxes.png $character)
  awk -v s="$share" 'BEGIN { exit !(s > 0.02) }' || fail "expected the boxes in the view, foreign share $share"
  hold_until 4 "holding 4 to walk the boxes (300 pixels of the view)" view_changed boxes.png walking.png 300
  end_editor
  ;;
refused_character)
  # A character file that cannot be posed is told, and the warrior is posed instead.
  echo "not a character" >character.gltf
  start_editor character "that character.gltf is refused"
  import -window root shot.png
  share=$(foreign_share shot.png $character)
  end_editor
  awk -v s="$share" 'BEGIN { exit !(s > 0.03) }' || fail "expected the warrior in the view, foreign share $share"
  ;;
pose_keys)
  # Quick presses, as xdotool gives them: Tab selects parts in the panel's order, "." steps the
  # selected part's o2, a quick Ctrl+Z undoes one step, Escape clears the selection and leaves the
  # editor running, and the next Tab starts again from body1.
  rm -f gestura.ini poses/demo.gestura
  start_editor
  click 900 100                  # the sky of the view (no part there) takes the keyboard
  xdotool key Tab Tab Tab Tab    # body1, body2, head, arm1
  xdotool key period period ctrl+z
  wait_until "arm1's o2 of frame 1 at 5 in gestura.ini" file_line_is gestura.ini $((3 + 10)) " 5"
  xdotool key Escape             # clears the selection only
  xdotool key period             # no part selected: nothing
  xdotool key Tab period         # body1's o2
  wait_until "body1's o2 of frame 1 at 5 in gestura.ini" file_line_is gestura.ini $((3 + 1)) " 5"
  still_running "after Escape with a part selected"
  xdotool key Escape             # body1's selection; the Escape after it ends the editor
  end_editor
  got=$(angles 1 gestura.ini | tr -d '\r' | tr '\n' ' ')
  expected=$(for j in $(seq 0 35); do [[ $j -eq 1 || $j -eq 10 ]] && echo -n " 5 " || echo -n " 0 "; done)
  [[ "$got" == "$expected" ]] || fail "frame 1 after the keys: expected '$expected', got '$got'"
  ;;
camera_moves)
  # Each way of moving the camera changes the picture of the frozen view; Home gives it back.
  start_editor
  click_draw
  # The view is still once two screenshots of it agree (the fps label left out).
  still_view=1030x600+7+150
  shot() { import -window root "$1"; convert "$1" -crop $still_view +repage "$1"; }
  differing() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 || true; }
  view_still() { shot a.png; shot b.png; ! more_than "$(differing a.png b.png)" 19; }
  wait_until "the frozen view" view_still
  cp a.png fixed.png
  moved() { shot now.png; more_than "$(differing fixed.png now.png)" 2000; }
  back() { shot now.png; ! more_than "$(differing fixed.png now.png)" 19; }
  centre_x=$((7 + 515)) centre_y=$((67 + 340))
  moves=("orbit (middle drag)" "pan (Shift + middle drag)" "orbit (Alt + left drag)" "zoom (wheel)")
  for i in 0 1 2 3; do
    xdotool mousemove $centre_x $centre_y
    case $i in
    0) xdotool mousedown 2 mousemove $((centre_x + 60)) $((centre_y + 30)) mouseup 2 ;;
    1) xdotool keydown shift mousedown 2 mousemove $((centre_x + 80)) $((centre_y - 40)) mouseup 2 keyup shift ;;
    2) xdotool keydown alt mousedown 1 mousemove $((centre_x - 50)) $((centre_y + 40)) mouseup 1 keyup alt ;;
    3) xdotool click 4 click 4 click 4 ;;
    esac
    wait_until "the ${moves[$i]} to change the view" moved
    # Shift is also the key that plays the current frame: the view is frozen on it again.
    [[ $i -ne 1 ]] || click_draw
    xdotool key Home
    wait_until "Home after the ${moves[$i]} to give the first view back" back
  done
  end_editor
  ;;
pose_by_hand)
  # In the frozen view of attack1, the right boot pressed and dragged sideways: the shin turns
  # alone, by steps of 5, the boot ends under the pointer, and one Ctrl+Z puts it back.
  start_editor
  click_draw
  xdotool mousemove 490 625 mousedown 1
  for x in 480 470 460 450 440 430; do xdotool mousemove $x 628; done
  boot_under_pointer() { import -window root posed.png && more_than "$(foreign_share posed.png 8x8+426+624)" 0.5; }
  wait_until "the boot under the pointer at (430, 628)" boot_under_pointer
  xdotool mouseup 1
  shin_changed() { ! diff -q <(angles 1 poses/demo.gestura) <(angles 1 gestura.ini) >/dev/null; }
  wait_until "the shin's new angles in gestura.ini" shin_changed
  differ=$(diff <(angles 1 poses/demo.gestura | tr -d '\r') <(angles 1 gestura.ini | tr -d '\r') || true)
  first=$(grep -o '^[0-9]*' <<<"$differ" | head -1)
  [[ $first -ge 28 && $first -le 30 && $(grep -c '^[0-9]' <<<"$differ") -eq 1 ]] ||
    fail "the drag changed angles other than the shin's (o1, o2, o3 at 28 to 30): $differ"
  while read -r _ value; do
    (( value % 5 == 0 )) || fail "the shin's angle $value is not on the selectors' steps"
  done < <(grep '^>' <<<"$differ")
  same_angles() { diff -q <(angles 1 poses/demo.gestura) <(angles 1 gestura.ini) >/dev/null; }
  hold_until ctrl+z "Ctrl+Z to put the shin back" same_angles
  xdotool key Escape             # clears the selection; the Escape after it ends the editor
  end_editor
  ;;
*)
  fail "unknown scenario $scenario"
  ;;
esac
echo "$scenario: passed"
