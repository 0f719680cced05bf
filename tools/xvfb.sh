# Sourced by tools/test, tools/run and the test scripts: starts a private Xvfb on a display number
# the server picks itself (so that servers started at once never collide), exports DISPLAY and
# GESTURA_XVFB_PID (this server's process) and stops every server the calling shell started when
# it exits. The screen is GESTURA_XVFB_SCREEN ("1280x800" when unset), exported for the tests,
# which read the screen's size from it rather than assume one.
start_private_xvfb() {
  local numberfile log tries
  export GESTURA_XVFB_SCREEN=${GESTURA_XVFB_SCREEN:-1280x800}
  numberfile=$(mktemp)
  log=$(mktemp /tmp/gestura-xvfb-XXXXXX.log)
  Xvfb -displayfd 3 -screen 0 "${GESTURA_XVFB_SCREEN}x24" -nolisten tcp -noreset +extension GLX 3>"$numberfile" >"$log" 2>&1 &
  local pid=$!
  # The server writes its display number once it accepts connections.
  for tries in $(seq 1 200); do
    if [[ -s $numberfile ]]; then
      export DISPLAY=":$(head -n 1 "$numberfile")"
      rm -f "$numberfile"
      GESTURA_XVFB_PID=$pid
      # A subshell inherits its parent's list but must stop only its own servers.
      [[ "${GESTURA_XVFB_SHELL:-}" == "$BASHPID" ]] || GESTURA_XVFB_PIDS=
      GESTURA_XVFB_SHELL=$BASHPID
      GESTURA_XVFB_PIDS="${GESTURA_XVFB_PIDS:-} $pid"
      trap 'kill $GESTURA_XVFB_PIDS 2>/dev/null || true' EXIT
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  rm -f "$numberfile"
  echo "could not start Xvfb (see $log)" >&2
  return 1
}
