# Sourced by the end-to-end tests and the editor benchmark: make_run_folder BIN_FOLDER lays out a
# temporary run folder ($work) with the program, its libraries and the demo content. On exit the
# editor started there ($editor), the folder and a private Xvfb started before are all gone.
# wait_for_editor_window and escape_editor are the two ends of a session with the editor.
make_run_folder() {
  work=$(mktemp -d)
  editor=
  trap remove_run_folder EXIT
  cp "$1/gestura" "$1"/*.so "$work/"
  "$1/demogen" "$work" >/dev/null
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
# Holds Escape as a person would and waits for the editor to end; its exit status is returned.
escape_editor() {
  xdotool keydown Escape
  sleep 0.4
  xdotool keyup Escape
  local status=0
  wait "$editor" || status=$?
  editor=
  return "$status"
}
