# Sourced by the end-to-end tests and the editor benchmark: make_run_folder BIN_FOLDER lays out a
# temporary run folder ($work) with the program, its libraries and the demo content. On exit the
# editor started there ($editor), the folder and a private Xvfb started before are all gone.
make_run_folder() {
  work=$(mktemp -d)
  editor=
  trap remove_run_folder EXIT
  cp "$1/gestura" "$1"/*.so "$work/"
  "$1/demogen" "$work" >/dev/null
}
remove_run_folder() {
  [[ -n "$editor" ]] && kill "$editor" 2>/dev/null
  rm -rf "$work"
  [[ -n "${GESTURA_XVFB_PID:-}" ]] && kill "$GESTURA_XVFB_PID" 2>/dev/null
  return 0
}
