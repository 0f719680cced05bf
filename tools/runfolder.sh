# Sourced by the end-to-end tests and the editor benchmark: make_run_folder BIN_FOLDER lays out a
# temporary run folder ($work) with the program, its libraries and the demo content. On exit the
# editor started there ($editor), the folder and a private Xvfb started before are all gone.
# wait_for_editor_window and escape_editor are the two ends of a session with the editor;
# wait_until and the conditions below wait for what the editor does (the sourcing script defines
# fail).
make_run_folder() {
  work=$(mktemp -d)
  editor=
  trap remove_run_folder EXIT
  cp "$1/gestura" "$1"/*.so "$work/"
  "$1/demogen" "$work" >/dev/null
  # A user's pose file, made from the demo poses: a scenario that needs none removes it.
  cp "$work/poses/demo.gestura" "$work/gestura.ini"
}
remove_run_folder() {
  # Either may be gone already (a scenario ends its own server): that is no failure.
  [[ -n "$editor" ]] && kill "$editor" 2>/dev/null || true
  rm -rf "$work"
  [[ -n "${GESTURA_XVFB_PIDS:-}" ]] && kill $GESTURA_XVFB_PIDS 2>/dev/null || true
}
# Succeeds once the main window "gestura_ravik" is up, fails after 15 seconds without it.
wait_for_editor_window() {
  for _ in $(seq 1 300); do
    xdotool search --name '^gestura_ravik$' >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}
# The editor's process has ended (it may wait to be reaped).
editor_ended() { [[ ! -e /proc/$editor ]] || grep -q '^State:[[:space:]]*Z' "/proc/$editor/status" 2>/dev/null; }
# Holds Escape, which the editor polls, until the editor ends (at most 60 seconds); its exit
# status is returned.
escape_editor() {
  xdotool keydown Escape
  for _ in $(seq 1 1200); do
    editor_ended && break
    sleep 0.05
  done
  xdotool keyup Escape
  local status=0
  editor_ended || { echo "the editor did not end on Escape" >&2; kill "$editor"; }
  wait "$editor" || status=$?
  editor=
  return "$status"
}
# Runs a command until it succeeds: wait_until WHAT COMMAND... The bound is generous, so a loaded
# machine is slow but never fails, while an effect that never comes fails with what was awaited.
wait_until() {
  local what=$1 deadline=$((SECONDS + 60))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || fail "waited 60 s for $what"
    sleep 0.05
  done
}
window_up() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
window_gone() { ! window_up "$1"; }
# The colour of one pixel of the screen, as ImageMagick writes it (#RRGGBB).
pixel() { import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}'; }
# The view has drawn a picture: its sky is where the window colour was.
view_drawn() { [[ "$(pixel 500 100)" == "#8080FF" ]]; }
